// The LaTeX writer of the math parse tree: appends the LaTeX text of a node
// and everything below it to a bounded output, reading the tree through the
// engine. A walk with no buffer only counts, so that the caller can size its
// text and walk again into it (parseTreeToLaTeX, math_texts.h). The text has
// no line breaks; labels reach it only through the symbol table and escapes,
// so that nothing a document or resource gives can command TeX.
#pragma once

#include "engine/include/qz_engine.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quillane {

struct LaTeXSink {
    char* data = nullptr;       // null while measuring or growing
    std::string* grown = nullptr;  // when set, takes every byte and data is unused
    std::int32_t capacity = 0;  // bytes available in data
    std::int32_t length = 0;    // bytes appended, also those that did not fit
    bool columnar = false;      // within a columnar layout, or asked for by the caller
    bool inCases = false;       // the content of "\begin{cases} " comes next
    bool topLevel = false;      // what comes next is the whole text
    std::int32_t depth = 0;     // nodes being written, one within another
    // Counting stops here, and a text that reaches it fails its writer.
    std::int32_t limit = std::numeric_limits<std::int32_t>::max();
};

// Copies what fits (or grows by all of it), counts all up to the sink's
// limit.
void latexAppend(LaTeXSink& sink, std::string_view text);

// False on any failure; the text appended so far is then meaningless.
bool writeLaTeXNode(qzEngine engine, qzObject node, LaTeXSink& sink);

} // namespace quillane
