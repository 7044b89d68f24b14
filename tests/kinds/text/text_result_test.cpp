// Text results as the recognizer delivers them: what they read from the
// engine's result after everything that made it is gone, their tags, their
// hit test over the engine's layout of the input, and their labels.
#include "tests/kinds/text/text_kind_fixture.h"

#include "engine/include/qz_engine_text.h"
#include "kinds/text/text_labels.h"
#include "recognition/engine_calls.h"

using namespace quillane;

namespace {

// Runs small recognition scripts through the fixture's run() and then reads the results it left
// behind. The static helpers walk the engine's own iterators for candidates and tags, so a test
// can compare whole lists at once. Several tests reset the recognizer before reading, and the
// loops reset the context before each new script, because results live on in the context but must
// not depend on the recognizer. The last two tests need no engine: they feed the label and box
// functions directly with hand-made bytes and layouts.
class TextResultTest : public qztest::TextKindTest {
protected:
    // The labels of the candidates of a result's first level, with visible
    // blanks, as candidateLabel reads them.
    static std::vector<std::wstring> candidateLabels(const TextRecognitionResult& result)
    {
        std::vector<std::wstring> labels;
        // The reference stays in a local for the whole walk, since both the engine pointer and the
        // candidates iterator below are taken from it.
        const EngineObjectRef engineResult = result.engineResult();
        const qzEngine e = engineResult.engine();
        const EngineObjectRef it(engineResult.sharedEngine(),
                                 requireEngineInterface<qzTextResultTable>(e, QZ_IF_TEXT_RESULT)
                                     .candidates(e, engineResult.object()));
        const auto& iterators = requireEngineInterface<qzIteratorTable>(e, QZ_IF_ITERATOR);
        // The iterator itself is handed to candidateLabel and stands for the candidate it is at,
        // so no separate candidate object is fetched. A level without candidates leaves the list
        // empty.
        for (; iterators.atEnd(e, it.object()) == 0; iterators.next(e, it.object()))
            labels.push_back(result.candidateLabel(it.object()));
        return labels;
    }

    // "type:ranges" of each tag of a result.
    static std::vector<std::string> tags(const TextRecognitionResult& result)
    {
        // An entry is the type number in decimal, so a tag of type 8 becomes "8" whatever its
        // ranges are.
        std::vector<std::string> found;
        // A result without a tag list returns here, before an iterator is asked of a null list. It
        // compares equal to a list that holds no tags, so tests that must tell the two apart check
        // tagList() themselves.
        if (result.tagList() == nullptr)
            return found;
        const qzEngine e = result.engine().get();
        const EngineObjectRef it(result.engine(), requireEngineInterface<qzTagListTable>(e, QZ_IF_TAG_LIST)
                                                      .iterator(e, result.tagList()));
        const auto& tagIterators = requireEngineInterface<qzTagIteratorTable>(e, QZ_IF_TAG_ITERATOR);
        for (; tagIterators.atEnd(e, it.object()) == 0; tagIterators.next(e, it.object()))
            found.push_back(std::to_string(tagIterators.type(e, it.object())));
        return found;
    }
};

} // namespace

