// The columnar environments: their rows placed in a grid (alignment,
// shifts, decimal separators, operator signs, lines and carries), the rows'
// rules, and the long-division layouts; each checked by the grammar the
// substitute records. Where only the placement matters, the cells of the
// dump are compared ("text@columns,rows", see grammar_fixture.h).
#include "grammar_fixture.h"

using qztest::cellsOf;
using qztest::GrammarTest;

namespace {

class Columnar : public GrammarTest {
protected:
    std::string cells(const std::string& formula) { return cellsOf(dumpOf(formula)); }
};

TEST_F(Columnar, AnAdditionWithItsSignAndLine)
{
    EXPECT_EQ(dumpOf("\\begin{vopadd} 1 2 \\\\ 3 4 \\\\ \\hline 4 6 \\end{vopadd}"), R"~(terminal 0 "1" "1"
terminal 1 "2" "2"
terminal 2 "3" "3"
terminal 3 "4" "4"
terminal 4 "4" "4"
terminal 5 "6" "6"
terminal 6 "+" "+"
nonterminal 7 "cell"
rule 5097/14 7 0 1 1 0 0
nonterminal 8 "cell"
rule 5097/14 8 1 2 2 0 0
nonterminal 9 "columnar horizontal pair"
rule 5097/0 9 7 8
nonterminal 10 "cell"
rule 5097/14 10 6 0 0 1 1
nonterminal 11 "cell"
rule 5097/14 11 2 1 1 1 1
nonterminal 12 "cell"
rule 5097/14 12 3 2 2 1 1
nonterminal 13 "columnar horizontal pair"
rule 5097/0 13 11 12
nonterminal 14 "columnar horizontal pair carry"
rule 5097/0 14 10 13
nonterminal 15 "columnar vertical pair"
rule 5097/3 15 9 14
nonterminal 16 "cell"
rule 5097/14 16 4 1 1 2 2
nonterminal 17 "cell"
rule 5097/14 17 5 2 2 2 2
nonterminal 18 "columnar horizontal pair"
rule 5097/0 18 16 17
nonterminal 19 "cell"
terminal 20 "horizontal line" "-"
rule 5097/14 19 20 0 2 2 2
nonterminal 21 "columnar vertical pair"
rule 5097/3 21 19 18
nonterminal 22 "columnar vertical pair"
rule 5097/3 22 15 21
nonterminal 23 "columnar addition"
rule 5097/15 23 22 "columnar addition"
start 23
)~");
}

TEST_F(Columnar, RowsInLineAndInColumns)
{
    const std::pair<const char*, const char*> cases[] = {
        // Decimal points in one column; a row without one has it after its
        // last cell, and a separator shares the column of the cell before.
        {"\\begin{vopadd} 1 . 5 \\\\ 2 2 . 2 5 \\end{vopadd}", "1@2,0 .@2,0 5@3,0 +@0,1 2@1,1 2@2,1 .@2,1 2@3,1 5@4,1"},
        {"\\begin{vopadd} 1 2 \\\\ 3 , 4 \\end{vopadd}", "1@1,0 2@2,0 +@0,1 3@2,1 ,@2,1 4@3,1"},
        {"\\begin{vopadd} 1 \\decimalsep 5 \\\\ 2 2 \\decimalsep 2 5 \\end{vopadd}",
         "1@2,0 5@3,0 +@0,1 2@1,1 2@2,1 2@3,1 5@4,1"},
        // Last cells in one column.
        {"\\begin[hfactor=right]{vopadd} 1 . 5 \\\\ 2 2 . 2 5 \\end{vopadd}",
         "1@3,0 .@3,0 5@4,0 +@0,1 2@1,1 2@2,1 .@2,1 2@3,1 5@4,1"},
        // A shift moves its row and every later one a column right.
        {"\\begin{vopadd} 1 2 \\\\ \\shift 3 4 \\\\ 5 6 \\end{vopadd}", "1@1,0 2@2,0 3@2,1 4@3,1 +@0,2 5@2,2 6@3,2"},
        // The sign goes one column left of the leftmost operand, in the row
        // above the line (the last row without one), or in the first row.
        {"\\begin{vopsub} 9 \\\\ 1 3 \\end{vopsub}", "9@2,0 -@0,1 1@1,1 3@2,1"},
        {"\\begin[voperator=top]{vopsub} 9 \\\\ 3 \\\\ \\hline 6 \\end{vopsub}", "-@0,0 9@1,0 3@1,1 6@1,2 -@0-1,2"},
        {"\\begin[voperator=none]{vopadd} 1 \\\\ 2 \\end{vopadd}", "1@0,0 2@0,1"},
        // A multiplication's sign stands left of the factors above its line.
        {"\\begin{vopmul} 1 2 \\\\ 3 \\\\ \\hline 3 6 \\\\ 1 2 0 \\end{vopmul}",
         "1@1,0 2@2,0 ×@0,1 3@2,1 3@1,2 6@2,2 -@0-2,2 1@0,3 2@1,3 0@2,3"},
        // Partial lines take their own columns.
        {"\\begin{vopadd} 1 2 3 \\\\ 4 5 6 \\\\ \\cline{1-3} 5 7 9 \\end{vopadd}",
         "1@1,0 2@2,0 3@3,0 +@0,1 4@1,1 5@2,1 6@3,1 5@1,2 7@2,2 9@3,2 -@1-3,2"},
        // The first line decides the sign's row, here the row above it.
        {"\\begin{vopadd} 1 \\\\ \\cline{-1-2} 2 \\end{vopadd}", "+@0,0 1@1,0 2@1,1 -@0-1,1"},
    };
    for (const auto& [formula, placed] : cases)
        EXPECT_EQ(cells(formula), placed) << formula;
}

TEST_F(Columnar, Carries)
{
    // Alone, a carry joins the carries leading its row, the operands, or
    // the carries trailing it; each row's carry pairs say where carries sit.
    EXPECT_EQ(cells("\\begin{vopadd} \\c{1} 5 \\none\\c{2} 6 \\none\\c{3} \\\\ 1 1 \\end{vopadd}"),
              "^1@1,0 5@2,0 ^2@3,0 6@4,0 ^3@5,0 +@0,1 1@4,1 1@5,1");
    const std::string chains = dumpOf("\\begin{vopadd} \\c{1} 5 \\none\\c{2} 6 \\none\\c{3} \\\\ 1 1 \\end{vopadd}");
    EXPECT_NE(chains.find(R"~(nonterminal 8 "carry"
nonterminal 9 "cell"
rule 5097/13 8 0
rule 5097/14 9 8 1 1 0 0
nonterminal 10 "cell"
rule 5097/14 10 1 2 2 0 0
nonterminal 11 "carry"
nonterminal 12 "cell"
rule 5097/13 11 2
rule 5097/14 12 11 3 3 0 0
nonterminal 13 "columnar horizontal pair"
rule 5097/0 13 10 12
nonterminal 14 "cell"
rule 5097/14 14 3 4 4 0 0
nonterminal 15 "columnar horizontal pair"
rule 5097/0 15 13 14
nonterminal 16 "carry"
nonterminal 17 "cell"
rule 5097/13 16 4
rule 5097/14 17 16 5 5 0 0
nonterminal 18 "columnar horizontal pair carry"
rule 5097/1 18 15 17 0 0 0 1
nonterminal 19 "columnar horizontal pair carry"
rule 5097/1 19 9 18 0 1 0 0
)~"),
              std::string::npos)
        << chains;

    // Each environment's own location; a digit takes the carries after it.
    const std::pair<const char*, const char*> defaults[] = {
        {"\\begin{vopsub} 5 \\c{1} \\\\ \\c{2} 3 \\end{vopsub}", "[presubscript]@2,0 -@0,1 _2@1,1 3@2,1"},
        {"\\begin{vopmul} 5 \\c{1} \\\\ 3 \\end{vopmul}", "[overscript]@1,0 ×@0,1 3@1,1"},
        {"\\begin[carrylocation=se]{vopadd} 5 \\c{1} \\\\ 3 \\end{vopadd}", "[subscript]@1,0 +@0,1 3@1,1"},
        {"\\begin{vopdiv} 4 \\\\ 8 \\c{1} \\\\ 2 \\end{vopdiv}", "4@2,0 [presubscript]@2,1 2@0,1 )@1,1 -@1-2,1"},
    };
    for (const auto& [formula, placed] : defaults)
        EXPECT_EQ(cells(formula), placed) << formula;

    // The location names the script the carries make of what stands before.
    const struct {
        const char* location;
        const char* script;
        const char* rule;
    } places[] = {
        {"n", "overscript", "5097/10"},   {"ne", "superscript", "5097/6"},   {"se", "subscript", "5097/5"},
        {"s", "underscript", "5097/9"},   {"sw", "presubscript", "5097/7"},  {"nw", "presuperscript", "5097/8"},
    };
    for (const auto& p : places)
        EXPECT_EQ(dumpOf(std::string("x \\c[") + p.location + "]{1}"),
                  std::string("terminal 0 \"x\" \"x\"\nterminal 1 \"1\" \"1\"\nnonterminal 2 \"") + p.script +
                      "\"\nrule " + p.rule + " 2 0 1\nstart 2\n")
            << p.location;
    // Several carries stack top to bottom.
    EXPECT_EQ(dumpOf("x\\c[n]{1,2}"), R"~(terminal 0 "x" "x"
terminal 1 "1" "1"
terminal 2 "2" "2"
nonterminal 3 "vertical pair"
rule 5097/4 3 1 2
nonterminal 4 "overscript"
rule 5097/10 4 0 3
start 4
)~");

    const std::pair<const char*, const char*> refused[] = {
        {"x\\c[none]{1}", "error: invalid carry option"},
        {"x\\c{1}", "error: invalid carry option"}, // outside an environment no location is set
        {"x\\c[]{1}", "error: invalid carries option"},
        {"x\\c[n]x", "error: invalid carries"},
        {"x\\c{ }", "error: invalid carries"},
        {"x\\c x", "error: invalid carries arguments"},
        {"x\\c   ", "error: invalid carries arguments"},
        {"x\\c[n]{,}", "error: failed to add vertical pair rule"},
    };
    for (const auto& [formula, failure] : refused)
        EXPECT_EQ(dumpOf(formula), failure) << formula;
}

TEST_F(Columnar, LongDivisionLayouts)
{
    const std::string english = R"~(terminal 0 "4" "4"
terminal 1 "8" "8"
terminal 2 "2" "2"
nonterminal 3 "cell"
rule 5097/14 3 0 2 2 0 0
nonterminal 4 "cell"
rule 5097/14 4 1 2 2 1 1
nonterminal 5 "cell"
rule 5097/14 5 2 0 0 1 1
nonterminal 6 "cell"
terminal 7 "right parenthesis" ")"
rule 5097/14 6 7 1 1 1 1
nonterminal 8 "cell"
terminal 9 "horizontal line" "-"
rule 5097/14 8 9 1 2 1 1
nonterminal 10 "columnar horizontal pair"
rule 5097/0 10 5 6
nonterminal 11 "columnar vertical pair"
rule 5097/3 11 8 4
nonterminal 12 "columnar vertical pair"
rule 5097/3 12 3 11
nonterminal 13 "columnar division horizontal pair"
rule 5097/2 13 10 12 8 0
nonterminal 14 "columnar division english"
rule 5097/15 14 13 "columnar division english"
start 14
)~";
    // Without working rows the dividend stays in the division.
    const std::string french = R"~(terminal 0 "4" "4"
terminal 1 "8" "8"
terminal 2 "2" "2"
nonterminal 3 "cell"
rule 5097/14 3 0 1 1 1 1
nonterminal 4 "cell"
rule 5097/14 4 1 0 0 0 0
nonterminal 5 "cell"
rule 5097/14 5 2 1 1 0 0
nonterminal 6 "cell"
terminal 7 "vertical line" "|"
rule 5097/14 6 7 1 1 0 3
nonterminal 8 "cell"
terminal 9 "horizontal line" "-"
rule 5097/14 8 9 1 1 1 1
nonterminal 10 "columnar vertical pair"
rule 5097/3 10 5 8
nonterminal 11 "columnar vertical pair"
rule 5097/3 11 10 3
nonterminal 12 "columnar horizontal pair division rule"
rule 5097/2 12 6 11 16 0
nonterminal 13 "columnar horizontal pair division rule"
rule 5097/2 13 4 12 16 1
nonterminal 14 "columnar division french"
rule 5097/15 14 13 "columnar division french"
start 14
)~";
    // divisor, "/", dividend, "\", quotient on one row
    const std::string dutch = R"~(terminal 0 "4" "4"
