// The texts of the text result tree's items, apart from the tree control:
// candidate details, ink ranges in their two forms, the one-line summary of
// a result, and the containment of tags, which decides how the tree nests
// them.
#pragma once

#include "engine/include/qz_engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The names of a candidate's flag bits, bit 0 first, joined by ", "; empty
// when the engine answers -1.
std::wstring candidateFlagsText(std::int32_t flags);
// "flags: <names> -- " when a flag is set, "sdr: %d%%, " when the spelling
// distortion ratio is above 0, then "nrs: %4.2f".
std::wstring candidateDetailsText(std::int32_t flags, float spellingDistortionRatio, float normalizedScore);
// A label, "    (", the details and ")".
std::wstring detailedItemText(std::wstring_view label, std::wstring_view details);

// The "Input range:" item's text; empty for no range.
std::wstring inputRangesItemText(const std::vector<qzInputRange>& ranges);
// The ranges inside a segment item: "%d:%d:%d-%d:%d:%d" joined by ",".
std::wstring formatSegmentRanges(const std::vector<qzInputRange>& ranges);

// The summary after a result's name: "  <No recognition result>" for an
// empty label, else the label with visible blanks in double quotes, then
// "    (", the first candidate's details and ")".
std::wstring textSummaryText(std::wstring_view label, std::wstring_view details);

// Whether every range of the inner list lies inside one range of the outer
// list, ends compared as (unit, stroke, point); true for no inner range.
bool rangesInside(const std::vector<qzInputRange>& inner, const std::vector<qzInputRange>& outer);

} // namespace quillane