TEST_F(TextResultTest, ResultsAreReadAfterTheRecognizerAndItsObjectsAreGone)
{
    // The three segments differ in their selected index: 1 lies within two candidates, 7 lies past
    // a single one, and -1 selects none. The second candidate "lo he" has no segments and serves
    // only the label list.
    writeAnswer("answer.res", R"("candidates": [
        {"label": "to be", "score": 0.8, "segments": [
            {"ranges": [[0, 0, 0, 0, 0, -1]], "selected": 1,
             "candidates": [{"label": "to"}, {"label": "io"}]},
            {"ranges": [[0, 1, 0, 0, 1, -1]], "selected": 7, "candidates": [{"label": "be"}]},
            {"ranges": [[0, 1, 0, 0, 1, -1]], "selected": -1, "candidates": [{"label": "be"}, {"label": "he"}]}]},
        {"label": "lo he"}],
        "tags": [{"type": 1, "ranges": [[0, 0, 0, 0, 1, -1]]}, {"type": 8, "ranges": []}])");
    ASSERT_EQ(run(L"StartField f\nAddResource answer.res\nEnableTagger\nAddStroke 0 0 5 5\nAddStroke 9 0 14 5\n"),
              "");
    // Dropping the recognizer first is the point of the test: each read below has to work from
    // what the result itself holds.
    recognizer.reset();
    ASSERT_EQ(resultCount(), 1u);
    const TextRecognitionResult& read = result(0);
    EXPECT_EQ(read.label(), L"to be");
    // The same text is read in two ways. label() keeps the plain blank of "to be", while
    // candidateLabel shows it as U+2423.
    EXPECT_EQ(candidateLabels(read), (std::vector<std::wstring>{L"to\u2423be", L"lo\u2423he"}));
    EXPECT_EQ(tags(read), (std::vector<std::string>{"1", "8"}));

    // The selected candidate of each segment of the first candidate.
    const EngineObjectRef engineResult = read.engineResult();
    const qzEngine e = engineResult.engine();
    // This is the candidates iterator again. It is never advanced, so it still stands at "to be",
    // and segments() therefore yields that candidate's three segments.
    const EngineObjectRef first(engineResult.sharedEngine(),
                                requireEngineInterface<qzTextResultTable>(e, QZ_IF_TEXT_RESULT)
                                    .candidates(e, engineResult.object()));
    const auto& segments = requireEngineInterface<qzSegmentIteratorTable>(e, QZ_IF_SEGMENT_ITERATOR);
    const EngineObjectRef segment(engineResult.sharedEngine(),
                                  requireEngineInterface<qzCandidateIteratorTable>(e, QZ_IF_CANDIDATE_ITERATOR)
                                      .segments(e, first.object()));
    std::vector<std::wstring> selected;
    // Selected indexes count from 0, so index 1 in the first segment reads "io", the second of its
    // candidates.
    for (; segments.atEnd(e, segment.object()) == 0; segments.next(e, segment.object()))
        selected.push_back(read.selectedCandidateLabel(segment.object()));
    // Past the last candidate: nothing; no selection: the first.
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"io", L"", L"be"}));
    // Both label functions accept a null object and answer with an empty label, so callers need no
    // check of their own.
    EXPECT_EQ(read.selectedCandidateLabel(nullptr), L"");
    EXPECT_EQ(read.candidateLabel(nullptr), L"");
}

TEST_F(TextResultTest, AResultWithoutEngineResultIsEmpty)
{
    // The field gets a string but no resource, so it is not recognized. A result is still
    // delivered for it, which is why the count is 1.
    ASSERT_EQ(run(L"StartField named\nAddString 'x'\n"), "");
    ASSERT_EQ(resultCount(), 1u);
    const TextRecognitionResult& empty = result(0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.label(), L"");
    EXPECT_EQ(empty.normalizedScore(), 0.0);
    EXPECT_EQ(empty.engineResult().object(), nullptr);
    // A reference with a null object still names its engine, so code that takes the engine from
    // engineResult() gets the same one as from the result.
    EXPECT_EQ(empty.engineResult().engine(), empty.engine().get());
    EXPECT_EQ(empty.tagList(), nullptr);
}

TEST_F(TextResultTest, TagsComeOnlyWithTheTaggerAndItsSensitivities)
{
    struct Case {
        const wchar_t* lines;
        std::vector<std::string> tags;
    };
    // The plain tagger yields types 1 and 0. A weight of 0 for TEXT_LINE removes type 0 and leaves
    // type 1. The lower-case name matches no tag and changes nothing, and a weight of -1 gives the
    // same tags as no setting at all.
    const Case cases[] = {
        {L"", {}},
        {L"EnableTagger\n", {"1", "0"}},
        {L"EnableTagger\nSetDetectionSensitivity TEXT_LINE 0\n", {"1"}},
        {L"EnableTagger\nSetDetectionSensitivity text_line 0\n", {"1", "0"}},
        {L"EnableTagger\nSetDetectionSensitivity TEXT_LINE -1\n", {"1", "0"}},
    };
    for (const Case& c : cases) {
        // Each case starts without the previous context, so resultCount() covers only the two
        // fields of this script. The recognizer of the previous case was already dropped at the
        // end of the loop body.
        context.reset();
        ASSERT_EQ(run(L"StartField f\nAddResource words.res\n" + std::wstring(c.lines) + L"AddString 'x'\n"
                      L"StartField g\nAddResource words.res\nAddString 'y'\n"),
                  "");
        ASSERT_EQ(resultCount(), 2u);
        EXPECT_EQ(tags(result(0)), c.tags) << narrowToUtf8(c.lines);
        // Field g has the same resource but no EnableTagger line, so a tag list here would mean
        // that the setting had leaked from field f.
        EXPECT_EQ(result(1).tagList(), nullptr) << "the tagger is the field's own";
        recognizer.reset();
    }
}