terminal 1 "8" "8"
terminal 2 "2" "2"
nonterminal 3 "cell"
rule 5097/14 3 0 4 4 0 0
nonterminal 4 "cell"
rule 5097/14 4 1 2 2 0 0
nonterminal 5 "cell"
rule 5097/14 5 2 0 0 0 0
nonterminal 6 "cell"
terminal 7 "solidus" "/"
rule 5097/14 6 7 1 2 0 0
nonterminal 8 "cell"
terminal 9 "reverse solidus" "\\"
rule 5097/14 8 9 3 3 0 0
nonterminal 10 "columnar horizontal pair"
rule 5097/0 10 5 6
nonterminal 11 "columnar horizontal pair"
rule 5097/0 11 10 4
nonterminal 12 "columnar horizontal pair"
rule 5097/0 12 11 8
nonterminal 13 "columnar horizontal pair"
rule 5097/0 13 12 3
nonterminal 14 "columnar division dutch"
rule 5097/15 14 13 "columnar division dutch"
start 14
)~";
    std::string indian = dutch;
    for (const auto& [from, to] : std::initializer_list<std::pair<std::string, std::string>>{
             {"\"solidus\" \"/\"\nrule 5097/14 6 7 1 2", "\"right parenthesis\" \")\"\nrule 5097/14 6 7 1 1"},
             {"\"reverse solidus\" \"\\\\\"", "\"left parenthesis\" \"(\""},
             {"dutch", "indian"},
             {"dutch", "indian"}})
        indian.replace(indian.find(from), from.size(), to);
    // dividend, ":", divisor, "=", quotient
    const std::string german = R"~(terminal 0 "4" "4"
