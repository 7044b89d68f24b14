// The canvas's selection: which strokes of the page are selected, the box
// around them in millimetres, and the zones of the frame drawn around it.
#pragma once

#include "canvas_mapping.h"
#include "ink_model.h"

#include <vector>

namespace qz {

class Renderer;

// Parts of the selection frame under the pointer.
enum FrameZone {
    kZoneOutside = 0,
    kZoneInside = 1,
    kZoneTopEdge = 2,
    kZoneBottomEdge = 3,
    kZoneLeftEdge = 4,
    kZoneRightEdge = 5,
    kZoneTopLeft = 6,
    kZoneTopRight = 7,
    kZoneBottomLeft = 8,
    kZoneBottomRight = 9,
    kZoneRotate = 10,
};

// A box in millimetres turned into pixels, outwards to whole pixels.
struct PixelFrame {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    static PixelFrame of(const BoundingBox& box, const CanvasMapping& m)
    {
        return {floorPixel(m.toPixelX(box.xMin)), floorPixel(m.toPixelY(box.yMin)),
                ceilPixel(m.toPixelX(box.xMax)), ceilPixel(m.toPixelY(box.yMax))};
    }
};

class CanvasSelection {
public:
    // Bit i: stroke i of the page is selected; beyond the end reads as not.
    std::vector<bool> strokes;
    // Union of the selected strokes' boxes. The selection is empty exactly
    // when this box is, whatever the bits say.
    BoundingBox box;
    CanvasColour frameColour{128, 192, 212, 240};
    int handleSize = 3; // pixels; handles are squares of 2 * size + 1
    CanvasColour handleColour{255, 192, 0, 0};

    // A negative index is ignored.
    void select(int index, const BoundingBox& strokeBox);
    // Keeps the colours and the handle size.
    void clear();
    bool isSelected(int index) const;
    int count() const;
    bool isEmpty() const { return box.isEmpty(); }

    // The zone of the frame under the pixel (px, py).
    FrameZone hitTest(const CanvasMapping& m, int px, int py) const;

    // The frame with its rotation stem and eight handles, its corners mapped
    // through t; nothing for an empty selection (canvas_drawing.cpp).
    void drawFrame(Renderer& renderer, const AffineMap& t) const;
    // The box of a box selection in progress (millimetres), grown by the
    // handle size.
    void drawRubberBand(Renderer& renderer, const BoundingBox& band) const;
};

} // namespace qz
