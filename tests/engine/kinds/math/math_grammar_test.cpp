// The grammar (5002) as the LaTeX-to-grammar compiler builds it through 5102
// and 5097: symbols numbered in creation order, rules refused unless their
// symbols exist, every call recorded in the debug dump; and the parse tree a
// recognizer derives from a grammar attached to it, for the constructs the
// compiler makes.
#include "math_fixture.h"

#include <functional>

using qztest::MathTest;

namespace {

// Holds one grammar per test and wraps the engine calls so that rules can be written as nested
// expressions. Each helper that makes a symbol returns its id, and ids follow the order of
// creation, so the order of helper calls decides the numbers seen in the dump. A test may swap the
// grammar for a new one, since the helpers read the member at the time of the call.
class MathGrammarTest : public MathTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the table lookups and CreateObject below use
        // the engine it provides.
        MathTest::SetUp();
        g = &table<qzMathGrammarTable>(QZ_IF_MATH_GRAMMAR);
        c = &table<qzMathColumnarGrammarTable>(QZ_IF_MATH_COLUMNAR_GRAMMAR);
        grammar = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
    }
    void TearDown() override
    {
        // The grammar goes before the base tear-down, while the engine is still up. The check
        // covers a set-up in which no grammar was made.
        if (grammar)
            release(grammar);
        MathTest::TearDown();
    }

    // Makes a terminal from a name and the text it stands for, and returns its id, or -1 when the
    // engine refuses. It checks nothing itself, so that tests of refused calls can use it too.
    int32_t T(const std::string& name, const std::string& text) const
    {
        const qzText n = qztest::engineText(name), t = qztest::engineText(text);
        return g->createTerminal(engine, grammar, nullptr, &n, &t);
    }
    // Name and text are the same here. The expected trees print such a terminal as plain "x",
    // whereas T("colon", ":") prints as t(":" sel=0 name="colon").
    int32_t T(const std::string& character) const { return T(character, character); }
    // Makes a symbol with no rule yet; it derives nothing until a rule call names it as left-hand
    // side. Calling it twice with one name gives two symbols, which cell() relies on when it makes
    // many called "cell".
    int32_t N(const char* name) const
    {
        const qzText n = qztest::zeroTerminated(name);
        return g->createNonTerminal(engine, grammar, nullptr, &n);
    }
    // A cell rule as the compiler adds it: columns before rows.
    int32_t cell(int32_t symbol, int32_t firstColumn, int32_t lastColumn, int32_t row) const
    {
        // The single row is passed twice, as first and last row. The tree prints rows before
        // columns, so cell(b, 1, 1, 0) appears as cell[0 0 1 1].
        const int32_t placed = N("cell");
        EXPECT_EQ(c->cell(engine, grammar, placed, symbol, firstColumn, lastColumn, row, row), 1);
        return placed;
    }
    // A new non-terminal defined by a rule of two symbols.
    int32_t join(const char* name, qzBool (*rule)(qzEngine, qzObject, int32_t, int32_t, int32_t), int32_t a,
                 int32_t b) const
    {
        // The operands already have ids when this symbol is made, so the left-hand side gets the
        // higher number. Returning it lets pairs and stacks nest.
        const int32_t lhs = N(name);
        EXPECT_EQ(rule(engine, grammar, lhs, a, b), 1) << name;
        return lhs;
    }
    // Both variants make the same kind of two-symbol rule but through different tables and under
    // different symbol names. The columnar one is for joining cells of column arithmetic.
    int32_t pair(int32_t left, int32_t right, bool columnar = false) const
    {
        return columnar ? join("columnar horizontal pair", c->horizontalPair, left, right)
                        : join("horizontal pair", g->horizontalPair, left, right);
    }
    int32_t stack(int32_t top, int32_t bottom, bool columnar = false) const
    {
        return columnar ? join("columnar vertical pair", c->verticalPair, top, bottom)
                        : join("vertical pair", g->verticalPair, top, bottom);
    }
    // Wraps a symbol in a rule that carries a name, and the name decides the node. "table" and the
    // columnar names gather the cells below into a grid, "vertical list" flattens nested stacks
    // into one list, and a name like "align" gives a plain node with one child.
    int32_t named(int32_t symbol, const char* name) const
    {
        const int32_t lhs = N(name);
        EXPECT_EQ(c->namedIdentity(engine, grammar, lhs, symbol, name), 1);
        return lhs;
    }
    void start(int32_t symbol) const { EXPECT_EQ(g->setStart(engine, grammar, symbol), 1); }

    // Asks for the dump twice: the call with a null buffer only reports the length, the second
    // fills a string of exactly that size. The grammar must not change between the two calls, or
    // the size would no longer fit.
    std::string dump() const
    {
        qzTextBuffer measure{nullptr, 0};
        EXPECT_EQ(debug->grammarDump(engine, grammar, &measure), 1);
        std::string out(measure.length, '\0');
        qzTextBuffer fill{out.data(), out.size()};
        EXPECT_EQ(debug->grammarDump(engine, grammar, &fill), 1);
        return out;
    }

    // The tree a recognizer with only this grammar attached finds on an
    // empty document.
    std::string derived()
    {
        // The recognizer keeps what is attached to it, so a test that derives from several
        // grammars has to call endField() between them. Otherwise the earlier grammar would still
        // be attached.
        EXPECT_EQ(attachments->attach(engine, recognizer(), grammar), 1);
        document();
        // A failure is returned as text, so one string comparison covers both outcomes, and a tree
        // found where an error was expected also shows up as a mismatch.
        if (!run())
            return "failed: " + std::string(qztest::errorName(error()));
        return treeText();
    }

    const qzMathGrammarTable* g = nullptr;
    const qzMathColumnarGrammarTable* c = nullptr;
    qzObject grammar = nullptr;
};