terminal 1 "8" "8"
terminal 2 "2" "2"
nonterminal 3 "cell"
rule 5097/14 3 0 4 4 0 0
nonterminal 4 "cell"
rule 5097/14 4 1 0 0 0 0
nonterminal 5 "cell"
rule 5097/14 5 2 2 2 0 0
nonterminal 6 "cell"
terminal 7 "colon" ":"
rule 5097/14 6 7 1 1 0 0
nonterminal 8 "cell"
terminal 9 "equal sign" "="
rule 5097/14 8 9 3 3 0 0
nonterminal 10 "columnar horizontal pair"
rule 5097/0 10 4 6
nonterminal 11 "columnar horizontal pair"
rule 5097/0 11 10 5
nonterminal 12 "columnar horizontal pair"
rule 5097/0 12 11 8
nonterminal 13 "columnar horizontal pair"
rule 5097/0 13 12 3
nonterminal 14 "columnar division german"
rule 5097/15 14 13 "columnar division german"
start 14
)~";
    const std::pair<const char*, std::string> layouts[] = {
        {nullptr, english},
        {"longdiv=lt", english},
        {"longdiv=srr", french},
        {"longdiv=stackedrightright", french},
        {"longdiv=l/\\r", dutch},
        {"longdiv=l)(r", indian},
        {"longdiv=:rr", german},
    };
    for (const auto& [options, dump] : layouts) {
        const std::string header = options ? "\\begin[" + std::string(options) + "]{vopdiv}" : "\\begin{vopdiv}";
        EXPECT_EQ(dumpOf(header + " 4 \\\\ 8 \\\\ 2 \\end{vopdiv}"), dump) << header;
    }

    for (const char* layout : {"mrr", "mediumrightright", "ssrr", "rt", "sll"})
        EXPECT_EQ(dumpOf("\\begin[longdiv=" + std::string(layout) + "]{vopdiv} 4 \\\\ 8 \\\\ 2 \\end{vopdiv}"),
                  "error: long div option not yet supported")
            << layout;
}

