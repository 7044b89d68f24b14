/*
 * Edits, measures, hit-tests, draws and serialises an ordered list of strokes, in which a stroke's
 * index is also its selection bit. Replacing selected strokes by pieces shifts the indices behind
 * them, so restoreSelected needs the same bits and pieces, and the list as the replacement left
 * it, to undo that. Ranges compare as pairs, stroke before point, or list before stroke when the
 * strokes of several lists are drawn.
 */
#include "document/stroke_list.h"

#include "document/counted_text.h"
#include "document/number_text.h"
#include "document/painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quillane {

// The pairs compare the stroke first: from stroke 1 point 5 to stroke 3 point 2, point 99 of
// stroke 2 is inside and point 3 of stroke 3 is not. Both ends belong to the range.
bool StrokeRange::contains(int stroke, int point) const
{
    const auto at = std::pair(stroke, point);
    return std::pair(firstStroke, firstPoint) <= at && at <= std::pair(lastStroke, lastPoint);
}

StrokeRange StrokeListRange::toStrokeRange() const
{
    return {firstStroke, saturatingTruncate(firstPoint), lastStroke, saturatingTruncate(lastPoint)};
}

// A negative count gives an empty list; cast as it is, it would become a huge size.
StrokeList::StrokeList(int n) : std::vector<Stroke>(static_cast<std::size_t>(std::max(n, 0)))
{
}

void StrokeList::insert(int index, const Stroke& stroke)
{
    std::vector<Stroke>::insert(begin() + index, stroke);
}

// The index may equal the size, to append. The source must not be part of this list, a
// precondition of the vector's own range insert.
void StrokeList::insert(int index, const_iterator first, const_iterator last)
{
    std::vector<Stroke>::insert(begin() + index, first, last);
}

void StrokeList::erase(int index)
{
    std::vector<Stroke>::erase(begin() + index);
}

void StrokeList::erase(int first, int last)
{
    std::vector<Stroke>::erase(begin() + first, begin() + last);
}

void StrokeList::translate(Point d)
{
    for (Stroke& stroke : *this)
        stroke.translate(d);
}

void StrokeList::scale(float s)
{
    for (Stroke& stroke : *this)
        stroke.scale({0.0f, 0.0f}, s, s);
}

bool StrokeList::translateFrom(int first, Point d)
{
    first = std::max(first, 0);
    if (d == Point{} || std::size_t(first) >= size())
        return false;
    for (std::size_t i = size(); i-- > std::size_t(first);)
        (*this)[i].translate(d);
    return true;
}

// Calls f with the index of every set bit that names a stroke, highest first.
template <class F>
static void forSelectedDescending(const SelectionBits& bits, std::size_t count, F f)
{
    // The test comes before the decrement, so the unsigned index stops after 0. Bits past the list
    // are ignored.
    for (std::size_t i = std::min(bits.size(), count); i-- > 0;)
        if (bits[i])
            f(i);
}

static std::vector<std::size_t> selectedIndices(const SelectionBits& bits, std::size_t count)
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < std::min(bits.size(), count); ++i)
        if (bits[i])
            indices.push_back(i);
    return indices;
}

bool StrokeList::translateSelected(const SelectionBits& bits, Point d)
{
    if (d == Point{})
        return false;
    bool moved = false;
    forSelectedDescending(bits, size(), [&](std::size_t i) {
        (*this)[i].translate(d);
        moved = true;
    });
    return moved;
}

bool StrokeList::scaleSelected(const SelectionBits& bits, Point origin, float sx, float sy)
{
    if (sx == 0.0f && sy == 0.0f)
        return false;
    bool moved = false;
    forSelectedDescending(bits, size(), [&](std::size_t i) {
        (*this)[i].scale(origin, sx, sy);
        moved = true;
    });
    return moved;
}

