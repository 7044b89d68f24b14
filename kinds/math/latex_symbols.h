// The symbols of the LaTeX writer: the labels that the engine gives for
// operators, relations, arrows, function names, letters and the characters
// TeX reserves, each with the LaTeX text that stands for it.
#pragma once

#include <span>
#include <string_view>

namespace quillane {

struct LaTeXSymbol {
    std::string_view label;  // UTF-8, as the engine writes it
    std::string_view latex;
};

// In the order a label is matched against them: a text that begins another
// ("cos", "lim", "sin") stands after it.
std::span<const LaTeXSymbol> latexSymbolTable();

} // namespace quillane
