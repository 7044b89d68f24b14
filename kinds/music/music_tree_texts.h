// The texts of the music result tree's info items, made from the engine's
// values. Every engine value is looked up in its word list only when it lies
// inside it: the engine answers -1 for a value it cannot give, and a newer
// engine may know more values than the lists, so anything else shows as
// "unknown".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quillane {

inline constexpr const char* kUnknownMusicWord = "unknown";

// The word of an engine value in a list, "unknown" outside it.
std::wstring musicTreeWord(std::span<const char* const> words, std::int32_t value);

// The lists that only the tree uses, by engine value.
std::span<const char* const> musicRepeatDirectionWords();
std::span<const char* const> musicClefSignWords();
std::span<const char* const> musicNoteTypeWords();
std::span<const char* const> musicNormalTypeWords();
std::span<const char* const> musicTupletBracketWords();

// "barline", the location, and " style=..."; light-heavy with a forward
// repeat is the only left barline.
std::wstring barlineText(std::int32_t style, std::int32_t repeatDirection);
// "fermata type=...", "articulation type=...", "ornament type=..." or
// "technical type=..." with the placement; "unknown articulation mark
// symbol" for a symbol outside 0 to 15.
std::wstring decorationText(std::int32_t symbol, std::int32_t placement);
// "pitch: step=%c octave=%d" and " alter=%d" when alter is not 0; steps 1
// to 7 are A to G, any other shows "?".
std::wstring pitchText(std::int32_t step, std::int32_t octave, std::int32_t alter);
// " actual=%d normal=%d normalType=... normalDot=%d".
std::wstring timeModificationText(std::int32_t normalType, std::int32_t actual, std::int32_t normal,
                                  std::int32_t normalDots);
// "beam number=%d type=..." for the value at a position counted from 0.
std::wstring beamValueText(std::int32_t index, std::int32_t value);
// "type=begin" or "type=end", " placement=..." and the two counts.
std::wstring beamText(bool begin, std::int32_t placement, std::int32_t leftCount, std::int32_t rightCount);

} // namespace quillane
