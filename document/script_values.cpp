/*
 * Turns the argument text of layout lines into boxes, labels and candidates. The readers consume
 * one stream in turn: a key's box and flags come first and the candidate list takes what is left,
 * so the order of calls is the order of the text. Candidates are appended to the caller's vector
 * without clearing it, and pairs read before a failure stay there.
 */
#include "document/script_values.h"

#include "document/script.h"

#include <optional>
#include <utility>

namespace quillane {

bool readCharacterCandidates(std::wistream& in, FloatBox& box, std::vector<CharacterCandidate>& candidates)
{
    ClassicNumberScope scope(in);
    if (!readActiveBox(in, box))
        return false;
    for (;;) {
        std::wstring word;
        // Running out of words is the normal end; a word without a probability fails further down.
        if (!(in >> word))
            return !candidates.empty();
        if (word == L"SPACE")
            word = L" ";
        else if (word == L"\\n")
            word = L"\n";
        float probability = 0.0f;
        // The negated comparison makes NaN fail too.
        if (!(in >> probability) || !(probability > 0.0f) || probability > 1.0f)
            return false;
        candidates.push_back({std::move(word), probability});
    }
}

bool readRestOfLine(std::wistream& in, std::wstring& text)
{
    if (in.peek() == L' ')
        in.get();
    std::wstring line;
    if (!std::getline(in, line))
        return false;
    text = trimAsciiSpace(line);
    return true;
}

bool readQuotedLabel(std::wistream& in, std::wstring& text)
{
    const bool read = readRestOfLine(in, text);
    std::wstring label;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == L'\\' && k + 1 < text.size() && text[k + 1] == L'n') {
            label += L'\n';
            ++k;
        } else {
            label += text[k];
        }
    }
    // The length test keeps a label that is a single quote character from being taken for an
    // enclosing pair.
    if (label.size() > 1 && label.front() == L'\'' && label.back() == L'\'')
        label = label.substr(1, label.size() - 2);
    text = std::move(label);
    return read;
}

bool readCharacterCandidates(std::wistream& in, InputCharacterObject& character)
{
    return readCharacterCandidates(in, character.box, character.candidates);
}

bool readCandidateList(std::wistream& in, std::vector<CharacterCandidate>& candidates)
{
    using Traits = std::wistream::traits_type;
    while (in.peek() == L' ')
        in.get();
    if (!in || Traits::eq_int_type(in.peek(), Traits::eof()))
        return !candidates.empty();
    std::wstring text;
    std::wstring probability;
    bool readingProbability = false;
    // A probability token ends a pair; false when it is no number in [0, 1].
    const auto endPair = [&] {
        const std::optional<double> value = leadingNumber(probability);
        if (text.empty() || !value || !(*value >= 0.0 && *value <= 1.0))
            return false;
        candidates.push_back({std::move(text), static_cast<float>(*value)});
        // Moving from the string leaves its content unspecified, so it is cleared before the next
        // token.
        text.clear();
        probability.clear();
        return true;
    };
    for (Traits::int_type c = in.get(); !Traits::eq_int_type(c, Traits::eof()); c = in.get()) {
        wchar_t character = Traits::to_char_type(c);
        if (character == L'\\' && in.peek() == L' ') {
            character = Traits::to_char_type(in.get());
        } else if (character == L' ') {
            if (readingProbability && !endPair())
                return false;
            readingProbability = !readingProbability;
            continue;
        }
        (readingProbability ? probability : text) += character;
    }
    if (readingProbability)
        return endPair();
    // A trailing blank after a complete pair is fine, but a text left without a probability fails.
    return text.empty() && !candidates.empty();
}

bool readKeyCandidates(std::wistream& in, KeyObject& key)
{
    ClassicNumberScope scope(in);
    FloatBox box;
    std::int32_t flags = 0;
    if (!readActiveBox(in, box) || !(in >> flags))
        return false;
    key.box = box;
    key.flags = flags;
    return readCandidateList(in, key.candidates);
}

} // namespace quillane
