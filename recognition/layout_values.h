// The layout values of recognition scripts (active boxes, their guide boxes
// and guide lines) and the readers that turn a command's argument text into a
// value. Every kind's commands, the layout drawing and the segmentation share
// them. Readers answer true or false and never throw; the line parser that
// calls one turns false into the command's syntax message.
#pragma once

#include "document/float_geometry.h"
#include "document/script_values.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillane {

// The page view's state of a box while the user draws, moves or resizes it;
// no script line sets it.
struct LayoutViewFlags {
    bool selected = false;
    bool moved = false;
    bool resized = false;

    bool operator==(const LayoutViewFlags&) const = default;
};

// What active boxes and guide boxes share, in the same order, so that one
// reader fills either.
struct LayoutBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = -1.0f;   // unset while the width or height is negative
    float height = -1.0f;
    LayoutViewFlags viewFlags;

    LayoutBox() = default;
    LayoutBox(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    FloatBox box() const { return FloatBox(x, y, width, height); }
    bool isUnset() const { return width < 0.0f || height < 0.0f; }

    bool operator==(const LayoutBox&) const = default;
};

// A box inside an active box in which the writer is expected to write.
struct GuideBox : LayoutBox {
    using LayoutBox::LayoutBox;

    bool operator==(const GuideBox&) const = default;
};

// Ruled lines of an active box, as "count firstBaseline gap [toMid [toAsc
// toDesc]]" gives them; an absent value counts as 0 where it is drawn.
struct GuideLine {
    std::optional<std::uint64_t> count;
    std::optional<float> firstBaseline;
    std::optional<float> gap;
    std::optional<float> toMid;
    std::optional<float> toAsc;
    std::optional<float> toDesc;

    bool operator==(const GuideLine&) const = default;
};

// The page area of one recognition field, with what is laid out inside it.
struct ActiveBox : LayoutBox {
    std::vector<GuideBox> guideBoxes;
    std::vector<GuideLine> guideLines;

    using LayoutBox::LayoutBox;

    // A guide box of non-negative size must lie inside this box (bounds
    // inclusive) to be added; one of negative size is added untested.
    bool addIfContained(const GuideBox& guideBox);
    bool addGuideLine(const GuideLine& guideLine);

    bool operator==(const ActiveBox&) const = default;
};

// A reader that answers false leaves its value as it was.

// readActiveBox (script_values.h) reads x y width height into either box.

// Three, four or six numbers; false unless the first three read. A fifth
// number without a sixth is read and dropped.
bool readGuideLine(std::wistream& in, GuideLine& line);

// Pairs "x1 y1 ... xn yn" until a number fails to read, appended to the
// stroke when at least one pair was read and no x is left without its y.
bool readStrokePoints(std::wistream& in, Stroke& stroke);

// What a recognizer reads of "AddStroke": "x y" pairs up to the first that
// does not read; an x alone is dropped, and no pair gives an empty stroke.
Stroke readPointPairs(std::wistream& in);

// A word and a weight of 0 or more ("type weight").
bool readTypeWeight(std::wistream& in, std::pair<std::wstring, double>& typeWeight);
// One number greater than 0.
bool readPositiveFloat(std::wistream& in, float& value);
// One signed 32-bit integer.
bool readInt(std::wistream& in, std::int32_t& value);
// Reads nothing: a command without arguments sets its value by its presence.
bool readFlag(std::wistream& in, bool& value);
// One word delimited by white space.
bool readWord(std::wistream& in, std::wstring& word);
bool readWordValue(std::wistream& in, std::wstring& word);
// readRestOfLine (script_values.h) under the name the command tables use.
bool readRestOfLineValue(std::wistream& in, std::wstring& text);

} // namespace quillane