TEST_F(TextResultTest, AResultIsHitInsideTheEnginesLayoutOfItsInput)
{
    struct Case {
        const wchar_t* lines;
        std::vector<std::pair<Point, bool>> points;
    };
    // The hit area is one box around all the ink, edges included. The two strokes span x 10 to 45
    // and y 10 to 30, so (30, 20) is inside although it lies between them, and so is the corner
    // (45, 30). The character box starts at 10 and is 20 wide, so 30 is still inside and 31 is
    // not.
    const Case cases[] = {
        {L"AddResource words.res\nAddStroke 10 10 20 30\nAddStroke 40 10 45 12\n",
         {{{10, 10}, true}, {{45, 30}, true}, {{30, 20}, true}, {{9, 10}, false}, {{46, 10}, false}}},
        // A single point counts as a box of side 1.
        {L"AddResource words.res\nAddStroke 5 5\n", {{{6, 6}, true}, {{6.5f, 5}, false}}},
        {L"AddResource words.res\nAddCharacter 10 10 20 20 x 0.9\n", {{{30, 30}, true}, {{31, 30}, false}}},
        // Strings have no place on the page.
        {L"AddResource words.res\nAddString 'x'\n", {{{0, 0}, false}}},
        // Without resource the field is not recognized, but shows where its ink is.
        {L"AddStroke 10 10 20 20\n", {{{15, 15}, true}}},
    };
    for (const Case& c : cases) {
        context.reset();
        ASSERT_EQ(run(L"StartField f\n" + std::wstring(c.lines)), "");
        ASSERT_EQ(resultCount(), 1u);
        for (const auto& [point, inside] : c.points)
            EXPECT_EQ(result(0).containsPoint(point), inside)
                << narrowToUtf8(c.lines) << " at " << point.x << ", " << point.y;
        recognizer.reset();
    }
    // A field that sent nothing keeps no layout, and no engine was needed.
    context.reset();
    ASSERT_EQ(run(L"StartField f\n"), "");
    ASSERT_EQ(resultCount(), 1u);
    // Without a layout there is no box to test against, so containsPoint has to answer false
    // instead of reading through the null pointer.
    EXPECT_EQ(result(0).inputLayout(), nullptr);
    EXPECT_FALSE(result(0).containsPoint({0, 0}));
}

TEST_F(TextResultTest, TheLayoutIsTheInputAsSentWhenTheFieldEnded)
{
    // StartInputUnit opens a new row: the stroke and the string sent before it share row 0, and
    // the character sent after it stands alone in row 1.
    ASSERT_EQ(run(L"StartField f\nAddResource words.res\nAddStroke 1 2 3 4\nAddString 'x'\n"
                  L"StartInputUnit WORD\nAddCharacter 5 6 7 8 y 1\n"
                  L"StartField g\nAddResource words.res\nAddStroke 9 9\n"),
              "");
    ASSERT_EQ(resultCount(), 2u);
    const InputLayout* first = result(0).inputLayout();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->rows.size(), 2u);
    ASSERT_EQ(first->rows[0].size(), 2u);
    EXPECT_EQ(first->rows[0][0].kind, QZ_ITEM_POINTS);
    EXPECT_EQ(first->rows[0][0].points, (std::vector<Point>{{1, 2}, {3, 4}}));
    EXPECT_EQ(first->rows[0][1].kind, QZ_ITEM_STRING);
    ASSERT_EQ(first->rows[1].size(), 1u);
    EXPECT_EQ(first->rows[1][0].kind, QZ_ITEM_BOXED_CHARACTER);
    EXPECT_EQ(first->rows[1][0].box, FloatBox(5, 6, 7, 8));
    EXPECT_EQ(boxedItemsBoundingBox(*first), FloatBox(5, 6, 7, 8));
    // The stroke covers (1, 2) to (3, 4), and the character box runs from (5, 6) to (12, 14).
    // Their union starts at (1, 2) and is 11 wide and 12 high. The string adds nothing.
    EXPECT_EQ(inputLayoutBoundingBox(*first), FloatBox(1, 2, 11, 12));

    const InputLayout* second = result(1).inputLayout();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->rows.size(), 1u);
    // One item means that the layout of g starts afresh and carries nothing over from f.
    EXPECT_EQ(second->rows[0].size(), 1u);
}

TEST_F(TextResultTest, ResultsOfAnEngineReplacedMidRunStayReadable)
{
    writeAnswer("answer.res", R"("candidates": [{"label": "before"}])");
    // Field a is recognized by the first engine. Field b replaces that engine before it sends
    // anything, and field c does so after its stroke, so c has nothing left to recognize.
    ASSERT_EQ(run(L"StartField a\nAddResource answer.res\nAddStroke 1 1 2 2\n"
                  L"StartField b\ncreateengine\nAddResource words.res\nAddString 'after'\n"
                  // Within a field, what the field sent is dropped with the old engine.
                  L"StartField c\nAddResource words.res\nAddStroke 1 1\ncreateengine\n"),
              "");
    ASSERT_EQ(resultCount(), 3u);
    EXPECT_TRUE(result(2).isEmpty());
    EXPECT_TRUE(result(2).ink().empty());
    // The handle is copied because the old engine is still asked for its live objects after the
    // context, and the results with it, are gone.
    const EngineHandle old = result(0).engine();
    EXPECT_NE(old, result(1).engine());
    // What the recognizer held of the old engine went with the line.
    EXPECT_EQ(qztest::debugTable(old.get()).liveObjectCountOfType(old.get(), QZ_T_TEXT_INPUT), 0);
    recognizer.reset();
    EXPECT_EQ(candidateLabels(result(0)), std::vector<std::wstring>{L"before"});
    EXPECT_EQ(result(1).label(), L"after");
    EXPECT_TRUE(result(0).containsPoint({1.5f, 1.5f}));
    context.reset();
    // The results were the last to hold objects of the old engine, so none may remain once the
    // context is gone.
    EXPECT_EQ(qztest::liveObjects(old.get()), 0);
}

