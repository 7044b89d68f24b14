// Writers never change a coordinate silently: a value the format cannot hold
// is reported on the writer and fails its output stream, so that the save
// fails and the file it would replace stays as it was.
#pragma once

#include "document/document_writer.h"

#include <cmath>
#include <cstdint>
#include <ios>
#include <optional>

namespace quillane {

template <class Stream>
void refuseCoordinate(DocumentWriter& writer, Stream& stream, float value)
{
    writer.reportUnstorableCoordinate(value);
    stream.setstate(std::ios::failbit);
}

// Text formats read back every finite value, but no infinity or NaN.
template <class Stream>
bool finiteCoordinate(DocumentWriter& writer, Stream& stream, float value)
{
    if (std::isfinite(value))
        return true;
    refuseCoordinate(writer, stream, value);
    return false;
}

// Formats of whole 16-bit coordinates take a value truncated toward zero; one
// that does not fit would be cut to its low 16 bits and land elsewhere.
inline std::optional<std::int16_t> truncateToInt16(float value)
{
    if (!(value > -32769.0f && value < 32768.0f))
        return std::nullopt;
    return static_cast<std::int16_t>(std::trunc(value));
}

template <class Stream>
std::optional<std::int16_t> int16Coordinate(DocumentWriter& writer, Stream& stream, float value)
{
    const std::optional<std::int16_t> stored = truncateToInt16(value);
    if (!stored)
        refuseCoordinate(writer, stream, value);
    return stored;
}

} // namespace quillane