TEST_F(MathGrammarTest, EveryCallIsRecordedInOrder)
{
    // \frac{1}{2} after x, then the columnar rules with their values.
    EXPECT_EQ(T("x"), 0);
    // The pair is made before the fraction it will hold. Terminals and non-terminals share one
    // numbering, and a rule takes no number of its own.
    EXPECT_EQ(N("horizontal pair"), 1);
    EXPECT_EQ(N("fraction"), 2);
    EXPECT_EQ(T("1"), 3);
    EXPECT_EQ(T("2"), 4);
    // A rule is dumped as the table's number, a slash, the number of the call, then the arguments
    // in order: this one becomes "rule 5102/5 2 3 4", left-hand side first.
    EXPECT_EQ(g->fraction(engine, grammar, 2, 3, 4), 1);
    EXPECT_EQ(g->horizontalPair(engine, grammar, 1, 0, 2), 1);
    EXPECT_EQ(T("reverse solidus", "\\"), 5);
    EXPECT_EQ(T("quote \" tab \t", "é"), 6);
    // The four values after the symbols are recorded as given, so the line ends in "0 1 1 0".
    EXPECT_EQ(c->horizontalPairCarry(engine, grammar, 1, 0, 5, 0, 1, 1, 0), 1);
    EXPECT_EQ(c->horizontalPairDivision(engine, grammar, 2, 5, 6, 8, 0), 1);
    EXPECT_EQ(c->cell(engine, grammar, 2, 5, 0, 1, 2, 3), 1);
    EXPECT_EQ(c->namedIdentity(engine, grammar, 1, 2, "columnar division english"), 1);
    EXPECT_EQ(c->carryUp(engine, grammar, 2, 3), 1);
    start(1);
    EXPECT_EQ(dump(), "terminal 0 \"x\" \"x\"\n"
                      "nonterminal 1 \"horizontal pair\"\n"
                      "nonterminal 2 \"fraction\"\n"
                      "terminal 3 \"1\" \"1\"\n"
                      "terminal 4 \"2\" \"2\"\n"
                      "rule 5102/5 2 3 4\n"
                      "rule 5102/3 1 0 2\n"
                      "terminal 5 \"reverse solidus\" \"\\\\\"\n"
                      "terminal 6 \"quote \\\" tab \\u0009\" \"é\"\n"
                      "rule 5097/1 1 0 5 0 1 1 0\n"
                      "rule 5097/2 2 5 6 8 0\n"
                      "rule 5097/14 2 5 0 1 2 3\n"
                      "rule 5097/15 1 2 \"columnar division english\"\n"
                      "rule 5097/13 2 3\n"
                      "start 1\n");
    // Five terminals and two non-terminals make seven; the six rules and the start line do not
    // count.
    EXPECT_EQ(debug->grammarSymbolCount(engine, grammar), 7);

    // Eight bytes cannot hold this dump. The call has to fail with an error instead of returning a
    // shortened dump.
    char small[8];
    qzTextBuffer tooSmall{small, sizeof small};
    EXPECT_EQ(debug->grammarDump(engine, grammar, &tooSmall), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    // The count answers -1 for an object that is no grammar, because 0 is a proper count for an
    // empty one.
    EXPECT_EQ(debug->grammarSymbolCount(engine, document()), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
}

TEST_F(MathGrammarTest, RefusedCallsChangeNothing)
{
    // With a terminal 0 and a non-terminal 1, the valid ids are 0 and 1, and only 1 may stand on
    // the left of a rule. The cases below each break one such condition.
    EXPECT_EQ(T("x"), 0);
    EXPECT_EQ(N("superscript"), 1);
    const std::string before = dump();
    // Each string is one byte beyond its limit: 1023 for a terminal's name, 255 for its text and
    // 255 for the name of a non-terminal or named identity.
    const std::string longName(1024, 'n'), longText(256, 't'), longRuleName(256, 'r');
    const qzText longRule = qztest::engineText(longRuleName);
    // The byte C3 opens a two-byte UTF-8 sequence, and nothing follows it.
    const qzText badUtf8 = qztest::engineText("\xC3");
    // Each entry makes its call when the loop below runs it and returns true if it was refused.
    // Rule calls report refusal as 0, symbol calls as -1, since 0 is the id of the first symbol.
    const std::pair<const char*, std::function<bool()>> refused[] = {
        {"a script of nothing: ^2 first", [&] { return g->superscript(engine, grammar, 1, -1, 0) == 0; }},
        {"an unknown symbol", [&] { return g->superscript(engine, grammar, 1, 0, 2) == 0; }},
        {"a terminal as lhs", [&] { return g->sqrt(engine, grammar, 0, 0) == 0; }},
        {"lhs -1", [&] { return c->overlap(engine, grammar, -1, 0, 0) == 0; }},
        {"a carry of nothing", [&] { return c->carryDown(engine, grammar, 1, 7) == 0; }},
        {"a cell of nothing", [&] { return c->cell(engine, grammar, 1, -1, 0, 0, 0, 0) == 0; }},
        {"a named identity without a name", [&] { return c->namedIdentity(engine, grammar, 1, 0, nullptr) == 0; }},
        {"a named identity's name beyond 255 bytes",
         [&] { return c->namedIdentity(engine, grammar, 1, 0, longRuleName.c_str()) == 0; }},
        {"start -1", [&] { return g->setStart(engine, grammar, -1) == 0; }},
        {"start beyond the symbols", [&] { return g->setStart(engine, grammar, 2) == 0; }},
        {"a symbol name beyond 1023 bytes", [&] { return T(longName, "x") == -1; }},
        {"a terminal text beyond 255 bytes", [&] { return T("x", longText) == -1; }},
        {"a non-terminal name beyond 255 bytes",
         [&] { return g->createNonTerminal(engine, grammar, nullptr, &longRule) == -1; }},
        {"a name that is no UTF-8", [&] { return g->createNonTerminal(engine, grammar, nullptr, &badUtf8) == -1; }},
        {"no name", [&] { return g->createNonTerminal(engine, grammar, nullptr, nullptr) == -1; }},
    };
    for (const auto& [what, failed] : refused) {
        EXPECT_TRUE(failed()) << what;
        // The error is read straight after each call, so that every refusal has to set it.
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT) << what;
    }
    // Comparing the whole dump shows that no refused call left a symbol, a rule or a start behind.
    EXPECT_EQ(dump(), before);
    // Both strings are exactly at their limits and must be accepted. The id is 2, so the refused
    // calls used up no numbers.
    EXPECT_EQ(T(std::string(1023, 'n'), std::string(255, 't')), 2) << "ids go on where they stopped";
    // A wrong object is reported as such, not as an invalid argument, even though the ids passed
    // would also be wrong for it.
    EXPECT_EQ(g->fraction(engine, document(), 1, 0, 0), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
}

TEST_F(MathGrammarTest, AGrammarStopsGrowingAtItsLimit)
{
    // Names whose every byte the dump writes as \u0001: some 6,400 bytes a
    // line, of which 16 MiB hold about 2,600.
    const std::string name(1023, '\x01');
    int32_t made = 0;
    // The same name is used each time, because repeated names still make new symbols. Only the
    // engine's refusal ends the loop, so a grammar without a limit would never leave it.
    while (T(name, "x") != -1)
        ++made;
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
    // A range is tested instead of an exact number, so that small changes to the dump's line
    // format do not break the test.
    EXPECT_GT(made, 2400);
    EXPECT_LT(made, 2800);
    // The count equals the accepted calls, so the call that hit the limit added nothing.
    EXPECT_EQ(debug->grammarSymbolCount(engine, grammar), made);
}

TEST_F(MathGrammarTest, TheDerivationOfEachConstruct)
{
    // Each case builds a grammar, derives from it and compares the printed tree. The build
    // functions only run in the loop below, after a new grammar is in place. Where symbols are
    // made inside the arguments of one call, C++ leaves their order open, so their ids may differ;
    // the expected trees do not depend on ids.
    const struct {
        const char* what;
        std::function<void()> build;
        const char* tree;
    } cases[] = {
        {"x alone", [&] { start(T("x")); }, R"(nt("x"))"},
        {"xy: the pair is made before its terminal",
         [&] {
             // The declarators run from left to right, so x is 0, the pair 1 and y 2. The rule can
             // be added once all three exist, even though its second operand is newer than the
             // pair.
             const int32_t x = T("x"), h = N("horizontal pair"), y = T("y");
             g->horizontalPair(engine, grammar, h, x, y);
             start(h);
         },
         R"(nt(horizontal pair("x" "y")))"},
        {"a fraction gets its bar",
         [&] {
             const int32_t f = N("fraction"), one = T("1"), two = T("2");
             // The rule names only numerator and denominator. The derivation adds the bar itself,
             // as a first child that no grammar symbol stands for.
             g->fraction(engine, grammar, f, one, two);
             start(f);
         },
         R"(nt(fraction(t("-" sel=0 name="horizontal line") "1" "2")))"},
        {"a root with an index",
         [&] {
             const int32_t r = N("sqrt"), p = N("presuperscript"), three = T("3"), x = T("x");
             g->sqrt(engine, grammar, r, x);
             // The index wraps the finished root: the presuperscript takes the root as its base
             // and 3 as its script. The root sign is added by the derivation, as the bar is for a
             // fraction.
             g->presuperscript(engine, grammar, p, r, three);
             start(p);
         },
         R"(nt(presuperscript(sqrt("√" "x") "3")))"},
        {"a root of nothing but its sign",
         [&] {
             const int32_t r = N("sqrt"), sign = T("√");
             // Here the grammar supplies the sign itself and there is no radicand, which the tree
             // prints as an underscore.
             g->radicalSign(engine, grammar, r, sign);
             start(r);
         },
         R"(nt(sqrt("√" _)))"},
        {"a fence of any two delimiters",
         [&] {
             const int32_t x = T("x"), f = N("fence"), l = T("("), r = T("]");
             // The content comes before the delimiters, both in the call and in the tree. The two
             // delimiters need not match.
             g->fence(engine, grammar, f, x, l, r);
             start(f);
         },
         R"(nt(fence("x" "(" "]")))"},
        {"a fence left open",
         [&] {
             const int32_t x = T("x"), f = N("left fence"), l = T("⟨");
             g->leftDelimited(engine, grammar, f, x, l);
             start(f);
         },
         R"(nt(left fence("x" "⟨")))"},
        {"x_3^2 and a sum's limits",
         [&] {
             const int32_t x = T("x"), s = N("subsuperscript"), three = T("3"), two = T("2");
             // The lower script is passed before the upper one, so 3 is the subscript and 2 the
             // superscript; the sum likewise takes i below and n above.
             g->subSuperscript(engine, grammar, s, x, three, two);
             const int32_t sum = T("∑"), u = N("underoverscript"), i = T("i"), n = T("n");
             g->underOverscript(engine, grammar, u, sum, i, n);
             start(pair(s, u));
         },
         R"(nt(horizontal pair(subsuperscript("x" "3" "2") underoverscript("∑" "i" "n"))))"},
        {"an accent and a cancel mark",
         [&] {
             const int32_t o = N("overscript"), x = T("x"), arrow = T("→");
             g->overscript(engine, grammar, o, x, arrow);
             const int32_t k = N("cancelscript"), y = T("y"), slash = T("/");
             // The tree names the node after the rule, not after the symbol, so "cancelscript"
             // comes out as overlap.
             c->overlap(engine, grammar, k, y, slash);
             start(pair(o, k));
         },
         R"(nt(horizontal pair(overscript("x" "→") overlap("y" "/"))))"},
        {"a matrix: cells in reading order whatever the order made",
         [&] {
             // The second row is made first, so its ids are lower. The grid sorts its cells by row
             // and then by column, and takes its 2x2 size from the highest indices used.
             const int32_t c1 = cell(T("c"), 0, 0, 1), d = cell(T("d"), 1, 1, 1);
             const int32_t a = cell(T("a"), 0, 0, 0), b = cell(T("b"), 1, 1, 0);
             start(named(stack(pair(a, b), pair(c1, d)), "table"));
         },
         R"(nt(table{2x2}(cell[0 0 0 0]("a") cell[0 0 1 1]("b") cell[1 1 0 0]("c") cell[1 1 1 1]("d"))))"},
        {"cases",
         [&] {
             const int32_t a = cell(T("a"), 0, 0, 0), b = cell(T("b"), 1, 1, 0), c2 = cell(T("c"), 0, 0, 1);
             // The table is the content of a fence with only a left delimiter, so the symbol
             // called "system" prints as left fence. The second row has one cell; the grid is
             // still 2x2 and the gap is not filled.
             const int32_t s = N("system"), t = named(stack(pair(a, b), c2), "table"), brace = T("{");
             g->leftDelimited(engine, grammar, s, t, brace);
             start(s);
         },
         R"(nt(left fence(table{2x2}(cell[0 0 0 0]("a") cell[0 0 1 1]("b") cell[1 1 0 0]("c")) "{")))"},
        {"an aligned list of rows",
         [&] { start(named(stack(stack(T("a"), pair(T("b"), T("c"))), T("d")), "vertical list")); },
         R"(nt(vertical list("a" horizontal pair("b" "c") "d")))"},
        {"a table without cells", [&] { start(named(stack(T("a"), T("b")), "table")); }, R"(nt(table{0x0}()))"},
        {"another named identity", [&] { start(named(T("a"), "align")); }, R"(nt(align("a")))"},
        {"a columnar addition with its sign and line",
         [&] {
             // The layout is 12 + 34 = 46, with the digits in columns 1 and 2 and column 0 kept
             // for the sign.
             const int32_t row0 = pair(cell(T("1"), 1, 1, 0), cell(T("2"), 2, 2, 0), true);
             const int32_t sign = cell(T("+"), 0, 0, 1);
             const int32_t row1 = pair(sign, pair(cell(T("3"), 1, 1, 1), cell(T("4"), 2, 2, 1), true), true);
             // The line covers columns 0 to 2 and shares row 2 with the result below it. In the
             // tree it becomes a line node listed after the cells, although the grammar places it
             // before the result's digits.
             const int32_t line = cell(T("horizontal line", "-"), 0, 2, 2);
             const int32_t row2 = stack(line, pair(cell(T("4"), 1, 1, 2), cell(T("6"), 2, 2, 2), true), true);
             start(named(stack(stack(row0, row1, true), row2, true), "columnar addition"));
         },
         R"(nt(columnar addition{3x3}(cell[0 0 1 1]("1") cell[0 0 2 2]("2") cell[1 1 0 0]("+") )"
         R"(cell[1 1 1 1]("3") cell[1 1 2 2]("4") cell[2 2 1 1]("4") cell[2 2 2 2]("6") )"
         R"(line[0 2 0 2](t("-" sel=0 name="horizontal line")))))"},
        {"carries on a digit and alone",
         [&] {
             const int32_t five = T("5"), s = N("superscript"), one = T("1");
             c->superscriptCarries(engine, grammar, s, five, one);
             const int32_t k = N("carry"), two = T("2");
             // A carry with no digit to hang on derives an underscript whose base is empty,
             // printed as an underscore.
             c->carryDown(engine, grammar, k, two);
             const int32_t stacked = N("vertical pair"), three = T("3"), four = T("4");
             // Two carries stacked over each other make one vertical pair, which the next rule
             // then uses as the single script of the 6.
             c->carryVerticalPair(engine, grammar, stacked, three, four);
             const int32_t p = N("presubscript"), six = T("6");
             c->presubscriptCarries(engine, grammar, p, six, stacked);
             const int32_t carries = N("columnar horizontal pair carry");
             // The carry pair joins two cells as an ordinary columnar pair does. It leaves no node
             // of its own in the tree; just the cells in columns 0 and 1 appear.
             c->horizontalPairCarry(engine, grammar, carries, cell(k, 0, 0, 0), cell(s, 1, 1, 0), 1, 0, 0, 0);
             start(named(pair(carries, cell(p, 2, 2, 0), true), "columnar subtraction"));
         },
         R"(nt(columnar subtraction{1x3}(cell[0 0 0 0](underscript(_ "2")) cell[0 0 1 1](superscript("5" "1")) )"
         R"(cell[0 0 2 2](presubscript("6" vertical pair("3" "4"))))))"},
        {"a division's delimiters keep the grammar's names",
         [&] {
             const int32_t divisor = cell(T("2"), 0, 0, 0), colon = cell(T("colon", ":"), 1, 1, 0);
             // The bar is placed like any other cell but comes out as a line node. Its column
             // still counts for the size: the cells reach column 2, and the bar in column 3 makes
             // the grid 1x4.
             const int32_t equal = cell(T("equal sign", "="), 2, 2, 0), bar = cell(T("vertical line", "|"), 3, 3, 0);
             const int32_t division = N("columnar horizontal pair division rule");
             c->horizontalPairDivision(engine, grammar, division, pair(divisor, colon, true), pair(equal, bar, true),
                                       16, 1);
             start(named(division, "columnar division german"));
         },
         R"(nt(columnar division german{1x4}(cell[0 0 0 0]("2") cell[0 0 1 1](t(":" sel=0 name="colon")) )"
         R"(cell[0 0 2 2](t("=" sel=0 name="equal sign")) line[1 3 3 3](t("|" sel=0 name="vertical line")))))"},
    };
    // The loop variable hides the member c within this loop. The build functions are not affected,
    // as they were written above it and use the columnar table.
    for (const auto& c : cases) {
        // A new grammar for each case starts the ids at 0 again and keeps the rules and start
        // symbol of the case before from leaking in.
        release(grammar);
        grammar = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
        c.build();
        EXPECT_EQ(derived(), c.tree) << c.what << "\n" << dump();
        // Gives up the document and recognizer, so that the next derivation attaches its grammar
        // to a new recognizer.
        endField();
    }
}

TEST_F(MathGrammarTest, ADerivedTreeHasNoInk)
{
    start(pair(T("x"), T("y")));
    // The stroke goes into the same document that derived() runs on. The tree still comes from the
    // grammar alone, so its nodes cover no part of the stroke and the range text is empty.
    addStroke({0, 0, 1, 1});
    ASSERT_EQ(derived(), R"(nt(horizontal pair("x" "y")))");
    qzObject root = documents->parseTree(engine, doc);
    EXPECT_EQ(rangesText(root), "");
    release(root);
}

TEST_F(MathGrammarTest, GrammarsThatDeriveNoTreeTheApplicationCouldHold)
{
    // Two kinds of failure are told apart: a grammar from which no finite tree follows counts as
    // missing, while one whose tree would be too large, too deep or too wide exceeds a limit.
    const struct {
        const char* what;
        std::function<void()> build;
        qzErrorCode error;
    } cases[] = {
        {"no start symbol", [&] { T("x"); }, QZ_E_MISSING_MATH_GRAMMAR},
        {"a start without a rule", [&] { start(N("fraction")); }, QZ_E_MISSING_MATH_GRAMMAR},
        {"a symbol that needs itself",
         [&] {
             const int32_t h = N("horizontal pair");
             // The only rule for the pair has the pair itself as left operand, so no expansion
             // ever ends in terminals alone.
             g->horizontalPair(engine, grammar, h, h, T("x"));
             start(h);
         },
         QZ_E_MISSING_MATH_GRAMMAR},
        {"a cell inside its own grid",
         [&] {
             const int32_t placed = N("cell"), grid = N("table");
             c->cell(engine, grammar, placed, grid, 0, 0, 0, 0);
             // The cell holds the table and the table names the cell, a cycle through two symbols
             // that has to be noticed just like a direct one.
             c->namedIdentity(engine, grammar, grid, placed, "table");
             start(grid);
         },
         QZ_E_MISSING_MATH_GRAMMAR},
        {"shared halves doubling twenty times",
         [&] {
             // Each pass uses one symbol for both halves. The grammar stays small, with 21
             // symbols, but every use is expanded on its own, which would give 2^20 = 1,048,576
             // terminals.
             int32_t half = T("x");
             for (int i = 0; i < 20; ++i)
                 half = pair(half, half);
             start(half);
         },
         QZ_E_LIMIT_EXCEEDED},
        {"a chain deeper than a tree may be",
         [&] {
             // The choice, 1100 nested pairs and the innermost terminal would make 1102 levels.
             // The number of symbols is modest; depth is what this case tests.
             int32_t chain = T("x");
             for (int i = 0; i < 1100; ++i)
                 chain = pair(chain, T("x"));
             start(chain);
         },
         QZ_E_LIMIT_EXCEEDED},
        {"a grid whose rows share their halves",
         [&] {
             // Forty doublings of one row stand for 2^40 cells, about a million million. The limit
             // has to take effect while the cells are being gathered, or the test would not finish
             // in useful time.
             int32_t rows = cell(T("x"), 0, 0, 0);
             for (int i = 0; i < 40; ++i)
                 rows = stack(rows, rows, true);
             start(named(rows, "table"));
         },
         QZ_E_LIMIT_EXCEEDED},
        {"a columnar line to column 100",
         [&] { start(named(cell(T("horizontal line", "-"), 0, 100, 0), "columnar addition")); },
         QZ_E_LIMIT_EXCEEDED},
    };
    for (const auto& c : cases) {
        release(grammar);
        grammar = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
        c.build();
        EXPECT_EQ(derived(), "failed: " + std::string(qztest::errorName(c.error))) << c.what;
        // The document is new in every case, so a failed derivation must leave it without any
        // result.
        EXPECT_EQ(documents->hasResult(engine, doc), 0) << c.what;
        endField();
    }
}

TEST_F(MathGrammarTest, TheGrammarIsReadWhenTheRunComes)
{
    const int32_t x = T("x");
    // The grammar is attached while it has no start symbol, which is set on the next line. The run
    // succeeds only because the recognizer refers to the grammar itself and not to a copy taken
    // when it was attached.
    ASSERT_EQ(attachments->attach(engine, recognizer(), grammar), 1);
    start(x);
    document();
    ASSERT_TRUE(run());
    EXPECT_EQ(treeText(), R"(nt("x"))");
    // The tree has two nodes, the choice and its terminal, so a limit of 1 is just too small.
    uint32_t limit = 1;
    ASSERT_EQ(api.SetTypeProperty(engine, QZ_T_MATH_NODE, 0, &limit, 4), 1);
    EXPECT_FALSE(run()) << "the node limit holds for derivations too";
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
}

} // namespace
