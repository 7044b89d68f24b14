// Bounding box of a run of points of any of the inks: minimum x, minimum y,
// maximum x, maximum y, all zero for an empty run.
#pragma once

template <class Point, class Value>
void gtPointBounds(const Point* first, const Point* end, Value box[4])
{
    if (!first || first >= end) {
        box[0] = box[1] = box[2] = box[3] = Value{};
        return;
    }
    box[0] = box[2] = first->x;
    box[1] = box[3] = first->y;
    for (const Point* p = first + 1; p < end; ++p) {
        if (p->x < box[0]) box[0] = p->x;
        if (p->y < box[1]) box[1] = p->y;
        if (p->x > box[2]) box[2] = p->x;
        if (p->y > box[3]) box[3] = p->y;
    }
}