// Estimates the slant from the steep segments, weighting each one's angle to the vertical by its
// length, then sets the selection upright. A slant of dx 3, dy 4 has tangent 0.75 and cosine 0.8,
// so the point (3, 4) becomes (0, 5), which keeps the segment's length of 5.
void StrokeList::unskew(const SelectionBits& bits)
{
    const std::vector<std::size_t> selected = selectedIndices(bits, size());

    double weightedAngles = 0.0;
    double totalLength = 0.0;
    for (std::size_t i : selected) {
        const Stroke& stroke = (*this)[i];
        for (std::size_t k = 1; k < stroke.size(); ++k) {
            double dx = double(stroke[k].x) - stroke[k - 1].x;
            double dy = double(stroke[k].y) - stroke[k - 1].y;
            // Pointing each segment toward growing y makes a line drawn up count the same as one
            // drawn down.
            if (dy < 0.0) {
                dx = -dx;
                dy = -dy;
            }
            // Flat segments are left out of the estimate: dx 3, dy 2 counts, dx 4, dy 2 does not.
            if (2.0 * dy > std::fabs(dx)) {
                const double length = std::sqrt(dx * dx + dy * dy);
                weightedAngles += std::atan2(dx, dy) * length;
                totalLength += length;
            }
        }
    }
    if (totalLength == 0.0 || weightedAngles == 0.0)
        return;

    const double theta = weightedAngles / totalLength;
    const double tangent = std::tan(theta);
    const double cosine = std::cos(theta);
    FloatBox before, after;
    for (std::size_t i : selected) {
        for (Point& p : (*this)[i]) {
            before.unite(p);
            p = {static_cast<float>(p.x - p.y * tangent), static_cast<float>(p.y / cosine)};
            after.unite(p);
        }
    }
    // The transform works about the origin and so displaces the strokes; this puts the centre of
    // their common box back.
    const Point shift = before.centre() - after.centre();
    for (std::size_t i : selected)
        (*this)[i].translate(shift);
}

void StrokeList::replaceSelectedByPieces(const SelectionBits& bits, const std::vector<StrokeList>& pieces)
{
    const std::vector<std::size_t> selected = selectedIndices(bits, size());
    if (selected.size() != pieces.size())
        return;
    // From the highest index down, so the lower indices stay valid.
    for (std::size_t k = selected.size(); k-- > 0;) {
        const auto at = begin() + static_cast<long>(selected[k]);
        // The inner erase answers the position after the removed stroke, where its pieces then go;
        // an empty piece list just deletes the stroke.
        std::vector<Stroke>::insert(std::vector<Stroke>::erase(at), pieces[k].begin(), pieces[k].end());
    }
}

// Works upward, since each fold gives the later strokes their old indices back. If B of A B C D E
// was cut into b1 b2 and D into nothing, the list is A b1 b2 C E: at 1 two pieces give way to B,
// then at 3 nothing is erased and D goes in.
void StrokeList::restoreSelected(const SelectionBits& bits, const std::vector<Stroke>& removed,
                                 const std::vector<StrokeList>& pieces)
{
    // The list is shorter than the bits until the pieces are folded back.
    const std::vector<std::size_t> selected = selectedIndices(bits, bits.size());
    if (selected.size() != pieces.size() || selected.size() != removed.size())
        return;
    for (std::size_t k = 0; k < selected.size(); ++k) {
        const std::size_t j = selected[k];
        if (j > size())
            return;
        const std::size_t last = std::min(size(), j + pieces[k].size());
        const auto at = std::vector<Stroke>::erase(begin() + static_cast<long>(j), begin() + static_cast<long>(last));
        std::vector<Stroke>::insert(at, removed[k]);
    }
}

int StrokeList::pointCount() const
{
    long long count = 0;
    for (const Stroke& stroke : *this)
        count += static_cast<long long>(stroke.size());
    return static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
}

FloatBox StrokeList::boundingBox() const
{
    FloatBox box;
    for (const Stroke& stroke : *this)
        box.unite(stroke.boundingBox());
    return box;
}

FloatBox StrokeList::boundingBoxOfRange(const StrokeRange& range) const
{
    FloatBox box;
    if (empty())
        return box;
    const int lastIndex = static_cast<int>(std::min<std::size_t>(size() - 1, std::numeric_limits<int>::max()));
    // Ends outside the list become the list's ends, with whole strokes there.
    const int first = std::clamp(range.firstStroke, 0, lastIndex);
    const int last = std::clamp(range.lastStroke, 0, lastIndex);
    const int firstPoint = range.firstStroke < 0 ? 0 : range.firstPoint;
    // A last point of -1 means up to the stroke's end. In a list of 3 strokes, a range ending in
    // stroke 7 takes stroke 2 to its end.
    const int lastPoint = range.lastStroke > lastIndex ? -1 : range.lastPoint;
    if (first == last)
        return (*this)[first].boundingBoxOfPart(firstPoint, lastPoint);
    if (last < first)
        return box;
    box.unite((*this)[first].boundingBoxOfPart(firstPoint, -1));
    for (int i = first + 1; i < last; ++i)
        box.unite((*this)[i].boundingBox());
    box.unite((*this)[last].boundingBoxOfPart(0, lastPoint));
    return box;
}

