// The reader of the LaTeX-to-grammar compiler: one construct at a time from
// the front of the formula, each becoming symbols and rules of the grammar.
// The symbol returned stands for everything read so far to its left as well,
// so a formula becomes a left-leaning chain of horizontal pairs.
//
// Its pieces live beside it: the dispatch, joining and scripts
// (grammar_parser.cpp), the structural constructs (grammar_constructs.cpp),
// generic environments (grammar_environment.cpp), terminal symbols
// (grammar_symbols.*), and the columnar environments: their elements
// (columnar_environment.cpp), their grid (columnar_table.*) and its rules
// (columnar_grammar.*, long_division.cpp).
#pragma once

#include "kinds/math/columnar_options.h"
#include "kinds/math/grammar_calls.h"
#include "kinds/math/grammar_text.h"

#include <cstdint>
#include <string>

namespace quillane {

struct ColumnarTable;

class GrammarParser {
public:
    GrammarParser(GrammarCalls& calls, OpOption& options) : calls_(calls), options_(options) {}

    // Reads one construct (spaces and "$" before it skipped) and returns the
    // symbol for it joined to left; -1 for nothing. In scripts-only mode only
    // scripts and carries of left are read, and left comes back unchanged
    // when none follows. The stacking flag is 1 after a terminal of an
    // operator kind, whose scripts then go under and over it.
    int32_t parse(LatexText& text, int32_t left, bool scriptsOnly, uint8_t& stacking);

    // The constructs of the whole text chained left to right; -1 for none.
    int32_t parseChain(LatexText& text, uint8_t& stacking);

private:
    // X takes the scripts that follow it and joins left with a horizontal
    // pair when there is a left.
    int32_t join(LatexText& text, int32_t left, int32_t x, uint8_t& stacking);

    int32_t script(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t group(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t fence(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t fraction(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t squareRoot(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t accent(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t cancelMark(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t terminal(LatexText& text, int32_t left, uint8_t& stacking);

    int32_t environment(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t genericEnvironment(LatexText& text, const std::string& name, std::size_t headerLength, uint8_t& stacking);

    // Columnar elements; those that only set flags keep left as it is.
    int32_t columnarElement(LatexText& text, int32_t left, uint8_t& stacking);
    int32_t clineElement(LatexText& text, int32_t left);
    int32_t carries(LatexText& text, int32_t left);
    int32_t buildCarries(const std::string& carriesText);

    int32_t columnarEnvironment(LatexText& text, const std::string& name, const std::string& optionsText,
                                std::size_t headerLength, uint8_t& stacking);
    void readColumnarElements(LatexText& text, const std::string& name, ColumnarTable& table, uint8_t& stacking);

    GrammarCalls& calls_;
    OpOption& options_;
    int depth_ = 0;
};

// Whether the text starts with a construct of each kind (grammar_constructs.cpp).
bool startsLeftFence(const LatexText& text);
bool startsAccent(const LatexText& text);
bool startsCancelMark(const LatexText& text);

} // namespace quillane
