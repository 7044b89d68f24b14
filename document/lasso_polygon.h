// The closed outline drawn with the lasso tool and the test of what lies in it.
#pragma once

#include "document/float_geometry.h"

#include <vector>

namespace quillane {

class LassoPolygon {
public:
    std::vector<Point> points;  // closed from the last point back to the first
    FloatBox box;               // of the points; unset when there are none

    void reset();
    void addPoint(Point p);
    // Non-zero winding rule after a box test (bounds included); all in float.
    bool contains(Point p) const;
    // More than half of the stroke's points lie inside.
    bool containsStroke(const Stroke& stroke) const;
    float diagonal() const;
};

// The point under test and the winding number counted so far.
struct WindingTest {
    Point point;
    int winding = 0;
};

// Cross value of the point against the edge: positive when it lies left of the
// edge going from start to end.
float isLeft(Point p, Point start, Point end);
// Counts one edge's crossing into the test's winding number.
void windingStep(WindingTest& test, Point start, Point end);

} // namespace quillane