// Goes from the last stroke down with a shrinking squared bound, so a lower stroke must be
// strictly nearer to win. With maxDistance 5 the bound starts at 25; a stroke at squared distance
// 9 lowers it to 9, and another at 9 does not replace it. A stroke at exactly maxDistance is a
// miss.
int StrokeList::hitTest(Point p, double maxDistance) const
{
    double bound = maxDistance * maxDistance;
    int answer = -1;
    for (std::size_t i = size(); i-- > 0;) {
        const double distance = (*this)[i].distanceSquaredTo(p, bound);
        if (distance < bound) {
            bound = distance;
            answer = static_cast<int>(i);
        }
    }
    return answer;
}

void StrokeList::sendTo(DocumentReceiver& receiver) const
{
    for (const Stroke& stroke : *this)
        stroke.sendTo(receiver);
}

void StrokeList::draw(Painter& painter, bool emphasised, bool markSinglePoints) const
{
    painter.setPen(emphasised ? 0x0000A0 : 0x7878A0, 1, false);
    drawStrokes(painter, markSinglePoints);
}

void StrokeList::drawStrokes(Painter& painter, bool markSinglePoints) const
{
    for (const Stroke& stroke : *this)
        stroke.draw(painter, markSinglePoints);
}

void drawStrokesInRange(const StrokeList& list, Painter& painter, const StrokeListRange& range, int listIndex)
{
    if (listIndex > range.lastList || listIndex < range.firstList)
        return;
    // For a range from list 1 stroke 2 to list 2 stroke 0, list 1 draws its strokes from 2 on and
    // list 2 only its stroke 0.
    const auto from = std::pair(range.firstList, range.firstStroke);
    const auto to = std::pair(range.lastList, range.lastStroke);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(std::min<std::size_t>(i, std::numeric_limits<int>::max()));
        const auto at = std::pair(listIndex, index);
        if (at < from || to < at)
            continue;
        const Stroke& stroke = list[i];
        const float lastPoint = stroke.empty() ? 0.0f : static_cast<float>(stroke.size() - 1);
        const bool isFirst = at == from;
        const bool isLast = at == to;
        float start = isFirst ? range.firstPoint : 0.0f;
        float end = isLast ? range.lastPoint : lastPoint;
        // Ranges come from recognition results: keep them on the stroke.
        start = std::clamp(start, 0.0f, lastPoint);
        end = std::clamp(end, 0.0f, lastPoint);
        stroke.drawPart(painter, start, end);
    }
}

void appendStrokeListText(std::string& text, const StrokeList& list, FloatNotation notation)
{
    // Room for the 20 digits of a 64-bit count; to_chars adds no terminator, so its end pointer
    // bounds the append.
    char count[24];
    text.append(count, std::to_chars(count, count + sizeof count, list.size()).ptr);
    for (const Stroke& stroke : list) {
        text += '\n';
        appendStrokeText(text, stroke, notation);
    }
}

template <class CharT, class Traits>
void writeStrokeList(std::basic_ostream<CharT, Traits>& out, const StrokeList& list)
{
    std::string text;
    appendStrokeListText(text, list, streamNotation(out));
    writeAscii(out, text);
}

// Stroke lists come from outside text too (pasted from the clipboard).
template <class CharT, class Traits>
void readStrokeList(std::basic_istream<CharT, Traits>& in, StrokeList& list)
{
    readCounted(in, list, [](auto& i, Stroke& stroke) { readStroke(i, stroke); });
}

// The templates are defined in this source, so other sources can link only against the
// instantiations made here, for narrow and wide streams.
template void writeStrokeList(std::ostream&, const StrokeList&);
template void writeStrokeList(std::wostream&, const StrokeList&);
template void readStrokeList(std::istream&, StrokeList&);
template void readStrokeList(std::wistream&, StrokeList&);

} // namespace quillane
