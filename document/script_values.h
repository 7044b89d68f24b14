// Readers of the argument text of layout lines, shared by the document, the
// recognizers, the script checks and the layout drawing so that one line means
// the same wherever it is read. Readers answer true or false and never throw.
#pragma once

#include "document/float_geometry.h"
#include "document/number_text.h"

#include <istream>
#include <string>
#include <vector>

namespace quillane {

// Four floats x y width height into any box with those members (a FloatBox,
// an active box or a guide box); the box is left unchanged when one fails.
// A negative width or height is read all the same.
template <class Box>
bool readActiveBox(std::wistream& in, Box& box)
{
    ClassicNumberScope scope(in);
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (!(in >> x >> y >> width >> height))
        return false;
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    return true;
}

struct CharacterCandidate {
    std::wstring text;
    float probability = 0.0f;

    bool operator==(const CharacterCandidate&) const = default;
};

// A box and then "word probability" pairs up to the end of the text; the word
// "SPACE" stands for a blank and backslash-n for a line feed. True when at
// least one candidate is held; a probability outside (0, 1] fails.
bool readCharacterCandidates(std::wistream& in, FloatBox& box, std::vector<CharacterCandidate>& candidates);

} // namespace quillane
