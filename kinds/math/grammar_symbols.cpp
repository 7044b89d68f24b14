/*
 * Finds the terminal at the front of a text by trying the symbol table, the word lists, the tail
 * table and last a single character as written. The first source with a match decides, so their
 * order settles which form wins when one begins another. Only the symbol table looks for its
 * longest form; the word lists and the tail table take the first that fits, which makes the order
 * of their entries part of the logic. Nothing is kept between calls, and the returned length
 * counts bytes of the text.
 */
#include "kinds/math/grammar_symbols.h"

#include "kinds/math/grammar_text.h"

#include <array>
#include <stdexcept>

namespace quillane {

namespace {

// A row takes up to two commands and, always, its character written as it
// is; the character is the terminal's name and text.
struct SymbolRow {
    // A row with fewer than two commands leaves the rest as empty views, which the search passes
    // over.
    std::array<std::string_view, 2> commands;
    // UTF-8, so its size in bytes can be more than one.
    std::string_view character;
    // Copied into the result, where it decides whether a following "^" or "_" is set over and
    // under the symbol or beside it.
    bool stacks;
};

// Rows of different lengths may stand in any order, because the longest match wins; between equal
// lengths the earlier row does. No test asks where a command ends, so "\pix" is read as "π" and
// leaves "x". A command that begins one of the listed words must not be added here, as it would
// take the front of that word first.
constexpr SymbolRow kSymbols[] = {
    {{"\\#"}, "#", false},
    {{"\\$"}, "$", false},
    {{"\\%", "\\percent"}, "%", false},
    {{"\\&"}, "&", false},
    {{"\\prime"}, "'", false},
    {{"\\ast"}, "*", false},
    {{}, "+", true},
    {{"\\cdot"}, "·", false},
    {{}, "=", true},
    {{"\\_"}, "_", false},
    {{"\\{", "\\bset"}, "{", false},
    {{"\\vline"}, "|", false},
    {{"\\}", "\\eset"}, "}", false},
    {{"\\cent"}, "¢", false},
    {{"\\pounds"}, "£", false},
    {{"\\yen"}, "¥", false},
    {{"\\copyright"}, "©", false},
    {{"\\pm"}, "±", true},
    {{"\\times"}, "×", true},
    {{"\\div"}, "÷", true},
    {{"\\Gamma"}, "Γ", false},
    {{"\\Delta"}, "Δ", false},
    {{"\\Omega"}, "Ω", false},
    {{"\\alpha"}, "α", false},
    {{"\\beta"}, "β", false},
    {{"\\gamma"}, "γ", false},
    {{"\\delta"}, "δ", false},
    {{"\\varepsilon"}, "ε", false},
    {{"\\eta"}, "η", false},
    {{"\\theta"}, "θ", false},
    {{"\\lambda"}, "λ", false},
    {{"\\nu"}, "ν", false},
    {{"\\pi"}, "π", false},
    {{"\\rho"}, "ρ", false},
    {{"\\sigma"}, "σ", false},
    {{"\\tau"}, "τ", false},
    {{"\\varphi"}, "φ", false},
    {{"\\chi"}, "χ", false},
    {{"\\psi"}, "ψ", false},
    {{"\\omega"}, "ω", false},
    {{"\\phi"}, "ϕ", false},
    {{"\\ldots"}, "…", false},
    {{"\\textwon"}, "₩", false},
    {{"\\euro", "\\texteuro"}, "€", false},
    {{"\\mathbb{C}"}, "ℂ", false},
    {{"\\mathbb{N}"}, "ℕ", false},
    {{"\\mathbb{Q}"}, "ℚ", false},
    {{"\\mathbb{R}"}, "ℝ", false},
    {{"\\mathbb{Z}"}, "ℤ", false},
    {{"\\leftarrow"}, "←", true},
    {{"\\uparrow"}, "↑", true},
    {{"\\rightarrow"}, "→", true},
    {{"\\downarrow"}, "↓", true},
    {{"\\leftrightarrow"}, "↔", true},
    {{"\\updownarrow"}, "↕", true},
    {{"\\nwarrow"}, "↖", true},
    {{"\\nearrow"}, "↗", true},
    {{"\\searrow"}, "↘", true},
    {{"\\swarrow"}, "↙", true},
    {{"\\Leftarrow"}, "⇐", true},
    {{"\\Uparrow"}, "⇑", true},
    {{"\\Rightarrow"}, "⇒", true},
    {{"\\Downarrow"}, "⇓", true},
    {{"\\Leftrightarrow"}, "⇔", true},
    {{"\\Updownarrow"}, "⇕", true},
    {{"\\forall"}, "∀", true},
    {{"\\partial"}, "∂", false},
    {{"\\exists"}, "∃", true},
    {{"\\nexists"}, "∄", true},
    {{"\\emptyset", "\\varnothing"}, "∅", false},
    {{"\\nabla"}, "∇", false},
    {{"\\not\\in", "\\notin"}, "∉", true},
    {{"\\ni"}, "∋", true},
    {{"\\not\\ni", "\\notni"}, "∌", true},
    {{"\\prod"}, "∏", true},
    {{"\\sum"}, "∑", true},
    {{"\\circ"}, "∘", false},
    {{"\\propto"}, "∝", true},
    {{"\\infty"}, "∞", false},
    {{"\\angle"}, "∠", true},
    {{"\\parallel", "\\|"}, "∥", false},
    {{"\\wedge"}, "∧", true},
    {{"\\cap"}, "∩", true},
    {{"\\cup"}, "∪", true},
    {{"\\int"}, "∫", true},
    {{"\\oint"}, "∮", true},
    {{"\\simeq"}, "≃", true},
    {{"\\equiv"}, "≡", true},
    {{"\\not\\equiv", "\\nequiv"}, "≢", true},
    {{"\\leq", "\\le"}, "≤", true},
    {{"\\geq", "\\ge"}, "≥", true},
    {{"\\ll"}, "≪", true},
    {{"\\gg"}, "≫", true},
    {{"\\subseteq"}, "⊆", true},
    {{"\\not\\subseteq", "\\nsubseteq"}, "⊈", true},
    {{"\\supseteq"}, "⊇", true},
    {{"\\not\\supseteq", "\\nsupseteq"}, "⊉", true},
    {{"\\subset"}, "⊂", true},
    {{"\\supset"}, "⊃", true},
    {{"\\not\\subset", "\\nsubset"}, "⊄", true},
    {{"\\not\\supset", "\\nsupset"}, "⊅", true},
    {{"\\zeta"}, "ζ", false},
    {{"\\iota"}, "ι", false},
    {{"\\kappa"}, "κ", false},
    {{"\\xi"}, "ξ", false},
    {{"\\upsilon"}, "υ", false},
    {{"\\Theta"}, "Θ", false},
    {{"\\Lambda"}, "Λ", false},
    {{"\\Xi"}, "Ξ", false},
    {{"\\Pi"}, "Π", false},
    {{"\\Sigma"}, "Σ", false},
    {{"\\Upsilon"}, "Υ", false},
    {{"\\Phi"}, "Φ", false},
    {{"\\oplus"}, "⊕", true},
    {{"\\otimes"}, "⊗", true},
    {{"\\ominus"}, "⊖", true},
    {{"\\odot"}, "⊙", true},
    {{"\\hbar"}, "ℏ", false},
    {{"\\textperthousand"}, "‰", false},
    {{"\\vee"}, "∨", true},
    {{"\\bot", "\\perp"}, "⊥", false},
    {{"\\iint"}, "∬", true},
    {{"\\iiint"}, "∭", true},
    {{"\\oiint"}, "∯", true},
    {{"\\oiiint"}, "∰", true},
    {{"\\fallingdotseq"}, "≒", true},
    {{"\\langle"}, "⟨", false},
    {{"\\rangle"}, "⟩", false},
    {{"\\neg", "\\lnot"}, "¬", false},
    {{"\\Psi"}, "Ψ", false},
    {{"\\Im"}, "ℑ", false},
    {{"\\Re"}, "ℜ", false},
    {{"\\ell"}, "ℓ", false},
    {{"\\leftharpoonup"}, "↼", true},
    {{"\\rightharpoonup"}, "⇀", true},
    {{"\\leftharpoondown"}, "↽", true},
    {{"\\rightharpoondown"}, "⇁", true},
    {{"\\leftrightharpoons"}, "⇋", true},
    {{"\\rightleftharpoons"}, "⇌", true},
    {{"\\coprod"}, "∐", true},
    {{"\\nparallel"}, "∦", false},
    {{"\\nsimeq", "\\not\\simeq"}, "≄", false},
    {{"\\cong"}, "≅", false},
    {{}, "≆", false},
    {{"\\ncong"}, "≇", false},
    {{"\\approx"}, "≈", false},
    {{"\\not\\approx", "\\napprox"}, "≉", false},
    {{"\\approxeq"}, "≊", false},
    {{"\\nless"}, "≮", false},
    {{"\\ngtr"}, "≯", false},
    {{"\\nleq"}, "≰", false},
    {{"\\ngeq"}, "≱", false},
    {{"\\ltimes"}, "⋉", false},
    {{"\\rtimes"}, "⋊", false},
    {{"\\vdots"}, "⋮", false},
    {{"\\ddots"}, "⋱", false},
    {{"\\lceil"}, "⌈", false},
    {{"\\rceil"}, "⌉", false},
    {{"\\lfloor"}, "⌊", false},
    {{"\\rfloor"}, "⌋", false},
    {{"\\square"}, "□", false},
    {{"\\triangle", "\\bigtriangleup"}, "△", false},
    {{"\\llbracket"}, "⟦", false},
    {{"\\rrbracket"}, "⟧", false},
    {{}, "⦞", false},
    {{}, "⫻", false},
    {{"\\mathbb{D}"}, "𝔻", false},
    {{"\\iddots"}, "⋰", false},
    {{"\\mathcal{F}"}, "ℱ", false},
    {{"\\mathcal{L}"}, "ℒ", false},
    {{"\\mp"}, "∓", true},
    {{"\\therefore"}, "∴", true},
    {{"\\because"}, "∵", true},
    {{"\\leqq"}, "≦", true},
    {{"\\geqq"}, "≧", true},
    {{"\\frown"}, "⌒", true},
};

// Searched after the rows above and the word lists; each row lists every
// form it takes ("\backslash" takes no character of its own).
struct TailRow {
    // Matched from left to right and the first hit wins, so a longer form goes before one that
    // begins it: with "\ne" ahead of "\neq", the text "\neq" would leave a "q" behind.
    std::array<std::string_view, 3> forms;
    // Only the result; to be accepted in the text as well, it has to be repeated among the forms.
    std::string_view character;
    bool stacks;
};

// Some of these begin a listed word and so have to wait until the words have been tried. "\in" is
// the plain case: in the first table it would match the front of "\inf" and leave "f".
constexpr TailRow kTailSymbols[] = {
    {{"\\mu", "µ"}, "µ", false},         {{"\\in", "∈"}, "∈", true},  {{"\\sim", "∼"}, "∼", true},
    {{"\\neq", "\\ne", "≠"}, "≠", true}, {{"\\lt", "<"}, "<", false}, {{"\\gt", ">"}, ">", false},
    {{"\\backslash"}, "\\", false},
};

struct WordList {
    std::string_view words; // separated by single spaces; a longer word before a shorter one it begins with
    // With it "\sin" gives the terminal "sin", the same text that the bare word gives.
    bool dropsBackslash;
    // Belongs to the list and not to the word: "\lim" takes its scripts under and over, the bare
    // "lim" beside it.
    bool stacks;
};

// Tried from top to bottom, each list from left to right, and the first word that fits is taken.
// That is why "\limsup" stands before "\lim" and "\sinh" before "\sin"; a new word has to go
// before any shorter one that begins it.
constexpr WordList kWordLists[] = {
    {"\\inf \\sup \\liminf \\limsup \\lim \\max \\min \\argmin \\argmax \\arg", true, true},
    {"\\arcsin \\arccos \\arctan \\sinh \\cosh \\tanh \\sin \\cos \\tan \\coth \\cot \\det \\dim \\deg \\ln \\log "
     "\\card \\Im \\Re \\exp \\sec \\Pr \\csc \\lg \\ker \\gcd",
     true, false},
    {"inf sup liminf limsup lim max min argmin argmax arg arcsin arccos arctan sinh cosh tanh sin cos tan coth cot "
     "det dim deg ln log card Im Re exp sec Pr lg csc ker gcd GHz MHz kHz Hz kg hg dag dg cg mg hl dal dl cl ml dx "
     "dy dz dt ms µs µg µA µC µF µHz µJ µN µPa µS µT µV µWb µWh µW µbar µcd µeV µlm µlx µl µm ha km hm dam dm cm mm",
     false, false},
};

// The longest form of a row at the front: where one command begins
// another ("\le" and "\leqq"), the longer one wins.
bool longestRowAt(std::string_view text, const SymbolRow*& found, std::size_t& length)
{
    found = nullptr;
    length = 0;
    // The whole table is scanned, since a longer form may come later. For "\leqq" the row of "≤"
    // matches first with 4 bytes, its "\le" is then too short to count, and the row of "≦"
    // replaces it with 5.
    for (const SymbolRow& row : kSymbols) {
        for (std::string_view form : {row.commands[0], row.commands[1], row.character})
            if (!form.empty() && form.size() > length && text.starts_with(form)) {
                found = &row;
                length = form.size();
            }
    }
    return found != nullptr;
}

// The word at the front, spaces between its letters allowed; length is what
// it takes of the text.
bool wordAt(std::string_view text, std::string_view word, std::size_t& length)
{
    // The two counters part at each space: for the word "sin" in "s i n x", matched ends at 3 and
    // at ends at 5, so the spaces inside are taken and the one after the word is not.
    std::size_t at = 0, matched = 0;
    while (matched < word.size() && at < text.size()) {
        if (text[at] != ' ') {
            if (text[at] != word[matched])
                return false;
            ++matched;
        }
        ++at;
    }
    length = at;
    // False also when the text runs out first, as "si" does for "sin"; length has been written by
    // then, so it means something only on true.
    return matched == word.size();
}

} // namespace

// The text must hold at least one byte, because the last steps look at its front.
TerminalSymbol readTerminalSymbol(std::string_view text)
{
    const SymbolRow* row = nullptr;
    std::size_t length = 0;
    // Going first, this takes "\infty" whole before the word "\inf" can match its front, and gives
    // "\Im" its symbol although a word list holds it too.
    if (longestRowAt(text, row, length))
        return {length, std::string(row->character), row->stacks};

    for (const WordList& list : kWordLists) {
        std::string_view words = list.words;
        while (!words.empty()) {
            const std::size_t blank = words.find(' ');
            const std::string_view word = words.substr(0, blank);
            // The last word has no blank after it. Adding 1 to npos would wrap to 0 and hand the
            // same word back, so the loop would not end.
            words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
            // The length comes from the text and not from the word: "\s in" gives "sin" with
            // length 5.
            if (wordAt(text, word, length))
                return {length, std::string(list.dropsBackslash ? word.substr(1) : word), list.stacks};
        }
    }

    for (const TailRow& tail : kTailSymbols)
        for (std::string_view form : tail.forms)
            if (!form.empty() && text.starts_with(form))
                return {form.size(), std::string(tail.character), tail.stacks};

    // A backslash that reaches this point begins no known command. The terminal "\" itself comes
    // only from "\backslash".
    if (text.front() == '\\')
        throw std::runtime_error("latex function non supported");
    // One character and no more, so "12" becomes two terminals over two calls. The length is at
    // least 1 for a text that is not empty, which keeps the cast from seeing -1.
    length = static_cast<std::size_t>(utf8CharLength(text));
    return {length, std::string(text.substr(0, length)), false};
}

} // namespace quillane
