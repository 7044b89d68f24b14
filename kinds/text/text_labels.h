// A candidate's label as the user sees it: the engine's UTF-8 bytes turned
// into text, line feeds kept or made blanks, blanks made visible, the
// engine's special characters named, quoted and marked for the tree, and the
// code points listed where the tree asks for them.
#pragma once

#include "engine/include/qz_engine.h"

#include <string>
#include <string_view>

namespace quillane {

// Line feeds become U+21B5 and blanks U+2423.
std::wstring withVisibleBlanks(std::wstring_view text);

// The display text of a label's bytes; empty for no bytes. Bytes that are
// no UTF-8 show as U+FFFD and count as that code point.
std::wstring labelBytesToDisplayText(std::string_view utf8, bool quoted, bool marked, bool keepLineBreaks,
                                     bool visibleBlanks, bool codePoints);

// The same for the current candidate of an engine iterator, read through the
// character set; empty when the engine gives no label.
std::wstring labelToDisplayText(qzEngine engine, qzObject candidateIterator, qzObject charset, bool quoted,
                                bool marked, bool keepLineBreaks, bool visibleBlanks, bool codePoints);

} // namespace quillane
