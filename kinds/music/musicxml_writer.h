// The engine's music score as a MusicXML 3.0 partwise document.
#pragma once

#include "engine/include/qz_engine.h"

#include <cstdint>
#include <string>

namespace quillane {

// Writes the score through the engine's score interfaces: with no buffer it
// only counts the document's bytes; with one it stores them, never at or
// beyond the capacity, and no terminating zero. Callers therefore call it
// twice: to measure, then with a buffer of exactly the measured length.
// Answers that length, or -1 when the score cannot be written (an engine call
// failed, or the score holds what the document cannot express); the reason
// goes to standard error and the bytes stored then mean nothing. Throws
// nothing; the engine must live for the call.
std::int32_t scoreToMusicXML(qzEngine engine, qzObject score, char* buffer, std::int32_t capacity);
// The same in one pass into a string that grows; false, and the string
// meaningless, when the score cannot be written.
bool scoreToMusicXML(qzEngine engine, qzObject score, std::string& text);

} // namespace quillane
