// The symbols of the LaTeX writer: the labels that the engine gives for
// operators, relations, arrows, function names, letters and the characters
// TeX reserves, each with the LaTeX text that stands for it.
#pragma once

#include <string_view>

namespace quillane {

struct LaTeXSymbol {
    std::string_view label;  // UTF-8, as the engine writes it
    std::string_view latex;
};

// The symbol whose label begins the text, null for none. The symbols are
// matched in the order of their table: a text that begins another ("cos",
// "lim", "sin") stands after it.
const LaTeXSymbol* latexSymbolAt(std::string_view text);

} // namespace quillane
