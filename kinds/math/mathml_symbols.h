// The symbols of the MathML writer: texts of escaped labels (character
// references for everything beyond printable ASCII) with the element that
// holds them and a comment naming the character.
#pragma once

#include <span>
#include <string_view>

namespace quillane {

struct MathMLSymbol {
    std::string_view text;     // escaped, as it stands in the element
    std::string_view comment;  // empty: none
};

// Tried in this order, each in its own order: operators ("mo"), texts
// ("mtext"), identifiers ("mi").
std::span<const MathMLSymbol> mathMLOperatorTable();
std::span<const MathMLSymbol> mathMLTextTable();
std::span<const MathMLSymbol> mathMLIdentifierTable();

} // namespace quillane
