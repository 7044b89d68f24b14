// The terminal symbols of the LaTeX-to-grammar compiler: the commands and
// characters that stand for one character of a formula, the function names
// and units read as one word, and any other character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

struct TerminalSymbol {
    std::size_t length = 0; // the bytes of the text it takes, spaces inside a word included
    std::string text;       // the terminal's name and text
    bool stacks = false;    // scripts after it go under and over it
};

// The terminal at the front of a text that is not empty. A command no table
// knows throws std::runtime_error "latex function non supported".
TerminalSymbol readTerminalSymbol(std::string_view text);

} // namespace quillane