TEST(TextLabels, TheEnginesLabelAsTheUserSeesIt)
{
    struct Case {
        std::string utf8;
        bool quoted, marked, keepLineBreaks, visibleBlanks, codePoints;
        std::wstring shown;
    };
    // Unless line breaks are kept, they turn into blanks before blanks are made visible, so "a
    // b\n" ends in U+2423 and not in U+21B5. A quoted but unmarked label gets two blanks where the
    // star would stand, which keeps lists aligned. The code points are those of the engine's text:
    // a visible blank is still listed as U+0020.
    const Case cases[] = {
        {"a\nb", false, false, false, false, false, L"a b"},
        {"a\nb", false, false, true, true, false, L"a\u21B5b"},
        {"a b\n", false, false, false, true, false, L"a\u2423b\u2423"},
        {"\xF3\xB0\x80\x82", false, false, false, false, false, L"<Left>"},
        {"\xF3\xB0\x80\x82", false, false, false, false, true, L"<Left> (U+F0002)"},
        {"\x1A\xF3\xB0\x80\x98", false, false, false, false, false, L"<Unknown><Marker8>"},
        {"x", true, true, false, false, false, L"* \"x\""},
        {"x", true, false, false, false, false, L"  \"x\""},
        {"x", false, true, false, false, false, L"* x"},
        {"a ", true, false, false, true, true, L"  \"a\u2423\" (U+0061) (U+0020)"},
        // Bytes that are no UTF-8 show as the replacement character.
        {"a\xFF", false, false, false, false, true, L"a\uFFFD (U+0061) (U+FFFD)"},
        {"", true, true, true, true, true, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelBytesToDisplayText(c.utf8, c.quoted, c.marked, c.keepLineBreaks, c.visibleBlanks, c.codePoints),
                  c.shown)
            << c.utf8;
    // Called directly, the function sees the line break itself and gives it its own sign, U+21B5.
    EXPECT_EQ(withVisibleBlanks(L" \n"), L"\u2423\u21B5");
}

TEST(TextLayoutBoxes, ItemsAndUnionsOfTheLayout)
{
    InputLayout layout;
    // Row 0 holds one point sent twice, a string and an ink item without points. Row 1 holds a
    // proper box and one with a negative width.
    layout.rows = {
        {{QZ_ITEM_POINTS, {{2, 3}, {2, 3}}, {}}, {QZ_ITEM_STRING, {}, {}}, {QZ_ITEM_POINTS, {}, {}}},
        {{QZ_ITEM_BOXED_CHARACTER, {}, {10, 10, 5, 5}}, {QZ_ITEM_BOXED_CHARACTER, {}, {0, 0, -1, 4}}},
    };
    // Two equal points have no extent, so each side is raised to 1. The items without ink and the
    // positions outside the layout, row 2 or item 9, give an unset box.
    EXPECT_EQ(inkRangesBoundingBox(layout, 0, 0), FloatBox(2, 3, 1, 1));
    EXPECT_TRUE(inkRangesBoundingBox(layout, 0, 1).isUnset());
    EXPECT_TRUE(inkRangesBoundingBox(layout, 0, 2).isUnset());
    EXPECT_EQ(inkRangesBoundingBox(layout, 1, 0), FloatBox(10, 10, 5, 5));
    EXPECT_TRUE(inkRangesBoundingBox(layout, 2, 0).isUnset());
    EXPECT_TRUE(inkRangesBoundingBox(layout, 0, 9).isUnset());
    // The union runs from (2, 3) to (15, 15), hence 13 by 12. The box of width -1 is left out;
    // otherwise its corner would pull the union to (0, 0).
    EXPECT_EQ(inputLayoutBoundingBox(layout), FloatBox(2, 3, 13, 12));
    EXPECT_EQ(boxedItemsBoundingBox(layout), FloatBox(10, 10, 5, 5));
    EXPECT_TRUE(inputLayoutBoundingBox(InputLayout()).isUnset());
}
