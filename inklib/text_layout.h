// Where the glyphs of a line of text go: their display order, glyph indices
// and advances (one glyph per character: no ligatures or contextual forms),
// and the wrapping of text inside a box.
#pragma once

#include "font_face.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qz {

// order[i] = display position of character i. Right-to-left scripts run
// right to left, numbers and left-to-right scripts left to right; neutral
// characters take the direction of their neighbours when both agree, else
// the line's (right to left when rtl). A simplified bidirectional ordering:
// no explicit embeddings, no mirroring.
void displayOrder(std::wstring_view text, bool rtl, std::vector<uint32_t>& order);

// The glyphs of a line in display order.
struct TextPlacement {
    std::vector<uint32_t> order;    // display position of each character
    std::vector<uint32_t> glyphs;   // by display position
    std::vector<int32_t> advances;  // by display position, whole font units
    size_t glyphCount() const { return glyphs.size(); }
};

void placeText(const FontFace& face, std::wstring_view text, bool rtl, TextPlacement& out);

// White space by a fixed table, the same in every locale.
bool isWhiteSpace(wchar_t c);

// The pen of text wrapping inside a box, in pixels: a visible character that
// would pass the right edge moves to the start of the next line, unless the
// line is still empty; white space never starts a line. Nothing is clipped.
class BoxPen {
public:
    BoxPen(double left, double firstBaseline, double width, double lineHeight)
        : left_(left), right_(left + width), lineHeight_(lineHeight), x_(left), baseline_(firstBaseline)
    {
    }

    // Call for a character with an outline before it is drawn at (x(), baseline()).
    void beforeVisible(double advance, bool whiteSpace)
    {
        if (!whiteSpace && x_ > left_ && x_ + advance > right_) {
            x_ = left_;
            baseline_ += lineHeight_;
        }
    }
    // Call for every character after it is drawn (or not).
    void advance(double dx) { x_ += dx; }

    double x() const { return x_; }
    double baseline() const { return baseline_; }

private:
    double left_, right_, lineHeight_;
    double x_, baseline_;
};

} // namespace qz
