// Little-endian values of a narrow binary stream, read one byte at a time so
// that a short file fails the stream instead of giving half a value.
#pragma once

#include <cstdint>
#include <istream>

namespace quillane {

// A read past the end fails the stream; the value is then of no use.
std::uint16_t readUInt16LE(std::istream& input);
std::uint32_t readUInt32LE(std::istream& input);

// Skips count bytes; fewer bytes left fails the stream (ignore() alone would
// only mark the end of the file).
void skipBytes(std::istream& input, std::streamsize count);

} // namespace quillane
