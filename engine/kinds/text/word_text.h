// Words as the substitute's recognition compares them: code points, the case
// and accents of Latin letters (ASCII and Latin-1, which is all the defaults
// vary), and an edit distance whose total work a run bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qzengine {

// The texts are valid UTF-8: the engine refuses anything else at its doors.
std::u32string toCodePoints(std::string_view utf8);
std::string toUtf8(std::u32string_view text);
size_t codePointCount(std::string_view utf8);

char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);
// The same letter without its accent (é -> e); other code points unchanged.
char32_t withoutAccent(char32_t c);

std::u32string upperCase(std::u32string_view text);
std::u32string lowerCase(std::u32string_view text);
std::u32string firstUpper(std::u32string_view text);
std::u32string firstLower(std::u32string_view text);
std::u32string withoutAccents(std::u32string_view text);

// Edit distances cost at most this many cells per run, so that a hostile
// input (many words against a large word list) cannot make a run hang.
class DistanceBudget {
public:
    explicit DistanceBudget(uint64_t cells) : cells_(cells) {}
    // The distance, or nothing once the budget is spent (or would be by this
    // pair) or when it would exceed limit.
    std::optional<size_t> distance(std::u32string_view a, std::u32string_view b, size_t limit);
    bool spent() const { return cells_ == 0; }

private:
    uint64_t cells_;
};

} // namespace qzengine