TEST_F(Columnar, LongDivisionsWithWorkingRows)
{
    // 36 / 3 = 12: each working line spans the working rows above it.
    const std::string working = " 1 2 \\\\ 3 6 \\\\ 3 \\\\ 3 \\\\ \\hline 0 6 \\\\ 6 \\\\ \\hline 0 \\end{vopdiv}";
    const std::string english = dumpOf("\\begin{vopdiv}" + working);
    EXPECT_EQ(cellsOf(english), "1@2,0 2@3,0 3@2,1 6@3,1 3@0,1 3@3,2 0@2,3 6@3,3 -@3,3 6@3,4 0@3,5 -@2-3,5 )@1,1 -@1-3,1");
    // The working rows stack under the quotient and the dividend.
    EXPECT_NE(english.find("nonterminal 38 \"columnar vertical pair\"\nrule 5097/3 38 12 37\n"
                           "nonterminal 39 \"columnar vertical pair\"\nrule 5097/3 39 38 31\n"
                           "nonterminal 40 \"columnar division horizontal pair\"\nrule 5097/2 40 36 39 8 0\n"),
              std::string::npos)
        << english;

    const std::string french = dumpOf("\\begin[longdiv=srr]{vopdiv}" + working);
    EXPECT_EQ(cellsOf(french), "1@2,1 2@3,1 3@0,0 6@1,0 3@2,0 3@1,1 0@0,2 6@1,2 -@1,2 6@1,3 0@1,4 -@0-1,4 |@2,0-7 -@2-3,1");
    EXPECT_NE(french.find("rule 5097/2 39 40 38 16 1\n"), std::string::npos) << french;

    // With signs: a "-" left of each subtracted row.
    EXPECT_EQ(cells("\\begin[voperator=bottom]{vopdiv}" + working),
              "1@2,0 2@3,0 3@3,1 6@4,1 3@0,1 -@2,2 3@4,2 0@3,3 6@4,3 -@2-4,3 -@2,4 6@4,4 0@4,5 -@2-4,5 )@1,1 -@1-4,1");
    EXPECT_EQ(cells("\\begin[voperator=top]{vopdiv}" + working),
              "1@2,0 2@3,0 3@3,1 6@4,1 3@0,1 -@2,2 3@4,2 -@2,3 0@3,3 6@4,3 -@2-4,3 6@4,4 0@4,5 -@2-4,5 )@1,1 -@1-4,1");
}

