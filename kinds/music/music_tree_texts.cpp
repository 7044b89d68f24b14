/*
 * Turns the engine's integer codes into short attribute texts for the music result tree. The word
 * tables are indexed directly by engine value, so the order of their entries is part of the
 * contract with the engine. The text builders pass codes through musicTreeWord, which does the
 * bounds check and falls back to "unknown", and print plain counts as numbers. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "kinds/music/music_tree_texts.h"

#include "kinds/music/music_records.h"

#include <array>

namespace quillane {

namespace {

constexpr std::array<const char*, 5> clefSignWords{"G", "F", "C", "TAB", "percussion"};
constexpr std::array<const char*, 3> fermataShapeWords{"normal", "angled", "square"};
constexpr std::array<const char*, 2> fermataPlacementWords{"upright", "inverted"};
// Entry 0 here is symbol 3: decorationText subtracts the start of each group before the lookup.
// Adding a word to one of the four symbol tables therefore also means moving the limits and
// offsets there.
constexpr std::array<const char*, 5> articulationWords{"accent", "staccato", "tenuto", "staccatissimo",
                                                        "strong-accent"};
constexpr std::array<const char*, 5> ornamentWords{"mordent", "trill-mark", "inverted-mordent", "inverted-turn",
                                                    "turn"};
constexpr std::array<const char*, 3> technicalWords{"up-bow", "stopped", "down-bow"};
constexpr std::array<const char*, 5> tupletBracketWords{"unknown", "start-above", "end-above", "start-below",
                                                         "end-below"};
constexpr std::array<const char*, 8> noteTypeWords{"whole", "half", "quarter", "eighth",
                                                    "16th",  "32th", "64th",    "unknown"};
// Not interchangeable with noteTypeWords: "none" and "unknown" come first here, so value 2 is
// "whole" in this table but "quarter" in that one.
constexpr std::array<const char*, 9> normalTypeWords{"none",   "unknown", "whole", "half", "quarter",
                                                      "eighth", "16th",    "32th",  "64th"};
constexpr std::array<const char*, 5> beamValueWords{"begin", "continue", "end", "forward-hook", "backward-hook"};

// Copies char by char without decoding, which is right only for ASCII words such as those in the
// tables above.
std::wstring widen(const char* word)
{
    return std::wstring(word, word + std::char_traits<char>::length(word));
}

} // namespace

std::wstring musicTreeWord(std::span<const char* const> words, std::int32_t value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= words.size())
        return widen(kUnknownMusicWord);
    return widen(words[static_cast<std::size_t>(value)]);
}

std::span<const char* const> musicRepeatDirectionWords() { return musicBarRepeatDirectionWords; }
// The spans point into constant arrays with static storage, so callers may keep them.
std::span<const char* const> musicClefSignWords() { return clefSignWords; }
std::span<const char* const> musicNoteTypeWords() { return noteTypeWords; }
std::span<const char* const> musicNormalTypeWords() { return normalTypeWords; }
std::span<const char* const> musicTupletBracketWords() { return tupletBracketWords; }

std::wstring barlineText(std::int32_t style, std::int32_t repeatDirection)
{
    const bool left = style == 3 && repeatDirection == 1;
    return std::wstring(L"barline") + (left ? L" location=left" : L" location=right") + L" style="
        + musicTreeWord(musicBarStyleWords, style);
}

std::wstring decorationText(std::int32_t symbol, std::int32_t placement)
{
    // Used by the last three groups only; fermatas read the same placement value through their own
    // words, "upright" and "inverted".
    const std::wstring where = L" placement=" + musicTreeWord(musicPlacementWords, placement);
    if (symbol < 0 || symbol > 15)
        return L"unknown articulation mark symbol";
    if (symbol <= 2)
        return L"fermata type=" + musicTreeWord(fermataShapeWords, symbol) + L" placement="
            + musicTreeWord(fermataPlacementWords, placement);
    // The 16 symbols run through the tables in turn: 0-2 fermatas, 3-7 articulations, 8-12
    // ornaments, 13-15 technical marks. Symbol 9 fails this test, passes the next and gives
    // ornamentWords[1], "trill-mark".
    if (symbol <= 7)
        return L"articulation type=" + musicTreeWord(articulationWords, symbol - 3) + where;
    if (symbol <= 12)
        return L"ornament type=" + musicTreeWord(ornamentWords, symbol - 8) + where;
    return L"technical type=" + musicTreeWord(technicalWords, symbol - 13) + where;
}

std::wstring pitchText(std::int32_t step, std::int32_t octave, std::int32_t alter)
{
    // Step 3 gives 'A' + 2, so "C"; step 0 gives "?".
    const wchar_t letter = step >= 1 && step <= 7 ? static_cast<wchar_t>(L'A' + step - 1) : L'?';
    std::wstring text = L"pitch: step=" + std::wstring(1, letter) + L" octave=" + std::to_wstring(octave);
    if (alter != 0)
        text += L" alter=" + std::to_wstring(alter);
    return text;
}

std::wstring timeModificationText(std::int32_t normalType, std::int32_t actual, std::int32_t normal,
                                  std::int32_t normalDots)
{
    // Starts with a space so that it can be appended directly to a preceding text.
    return L" actual=" + std::to_wstring(actual) + L" normal=" + std::to_wstring(normal) + L" normalType="
        + musicTreeWord(normalTypeWords, normalType) + L" normalDot=" + std::to_wstring(normalDots);
}

std::wstring beamValueText(std::int32_t index, std::int32_t value)
{
    // Widened before the addition so that the largest 32-bit index cannot overflow; index 0 shows
    // as beam number 1.
    return L"beam number=" + std::to_wstring(static_cast<std::int64_t>(index) + 1) + L" type="
        + musicTreeWord(beamValueWords, value);
}

std::wstring beamText(bool begin, std::int32_t placement, std::int32_t leftCount, std::int32_t rightCount)
{
    return std::wstring(L"type=") + (begin ? L"begin" : L"end") + L" placement="
        + musicTreeWord(musicPlacementWords, placement) + L" leftCount=" + std::to_wstring(leftCount)
        + L" rightCount=" + std::to_wstring(rightCount);
}

} // namespace quillane
