// The polygon the user draws with the lasso tool, in millimetres, and the
// test of what it gathers.
#pragma once

#include "canvas_mapping.h"
#include "ink_model.h"

#include <vector>

namespace qz {

class Renderer;

class CanvasLasso {
public:
    std::vector<double> xs;
    std::vector<double> ys;
    BoundingBox box;
    CanvasColour colour{128, 220, 232, 255};

    void clear();
    void addPoint(double x, double y);
    bool isEmpty() const { return xs.empty(); }
    int pointCount() const { return static_cast<int>(xs.size()); }

    // Non-zero winding: every region the lasso winds around is inside, also
    // both loops of a figure eight.
    bool contains(double x, double y) const;
    // Strictly more than half of the stroke's points are inside.
    bool containsStroke(const InkStroke& stroke) const;

    // Filled, with an open outline from the first point to the last
    // (canvas_drawing.cpp).
    void draw(Renderer& renderer) const;
};

} // namespace qz
