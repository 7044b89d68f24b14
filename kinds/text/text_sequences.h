// The user model of a text field: "AddSequence" lines give sentences, or
// lists of words with their transliterations, that the engine learns from
// before it recognizes the field.
//
//   AddSequence the quick brown fox                  one sentence, cut by the engine
//   AddSequence { "New York", "Paris" }              words as given
//   AddSequence { "Moskva" } { "Москва" }            words and their transliterations
#pragma once

#include "engine/include/qz_engine.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quillane {

// Two parts, the words and their transliterations, each a UTF-8 text and
// the byte offsets at which its words end. A part without marks is a
// sentence that the engine segments itself.
class SequenceObject {
public:
    static constexpr std::size_t kMarkCapacity = 128;
    // A part's marks end with -1, so it holds at most this many words.
    static constexpr std::size_t kMaxWords = kMarkCapacity - 1;
    using Marks = std::array<std::int32_t, kMarkCapacity>;

    struct Part {
        std::string text;
        Marks marks;
        Part() { marks.fill(-1); }
        // The marks before the first -1.
        std::size_t wordCount() const;
    };

    SequenceObject() = default;

    Part words;
    Part transliterations;
};

// The value of an "AddSequence" line from the rest of the line. False for
// an empty line, for braces that do not close, for text outside them, for an
// empty word, for more lists than two or more words than a part holds, and
// for transliterations whose number differs from the words'.
bool readSequence(std::wistream& in, SequenceObject& sequence);

// Sends one sequence to the user-model builder; a sentence is cut into words
// first by a segmenter that knows the text object's resources. False when
// the engine refuses any step, which the caller may ignore: the builder then
// simply lacks that sequence.
bool addSequenceToUserModel(qzEngine engine, qzObject textObject, qzObject builder, const SequenceObject& sequence);

// Builds the user model of the field's sequences, in order, and attaches it
// to the text object. A refused step of the model itself throws
// QuillaneException with the engine's error name.
void attachUserModel(qzEngine engine, qzObject textObject, const std::vector<SequenceObject>& sequences);

} // namespace quillane
