// Readers of the argument text of layout lines, shared by the document, the
// recognizers, the script checks and the layout drawing so that one line means
// the same wherever it is read. Readers answer true or false and never throw.
#pragma once

#include "document/float_geometry.h"
#include "document/number_text.h"

#include <cstdint>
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
    float values[4] = {};
    if (!readFloats(in, values))
        return false;
    box.x = values[0];
    box.y = values[1];
    box.width = values[2];
    box.height = values[3];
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

// The value of an "AddCharacter" line.
struct InputCharacterObject {
    std::vector<CharacterCandidate> candidates;
    FloatBox box;  // width and height -1 while unset
    std::int32_t flags = 0;
};

// The value of an "AddKey" line.
struct KeyObject {
    std::vector<CharacterCandidate> candidates;
    FloatBox box;
    std::int32_t flags = 0;
};

// After one blank, the rest of the line trimmed of ASCII white space; false
// at the end of the stream, the text then unchanged.
bool readRestOfLine(std::wistream& in, std::wstring& text);

// The rest of the line with backslash-n as a line feed and one pair of
// enclosing single quotes removed.
bool readQuotedLabel(std::wistream& in, std::wstring& text);

bool readCharacterCandidates(std::wistream& in, InputCharacterObject& character);

// Blank-separated "text probability" pairs up to the end of the stream, a
// backslash before a blank keeping the blank in the token. A probability
// must begin with a number, and lie in [0, 1]; two blanks in a row fail.
// True when the object holds at least one candidate afterwards.
bool readCandidateList(std::wistream& in, std::vector<CharacterCandidate>& candidates);

template <class Object>
bool readCandidateList(std::wistream& in, Object& object)
{
    return readCandidateList(in, object.candidates);
}

// A box, integer flags and a candidate list; the key is unchanged when the
// box or the flags fail.
bool readKeyCandidates(std::wistream& in, KeyObject& key);

} // namespace quillane
