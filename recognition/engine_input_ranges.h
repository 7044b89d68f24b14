// The engine's ink ranges (unit, stroke and point at each end) in the text
// of the result trees' "Input range:" items. The trees read a selection's ink
// back from these texts, and item texts may have been edited, so reading
// never fails.
#pragma once

#include "engine/include/qz_engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// "Input range:", then " %d:%d:%d - %d:%d:%d" for the first range and
// ", %d:%d:%d - %d:%d:%d" for each further one.
std::wstring engineInputRangeText(const std::vector<qzInputRange>& ranges);
// The ranges after the first "Input range:" of the text, one per part
// between commas, each split at its first "-"; none without that prefix. A
// number that does not read is 0, and numbers keep their low 16 bits.
std::vector<qzInputRange> parseEngineInputRanges(std::wstring_view text);

} // namespace quillane