TEST_F(Columnar, WhatEndsAColumnarEnvironment)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\\begin[hfactor=left]{vopadd} 1 \\end{vopadd}", "error: failed to set opOption"},
        {"\\begin[voperator=center]{vopadd} 1 \\\\ 2 \\end{vopadd}", "error: not yet supported option"},
        {"\\begin{vopadd} 1 \\\\ 2", "error: environment not closed"},
        {"\\begin{vopadd} 1 \\end{matrix}", "error: latex function non supported"},
        {"\\begin{vopadd} 1 \\end x", "error: failed to read environment rule"},
        {"\\begin{vopadd} 1 \\cline{3-1} \\end{vopadd}", "error: invalid cline arguments"},
        {"\\begin{vopadd} 1 \\cline{101-102} \\end{vopadd}", "error: invalid cline arguments"},
        {"\\begin{vopadd} 1 \\cline{1-101} \\end{vopadd}", "error: invalid cline arguments"},
        {"\\begin{vopadd} 1 \\cline{99999999999999999999-1} \\end{vopadd}", "error: invalid cline arguments"},
        {"\\begin{vopadd} 1 \\cline{123} \\end{vopadd}", "error: failed to retrieve cline arguments"},
        {"\\begin{vopadd} 1 \\cline{12-} \\end{vopadd}", "error: failed to retrieve cline arguments"},
        {"\\begin{vopadd} 1 \\cline{1-} \\end{vopadd}", "error: failed to retrieve cline arguments"},
        {"\\begin{vopadd} 1 \\cline 1-2 \\end{vopadd}", "error: failed to retrieve cline arguments"},
        {"\\begin{vopadd} 1 \\cline}{1-2} \\end{vopadd}", "error: failed to retrieve cline arguments"},
        // No row above the line to stand left of.
        {"\\begin{vopmul} \\hline 1 \\end{vopmul}", "error: failed to add operator sign"},
        // A division's signs need working rows.
        {"\\begin[voperator=top]{vopdiv} 1 \\\\ 2 \\\\ 3 \\end{vopdiv}", "error: failed to set columnar index"},
        // Places outside the rows: a sign for a row without cells, a line
        // that takes its columns from one, a line with no row to measure.
        {"\\begin[voperator=top]{vopadd} \\\\ 1 \\end{vopadd}", "out of range"},
        {"\\begin[voperator=none]{vopadd} 1 \\\\ \\hline 2 \\\\ \\end{vopadd}", "out of range"},
        {"\\begin{vopdiv} \\hline 1 \\\\ 2 \\\\ 3 \\end{vopdiv}", "out of range"},
        {"\\begin[longdiv=srr]{vopdiv} 1 \\\\ 2 \\\\ 3 \\\\ \\end{vopdiv}", "out of range"},
        // A row without operands cannot be stacked.
        {"\\begin[voperator=none]{vopadd} 1 \\\\ 2 \\\\ \\end{vopadd}",
         "error: failed to add columnar vertical pair rule"},
    };
    for (const auto& [formula, failure] : cases)
        EXPECT_EQ(dumpOf(formula), failure) << formula;
}

} // namespace
