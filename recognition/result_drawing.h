// How results are drawn on the page: the frame and label of a result, the
// boxes of its input characters and, in red, the ink of the tree item the
// user selected. Everything goes through the painter interface.
#pragma once

#include "document/float_geometry.h"
#include "document/stroke_list.h"
#include "recognition/input_range.h"

#include <string>
#include <vector>

namespace quillane {

class Painter;

// The union of the lists' boxes; unset, (0, 0, -1, -1), without a point.
FloatBox strokeListsBoundingBox(const std::vector<StrokeList>& ink);

// The text in the tree's font, red (dark red unless highlighted), centred
// above the box.
void drawResultLabel(const std::wstring& text, const FloatBox& box, Painter& painter, bool highlighted);

// In a solid red pen of width 2, the part of each range's stroke of the ink's
// first list. Ranges read from item texts may name any stroke: those outside
// the list are skipped.
void drawInkRangeOverlay(Painter& painter, const std::vector<InputRange>& ranges, const std::vector<StrokeList>& ink);

// The outline of every box in a solid grey pen of width 1; the pen's colour
// before is restored afterwards.
void drawCharacterBoxes(Painter& painter, const std::vector<CharacterBox>& boxes);

// A dotted frame around the result's ink, then above it: without image files
// the label in the painter's current font, colour and anchor; with them the
// image file of the result's index, or the label as drawResultLabel draws it
// when that file is not listed, not there or not readable.
void drawResultFrameAndLabel(Painter& painter, bool highlighted, const std::vector<StrokeList>& ink,
                             const std::wstring& label, const std::vector<std::wstring>& imageFiles,
                             long resultIndex);

} // namespace quillane
