// A math field as the application's recognizer runs it: a document and a
// recognizer per field, strokes and typed characters as input units,
// resources attached, the scratch-out sensitivity and the node limit, the
// run, then the parse tree read and released. Without a scripted answer or a
// grammar the run recognizes by default.
#include "math_fixture.h"

#include <cmath>
#include <cstring>

using qztest::MathTest;

namespace {

// A resource with no scripted answer. It gives the recognizer the knowledge a run requires and
// leaves the result to the default recognition.
constexpr const char* kMathResource = R"({"qzres": 1, "type": "math", "name": "math"})";

// Adds a helper for reading one stroke by itself. The tests share the base fixture's pattern: add
// input, attach a resource, run, read the tree, and release each handle they were given.
class MathRecognitionTest : public MathTest {
protected:
    // The label the default recognition selects for one stroke.
    std::string symbolOfStroke(const std::vector<float>& xy)
    {
        // With a single stroke there is no pair, so the first candidate of the root choice is the
        // terminal itself. The field is ended before returning, which lets a test call this
        // repeatedly without strokes piling up in one document.
        addStroke(xy);
        // The checks are EXPECT and not ASSERT because the method returns a value, and ASSERT can
        // only leave a function that returns nothing.
        EXPECT_TRUE(addResource(kMathResource));
        EXPECT_TRUE(run()) << std::hex << error();
        qzObject root = documents->parseTree(engine, doc);
        qzObject terminal = choices->candidateAt(engine, root, 0);
        const std::string symbol = label(terminal, terminals->selectedCandidate(engine, terminal));
        release(terminal);
        release(root);
        endField();
        return symbol;
    }
};

TEST_F(MathRecognitionTest, DefaultRecognitionChainsTheUnitsInSendingOrder)
{
    ASSERT_TRUE(addResource(kMathResource));
    uint32_t limit = 2000;
    EXPECT_EQ(api.SetTypeProperty(engine, QZ_T_MATH_NODE, 0, &limit, sizeof limit), 1);
    addStroke({0, 0, 10, 0, 20, 1});
    // The likelier candidate is given second. The terminal sorts by probability, so b comes first
    // and is the one selected.
    addCharacter({{"a", 0.9f}, {"b", 0.95f}});
    addStroke({5, 0, 5, 10});
    const float sensitivity = 0.35f;
    EXPECT_EQ(api.SetProperty(engine, rec, QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &sensitivity, 4), 1);
    ASSERT_TRUE(run()) << std::hex << error();

    // The recognizer goes first; the tree belongs to the document.
    release(rec);
    // Cleared so that nothing later uses or releases the handle again.
    rec = nullptr;
    EXPECT_EQ(documents->hasResult(engine, doc), 1);
    EXPECT_EQ(documents->correctionCount(engine, doc), 0);
    // Units join from the left: the first two form the inner pair, and the third is added around
    // it. Each stroke carries a second candidate "?" beside its label.
    EXPECT_EQ(treeText(), "nt(horizontal pair(horizontal pair(t(\"-\"|\"?\" sel=0 name=\"horizontal line\") "
                          "t(\"b\"|\"a\" sel=0 name=\"b\")) t(\"1\"|\"?\" sel=0 name=\"1\")))");

    qzObject root = documents->parseTree(engine, doc);
    qzObject again = documents->parseTree(engine, doc);
    EXPECT_EQ(root, again) << "the same tree on every call";
    // Each parseTree call hands out a reference of its own, even for the same object. Giving this
    // one back leaves root usable.
    release(again);
    // Each range reads as unit, then first and last point: the first stroke has points 0 to 2, a
    // typed character counts as one point, and the last stroke has points 0 to 1.
    EXPECT_EQ(rangesText(root), "0:0-2 1:0-0 2:0-1");
    // The way down goes from the choice to the outer pair, to the inner pair as its first child,
    // and to the character as the second child of that.
    qzObject chain = choices->candidateAt(engine, root, 0);
    qzObject pair = rules->childAt(engine, chain, 0);
    qzObject character = rules->childAt(engine, pair, 1);
    EXPECT_EQ(rangesText(character), "1:0-0");
    EXPECT_FLOAT_EQ(terminals->candidateScore(engine, character, 0), 0.95f);
    EXPECT_FLOAT_EQ(terminals->candidateScore(engine, character, 1), 0.9f);
    qzObject stroke = rules->childAt(engine, pair, 0);
    EXPECT_FLOAT_EQ(terminals->candidateScore(engine, stroke, 0), 0.8f);
    EXPECT_FLOAT_EQ(terminals->candidateScore(engine, stroke, 1), 0.2f);
    // Every handle from candidateAt, childAt and parseTree is released separately; releasing the
    // root alone would leave the others alive.
    for (qzObject o : {stroke, character, pair, chain, root})
        release(o);
}

TEST_F(MathRecognitionTest, StrokesAreReadByTheirShape)
{
    std::vector<float> circle;
    // Thirteen points at steps of 0.5 radians end at 6.0, a little short of a full turn. The ends
    // lie about 2.8 apart on a circle 20 wide, so the loop counts as closed without its ends
    // meeting.
    for (int i = 0; i <= 12; ++i)
        circle.insert(circle.end(), {10 * std::cos(i * 0.5f), 10 * std::sin(i * 0.5f)});
    // The shapes lie on both sides of each distinction: a rise of 1 over a width of 10 is flat, a
    // height of 8 over the same width is not, and a loop that closes exactly but has only four
    // points is no "0". What fits no shape reads as "x".
    const struct {
        const char* what;
        std::vector<float> xy;
        const char* symbol;
    } cases[] = {
        {"flat line", {0, 0, 5, 1, 10, 0}, "-"},
        {"upright line", {0, 0, 1, 10, 0, 20}, "1"},
        {"closed loop of eight points or more", circle, "0"},
        {"closed loop of fewer points", {0, 0, 10, 0, 10, 10, 0, 0}, "x"},
        {"slanted line", {0, 0, 10, 10}, "x"},
        {"one point", {3, 3}, "x"},
        {"curve", {0, 0, 5, 8, 10, 0}, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(symbolOfStroke(c.xy), c.symbol) << c.what;
}

TEST_F(MathRecognitionTest, StridesPickTheCoordinates)
{
    // x and y in arrays of their own, and x, y, pressure triples.
    const float x[] = {0, 10, 20};
    const float y[] = {0, 0, 1};
    // Strides are in bytes, so 4 steps from one float to the next within each array.
    ASSERT_EQ(documents->addStroke(engine, document(), x, 4, y, 4, 3), 1);
    // The points are (5, 0) and (5, 10). The pressure of 99 sits between them and must be skipped;
    // taken as a coordinate it would spoil the upright line expected below.
    const float triples[] = {5, 0, 99, 5, 10, 99};
    // A step of 12 bytes passes over a whole triple, and y starts one float after x.
    ASSERT_EQ(documents->addStroke(engine, doc, &triples[0], 12, &triples[1], 12, 2), 1);
    ASSERT_TRUE(addResource(kMathResource));
    ASSERT_TRUE(run());
    EXPECT_EQ(treeText(), "nt(horizontal pair(t(\"-\"|\"?\" sel=0 name=\"horizontal line\") t(\"1\"|\"?\" sel=0 "
                          "name=\"1\")))");
}

TEST_F(MathRecognitionTest, CharactersKeepTheirCandidatesWithinTheLabelBuffer)
{
    // 254 bytes, then a two-byte character that would end at byte 256.
    const std::string longLabel = std::string(254, 'a') + "\xC3\xA9" + "b";
    // The label has 257 bytes. The cut falls before the two-byte character and not inside it, so
    // 254 bytes remain and no half character is left at the end; the b after it is lost too.
    addCharacter({{longLabel, 0.5f}, {"=", 0.5f}});
    addCharacter({});
    ASSERT_TRUE(addResource(kMathResource));
    ASSERT_TRUE(run());
    EXPECT_EQ(treeText(), "nt(horizontal pair(t(\"" + std::string(254, 'a') +
                              "\"|\"=\" sel=0 name=\"" + std::string(254, 'a') + "\") \"?\"))")
        << "equal probabilities keep their order; a character without candidates reads \"?\"";
}

TEST_F(MathRecognitionTest, WhatTheRunNeeds)
{
    document();
    recognizer();
    // Having a document and a recognizer is not enough; without an attached math resource the run
    // fails.
    EXPECT_FALSE(run());
    EXPECT_EQ(error(), QZ_E_MISSING_MATH_ALPHABET_KNOWLEDGE);

    ASSERT_TRUE(addResource(kMathResource));
    EXPECT_TRUE(run()) << "a document without input";
    // An empty document is no error, but it yields no result either, and the tree text is empty.
    EXPECT_EQ(documents->hasResult(engine, doc), 0);
    EXPECT_EQ(treeText(), "");
    EXPECT_EQ(runs->recognize(engine, rec, nullptr, nullptr, nullptr), 1) << "a field without a document";
    // The error reads 0 after this success, so the failure at the start of the test does not
    // linger.
    EXPECT_EQ(error(), 0);

    // The cases that follow tell a wrong object from none at all: a grammar given as document is
    // an invalid object, while a null recognizer is no such object.
    qzObject other = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
    EXPECT_EQ(runs->recognize(engine, rec, other, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(runs->recognize(engine, nullptr, doc, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(runs->recognize(engine, doc, doc, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(attachments->attach(engine, rec, doc), 0) << "a document is no knowledge";
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(other);

    // This resource scripts a failure, naming the error without its QZ_E_ prefix. It is added to
    // the one already attached and takes effect over it.
    ASSERT_TRUE(addResource(R"({"qzres": 1, "type": "math", "runError": "MISSING_MATH_GRAMMAR"})"));
    EXPECT_FALSE(run());
    EXPECT_EQ(error(), QZ_E_MISSING_MATH_GRAMMAR);
    // The same call without a document succeeded above, so the failure here can only come from the
    // script.
    EXPECT_EQ(runs->recognize(engine, rec, nullptr, nullptr, nullptr), 0) << "the scripted error comes first";
}

TEST_F(MathRecognitionTest, AttachingTheSameResourceTwiceKeepsOne)
{
    qzObject resource = load(kMathResource);
    EXPECT_EQ(attachments->attach(engine, recognizer(), resource), 1);
    // The second attach reports success although it adds nothing, so a caller need not remember
    // what is attached already.
    EXPECT_EQ(attachments->attach(engine, rec, resource), 1);
    EXPECT_EQ(attachments->attachmentCount(engine, rec), 1);
    release(resource);
}

TEST_F(MathRecognitionTest, TheNodeLimitHoldsForEveryLaterRun)
{
    ASSERT_TRUE(addResource(kMathResource));
    for (int i = 0; i < 3; ++i)
        addStroke({0, 0, 10, 0});
    // Three terminals, two pairs and the choice above them.
    const struct {
        qzPropertyId id;
        uint32_t limit;
        // Property id 0 and the named id reach the same setting, so the cases mix them. With six
        // nodes, a limit of 5 fails and 6 passes, and 0 means no limit.
        bool runs;
    } cases[] = {{0, 5, false}, {QZ_P_MATH_NODE_LIMIT, 6, true}, {0, 0, true}, {QZ_P_MATH_NODE_LIMIT, 1, false}};
    // Empty at first, because the first case fails before any run has produced a result.
    std::string before;
    for (const auto& c : cases) {
        ASSERT_EQ(api.SetTypeProperty(engine, QZ_T_MATH_NODE, c.id, &c.limit, 4), 1);
        // The starting value 99 is none of the limits used, so a read that writes nothing is
        // noticed.
        uint32_t read = 99;
        EXPECT_EQ(api.GetTypeProperty(engine, QZ_T_MATH_NODE, 0, &read, 4), 1);
        EXPECT_EQ(read, c.limit);
        EXPECT_EQ(run(), c.runs) << c.limit;
        if (!c.runs) {
            EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
            EXPECT_EQ(treeText(), before) << "a failed run keeps the earlier result";
        }
        // After a success this is the new tree, and after a failure the one kept. The last case,
        // with limit 1, therefore has to find the tree from the unlimited run.
        before = treeText();
    }
    // A value of two bytes is refused for its size, even though the number itself would fit the
    // limit.
    const uint16_t shortValue = 1;
    EXPECT_EQ(api.SetTypeProperty(engine, QZ_T_MATH_NODE, 0, &shortValue, 2), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    EXPECT_EQ(api.SetTypeProperty(engine, QZ_T_MATH_NODE, QZ_PROPERTY_ID(QZ_T_MATH_NODE, 1), &cases[0].limit, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
}

TEST_F(MathRecognitionTest, ScratchOutSensitivityIsAPropertyOfTheRecognizer)
{
    // Starts at a value other than the default, so that the 0.5 read back must have been written
    // by the engine.
    float value = -1;
    ASSERT_EQ(api.GetProperty(engine, recognizer(), QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &value, 4), 1);
    EXPECT_EQ(value, 0.5f);
    const float set = static_cast<float>(35 / 100.0);
    ASSERT_EQ(api.SetProperty(engine, rec, QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &set, 4), 1);
    ASSERT_EQ(api.GetProperty(engine, rec, QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &value, 4), 1);
    // Exact equality is right here, as the same float goes in and comes out with no calculation
    // between.
    EXPECT_EQ(value, set);
    EXPECT_EQ(api.SetProperty(engine, rec, QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &set, 8), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    // The property belongs to the recognizer type. On a document it is unknown, which is a
    // different error from a wrong size.
    EXPECT_EQ(api.SetProperty(engine, document(), QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &set, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
}

TEST_F(MathRecognitionTest, InputThatIsNoStrokeIsRefused)
{
    // Two points as x, y pairs, so a stride of 8 bytes and a y pointer one float further on
    // describe them. The cases change one argument at a time from this valid call. The case of
    // 1000001 points gives far more than the array holds, so the count must be refused before any
    // point is read.
    const float xy[] = {1, 2, 3, 4};
    const struct {
        const char* what;
        const float* x;
        int32_t xStride;
        const float* y;
        int32_t yStride;
        int32_t count;
        qzErrorCode error;
    } cases[] = {
        {"no point", xy, 8, xy + 1, 8, 0, QZ_E_INVALID_ARGUMENT},
        {"a negative count", xy, 8, xy + 1, 8, -1, QZ_E_INVALID_ARGUMENT},
        {"no x", nullptr, 8, xy + 1, 8, 2, QZ_E_INVALID_ARGUMENT},
        {"no y", xy, 8, nullptr, 8, 2, QZ_E_INVALID_ARGUMENT},
        {"a stride inside a float", xy, 2, xy + 1, 8, 2, QZ_E_INVALID_ARGUMENT},
        {"a negative stride", xy, 8, xy + 1, -8, 2, QZ_E_INVALID_ARGUMENT},
        {"a stride beyond a mebibyte", xy, 8, xy + 1, (1 << 20) + 4, 2, QZ_E_INVALID_ARGUMENT},
        {"more points than a stroke may hold", xy, 8, xy + 1, 8, 1000001, QZ_E_INPUT_LIMIT_EXCEEDED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documents->addStroke(engine, document(), c.x, c.xStride, c.y, c.yStride, c.count), 0) << c.what;
        EXPECT_EQ(error(), c.error) << c.what;
    }
    qzObject notCandidates = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
    // The third argument must be a set of candidates; a grammar is a live object but of the wrong
    // type.
    EXPECT_EQ(documents->addCharacter(engine, doc, notCandidates, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(notCandidates);
    EXPECT_EQ(documents->addStroke(engine, recognizer(), xy, 8, xy + 1, 8, 2), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
}

TEST_F(MathRecognitionTest, AChainDeeperThanATreeMayBeIsRefused)
{
    ASSERT_TRUE(addResource(kMathResource));
    // The choice, 1022 pairs and a terminal: 1024 levels.
    for (int i = 0; i < 1023; ++i)
        addStroke({0, 0});
    EXPECT_TRUE(run()) << std::hex << error();
    // One more stroke adds one more pair, which makes 1025 levels.
    addStroke({0, 0});
    EXPECT_FALSE(run());
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
}

TEST_F(MathRecognitionTest, TheTreeLivesAsLongAsItsDocumentOrAnyOfItsNodes)
{
    ASSERT_TRUE(addResource(kMathResource));
    addCharacter({{"x", 1.0f}});
    addCharacter({{"y", 1.0f}});
    ASSERT_TRUE(run());
    qzObject root = documents->parseTree(engine, doc);
    qzObject pair = choices->candidateAt(engine, root, 0);
    // Ends the document's hold on the tree. After the root is released too, the handle to the pair
    // is the only one left, and its children must still be readable through it.
    endField();
    release(root);
    EXPECT_EQ(nodeText(pair), "horizontal pair(\"x\" \"y\")");
    release(pair);
    // Releasing the last handle frees the rest of the tree as well, so no object remains.
    EXPECT_EQ(liveObjects(), 0);
}

TEST_F(MathRecognitionTest, ANewRunReplacesTheTreeWhileTheOldOneLives)
{
    ASSERT_TRUE(addResource(kMathResource));
    addCharacter({{"x", 1.0f}});
    ASSERT_TRUE(run());
    qzObject first = documents->parseTree(engine, doc);
    // The input is added to a document that already has a result. The next run reads all of its
    // units again, so the new tree holds both x and y.
    addCharacter({{"y", 1.0f}});
    ASSERT_TRUE(run());
    EXPECT_EQ(treeText(), "nt(horizontal pair(\"x\" \"y\"))");
    // The handle from before still shows the old tree of one character: the run puts a new tree in
    // its place and does not alter the old one.
    EXPECT_EQ(nodeText(first), "nt(\"x\")");
    release(first);
}

TEST_F(MathRecognitionTest, NodeTypesAndWhatTheyAnswer)
{
    // Compatibility goes from a special type to a general one. Cells and lines pass as
    // non-terminals and a grid rule as a rule, while terminals, non-terminals and rules do not
    // pass for one another.
    const struct {
        qzTypeId type, expected;
        qzBool answer;
    } compatible[] = {
        {QZ_T_MATH_CELL, QZ_T_MATH_NONTERMINAL, 1},  {QZ_T_MATH_LINE, QZ_T_MATH_NONTERMINAL, 1},
        {QZ_T_MATH_GRID_RULE, QZ_T_MATH_RULE, 1},    {QZ_T_MATH_TERMINAL, QZ_T_MATH_NONTERMINAL, 0},
        {QZ_T_MATH_TERMINAL, QZ_T_MATH_RULE, 0},     {QZ_T_MATH_NONTERMINAL, QZ_T_MATH_RULE, 0},
        {QZ_T_MATH_RULE, QZ_T_MATH_NONTERMINAL, 0},  {QZ_T_MATH_CELL, QZ_T_MATH_RULE, 0},
        {QZ_T_MATH_GRID_RULE, QZ_T_MATH_NONTERMINAL, 0}, {QZ_T_MATH_FOREIGN_NODE, QZ_T_MATH_NONTERMINAL, 0},
        {QZ_T_MATH_FOREIGN_NODE, QZ_T_MATH_RULE, 0},
    };
    for (const auto& c : compatible)
        EXPECT_EQ(api.IsCompatible(engine, c.type, c.expected), c.answer) << c.type << " " << c.expected;

    // Two reasons for refusal are kept apart: terminals, grid rules and corrections are real types
    // that the application may not construct, whereas the node type is abstract and has no objects
    // of its own.
    const struct {
        qzTypeId type;
        qzErrorCode error;
    } engineMade[] = {{QZ_T_MATH_TERMINAL, QZ_E_NO_SUCH_CONSTRUCTOR}, {QZ_T_MATH_GRID_RULE, QZ_E_NO_SUCH_CONSTRUCTOR},
                      {QZ_T_MATH_CORRECTION, QZ_E_NO_SUCH_CONSTRUCTOR}, {QZ_T_MATH_NODE, QZ_E_TYPE_NOT_CONCRETE}};
    for (const auto& c : engineMade) {
        EXPECT_EQ(api.CreateObject(engine, c.type), nullptr) << c.type;
        EXPECT_EQ(error(), c.error) << c.type;
    }
    // These are the math types the application makes itself, and each object reports exactly the
    // type it was asked for.
    for (qzTypeId type : {QZ_T_MATH_DOCUMENT, QZ_T_MATH_GRAMMAR, QZ_T_MATH_RECOGNIZER}) {
        qzObject made = api.CreateObject(engine, type);
        EXPECT_EQ(api.GetType(engine, made), type);
        release(made);
    }
}

} // namespace
