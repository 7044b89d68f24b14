// The math recognizer run as the program runs it: a page's script through
// the page's context, against the substitute engine loaded as the program
// loads it. Parse trees come from the engine's default recognition or from
// trees scripted in resource files.
#include "kinds/math/math_recognizer.h"
#include "kinds/math/math_result.h"

#include "recognition/engine_support.h"

#include "document/script.h"
#include "engine/include/qz_engine_math.h"
#include "recognition/engine_calls.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"
#include "tests/document/carried_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace quillane;

namespace {

// The tests play page scripts against one context and then read what is left: its results, the
// kept recognizer's engine objects, or the text of the exception. run() starts a new recognizer
// for each script, while the context and its engine stay for the whole test, so engine-wide
// settings carry over and the results of a run replace those before it. A resource without an
// "answer", such as this one, leaves the tree to the default recognition; writeAnswer() scripts
// one instead. liveObjectsAfterwards() drops the recognizer and the results, so it has to come
// after the other checks of a run.
constexpr const char* kPlain = R"({"qzres": 1, "type": "math"})";

class MathRun : public ::testing::Test {
protected:
    // A resource whose answer is the tree (JSON, or null for none).
    void writeAnswer(const std::string& name, const std::string& tree, const std::string& extra = "")
    {
        // The extra text is spliced in right behind the type, so it has to bring its own leading
        // comma; a tree of "null" becomes a JSON null.
        temp.write(name, R"({"qzres": 1, "type": "math")" + extra + R"(, "answer": {"kind": "math", "tree": )" +
                             tree + "}}");
    }
    void SetUp() override
    {
        temp.write("plain.res", kPlain);
        // This resource loads without complaint; its error comes up only when the field that uses
        // it ends.
        temp.write("failing.res", R"({"qzres": 1, "type": "math", "runError": "MISSING_MATH_ALPHABET_KNOWLEDGE"})");
        temp.write("bad.res", "not a resource");
        writeAnswer("fraction.res", R"({"rule": "fraction", "children": ["-", "1", "2"]})");
    }

    // Runs the page script after a prologue that adds the temporary folder
    // to the resource folders, with a new recognizer (kept for a look
    // afterwards); the text of the exception that ended it, or "".
    std::string run(const std::wstring& script) { return run(Script::parse(script)); }
    std::string run(const Script& script)
    {
        // The new recognizer replaces the one of the run before and outlives the script, so that a
        // failed run's field objects can still be read through it.
        recognizer = std::make_unique<MathRecognizer>(context);
        // The folder is handed over as a ready argument, not parsed from script text, and lets the
        // scripts name their resources by bare file name.
        const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
        try {
            context.runScript(recognizer.get(), prologue, script, [](RecognitionResult*) {});
        } catch (const QuillaneException& e) {
            return e.what();
        }
        return "";
    }
    const MathRecognitionResult& result(std::size_t index) const
    {
        // The cast to a reference throws std::bad_cast for a result of another kind instead of
        // going on with a wrong type.
        return dynamic_cast<const MathRecognitionResult&>(*context.result(index));
    }
    qzEngine engine() { return context.engine().get(); }
    // What the engine still holds once the recognizer and the results are
    // gone.
    std::int32_t liveObjectsAfterwards()
    {
        // The recognizer and the results both hold engine objects, so both must go before the
        // count means anything. Until the next run there is no recognizer or result to look at.
        recognizer.reset();
        {
            // The inner scope destroys the swapped-out results before the engine's objects are
            // counted.
            RecognitionContext dropped;
            context.swapResults(dropped);
        }
        return qztest::liveObjects(engine());
    }
    // The ink ranges of the root of a result's parse tree, "unit:first-last"
    // each.
    static std::string rootRanges(const MathRecognitionResult& result)
    {
        // The document is declared before the root, so the root is released first. Both references
        // are gone on return, which keeps later counts of live objects at 0.
        const EngineObjectRef document = result.engineResult();
        const qzEngine e = document.engine();
        const EngineObjectRef root(document.sharedEngine(),
                                   requireEngineInterface<qzMathDocumentTable>(e, QZ_IF_MATH_DOCUMENT)
                                       .parseTree(e, document.object()));
        const auto& choices = requireEngineInterface<qzMathNonTerminalTable>(e, QZ_IF_MATH_NONTERMINAL);
        std::string text;
        for (std::int32_t i = 0, n = choices.inkRangeCount(e, root.object()); i < n; ++i) {
            qzInkRangeF range{};
            EXPECT_EQ(choices.inkRangeAt(e, root.object(), i, &range), 1);
            char item[64];
            // %g prints whole point positions without decimals, so points 0 to 2 of unit 0 read
            // "0:0-2"; a blank stands before every item but the first.
            std::snprintf(item, sizeof item, "%s%d:%g-%g", i ? " " : "", range.stroke, range.firstPoint,
                          range.lastPoint);
            text += item;
        }
        return text;
    }

    // Members are destroyed in reverse order: the recognizer before the context it was made with,
    // and the context before the folder and the engine's configuration.
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    RecognitionContext context;
    std::unique_ptr<MathRecognizer> recognizer;
};

StrokeList strokes(std::vector<Stroke> list)
{
    return StrokeList(list.begin(), list.end());
}

} // namespace

TEST_F(MathRun, AFieldSendsItsUnitsAndGivesOneResultWithTheTreesTexts)
{
    // Three units go out: a flat stroke of three points, a character with two candidates, and an
    // upright stroke. The first number of addstroke2, 7, is not a coordinate, so its points are
    // (5,0) and (5,10).
    ASSERT_EQ(run(L"AddResource plain.res\n"
                  L"AddStroke 0 0 10 0 20 1\n"
                  L"AddCharacter 1 2 5 6 a 0.9 b 0.95\n"
                  L"addstroke2 7 5 0 5 10\n"),
              "");
    ASSERT_EQ(context.resultCount(), 1u);
    const MathRecognitionResult& math = result(0);
    EXPECT_EQ(math.name(), L"");
    // The flat stroke reads as "-" and the upright one as "1"; of the character's candidates b
    // wins with 0.95 over a with 0.9, although it is listed second.
    EXPECT_EQ(math.label(), L"-b1");
    EXPECT_EQ(math.getMathML(), L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
                                L"  <mstyle displaystyle=\"true\">\n"
                                L"    <mo> - </mo>\n"
                                L"    <mi> b </mi>\n"
                                L"    <mn> 1 </mn>\n"
                                L"  </mstyle>\n"
                                L"</math>");
    EXPECT_FALSE(math.isEmpty());
    // A character is an input unit without ink of its own.
    EXPECT_EQ(math.ink(), std::vector<StrokeList>{strokes({Stroke({{0, 0}, {10, 0}, {20, 1}}), Stroke(),
                                                           Stroke({{5, 0}, {5, 10}})})});
    EXPECT_EQ(math.characterBoxes(), (std::vector<CharacterBox>{CharacterBox{1, 2, 5, 6, 0}}));
    // The character takes unit number 1, so the second stroke is unit 2; the empty stroke in the
    // ink keeps the two numberings in step.
    EXPECT_EQ(rootRanges(math), "0:0-2 1:0-0 2:0-1");
    EXPECT_TRUE(math.containsPoint({20, 10}));

    // Nothing stays behind the result, the tree's root included.
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MathRun, TheTenCommandWords)
{
    // The words match in any case, but an underscore makes another word. A known word counts as
    // handled even when its arguments are missing or unreadable.
    const struct {
        const wchar_t* line;
        bool handled;
    } cases[] = {
        {L"AddResDir /nowhere", true},
        {L"addresdir /nowhere", true},
        {L"AddStroke", true},
        {L"ADDSTROKE2 1", true},
        {L"AddCharacter 1 2", true},
        {L"SetScratchOutDetectionSensitivity x", true},
        {L"setusermathnodelimit 0", true},
        {L"StartField name", true},
        {L"EndField", true},
        {L"endfield", true},
        {L"ENDFIELD", true},
        {L"End_Field", false},
        {L"Add_Stroke 1 2", false},
        {L"AddActiveBox 0 0 10 10", false},
        {L"createengine", false},
        {L"SetGuideBox 0 0 1 1", false},
        {L"", false},
    };
    // The lines go straight to one recognizer without a script run, so fields opened and ended
    // here share its state from case to case.
    MathRecognizer math(context);
    for (const auto& c : cases)
        EXPECT_EQ(math.processLine(ScriptLine::fromText(c.line)), c.handled) << std::wstring(c.line);
    // This word stands outside the table because it needs the path of the engine library in use;
    // another path ends in an exception.
    EXPECT_TRUE(math.processLine(ScriptLine(L"LoadDravelinEngine", qztest::widePath(qztest::engineLibraryPath()))));
    // Strokes were added and fields ended, but none of the fields had a resource, so none gave a
    // result.
    EXPECT_EQ(context.resultCount(), 0u);
}

TEST_F(MathRun, FieldsEndAtEachOfTheirWordsAndNeedAResource)
{
    // Five fields, three results: the one open at the start and "third" have no resource and give
    // nothing. "first" ends at endfield, the unnamed one after it at STARTFIELD, and "fourth" with
    // the script.
    ASSERT_EQ(run(L"AddStroke 1 1\n"
                  L"StartField first\nAddResource plain.res\nAddStroke 0 0 10 0\n"
                  L"endfield\nAddResource plain.res\nAddCharacter 0 0 1 1 x 1\n"
                  L"STARTFIELD third\nAddStroke 5 5\n"
                  L"StartField fourth\nAddResource fraction.res\nAddStroke 5 5\n"),
              "");
    ASSERT_EQ(context.resultCount(), 3u);
    std::vector<std::wstring> labels;
    for (std::size_t k = 0; k < context.resultCount(); ++k) {
        EXPECT_EQ(result(k).name(), L"");  // a field's name names no result
        labels.push_back(result(k).label());
    }
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"-", L"x", L"\\dfrac {1} {2}"}));
}

TEST_F(MathRun, StrokeLinesSendTheirCompletePairs)
{
    // The character sent after each line shows whether the stroke went out: its range is "1:0-0"
    // behind a stroke and "0:0-0" when it is the first unit. 1e39 is beyond the range of a float
    // and so counts as unreadable.
    const struct {
        const wchar_t* line;
        std::vector<Stroke> ink;  // then the character
        const char* ranges;
    } cases[] = {
        {L"AddStroke 1 2 3 4 5", {Stroke({{1, 2}, {3, 4}})}, "0:0-1 1:0-0"},
        {L"addstroke2 7 1 2 3 4", {Stroke({{1, 2}, {3, 4}})}, "0:0-1 1:0-0"},
        {L"AddStroke 1 2 x 3 4", {Stroke({{1, 2}})}, "0:0-0 1:0-0"},
        {L"AddStroke  1.5e1  -2 ", {Stroke({{15, -2}})}, "0:0-0 1:0-0"},
        // Once a number fails, nothing later on the line is read.
        {L"addstroke2 x 1 2 3 4", {}, "0:0-0"},
        // Not sent, so not in the ink: the ranges of later units name their
        // own strokes.
        {L"AddStroke", {}, "0:0-0"},
        {L"AddStroke 1e39 2", {}, "0:0-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.line));
        ASSERT_EQ(run(L"AddResource plain.res\n" + std::wstring(c.line) + L"\nAddCharacter 0 0 1 1 x 1\n"), "");
        ASSERT_EQ(context.resultCount(), 1u);
        std::vector<Stroke> ink = c.ink;
        // The character adds its empty stroke to the expected ink.
        ink.push_back(Stroke());
        EXPECT_EQ(result(0).ink(), std::vector<StrokeList>{strokes(ink)});
        EXPECT_EQ(rootRanges(result(0)), c.ranges);
    }
}

TEST_F(MathRun, FieldsWithoutATreeGiveEmptyResults)
{
    writeAnswer("none.res", "null");
    // No ink and no character: no document reaches the engine.
    ASSERT_EQ(run(L"AddResource plain.res\nStartField\nAddResource none.res\nAddStroke 1 1 2 2\n"), "");
    // A resource is enough for a field to give a result, even with no units at all.
    ASSERT_EQ(context.resultCount(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(result(k).isEmpty());
        EXPECT_EQ(result(k).label(), L"");
        EXPECT_EQ(result(k).getMathML(), L"");
        EXPECT_EQ(result(k).engineResult().object(), nullptr);
    }
    EXPECT_TRUE(result(0).ink().empty());
    // The ink stays with the result although the engine gave no tree for it.
    EXPECT_EQ(result(1).ink(), std::vector<StrokeList>{strokes({Stroke({{1, 1}, {2, 2}})})});
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MathRun, TheScratchOutSensitivityGoesToItsFieldsRecognizerOnly)
{
    const auto sensitivity = [this] {
        // The start value lies outside the levels tested, so a read that fails cannot pass for one
        // of them.
        float value = -1.0f;
        EXPECT_TRUE(getEngineProperty(engine(), recognizer->recognizerObject(), QZ_P_MATH_SCRATCH_OUT_SENSITIVITY,
                                      value));
        return value;
    };
    // A failed run leaves the field's objects to look at.
    EXPECT_EQ(run(L"AddResource failing.res\nSetScratchOutDetectionSensitivity 35\nAddStroke 0 0 1 0\n"),
              "EndField: MISSING_MATH_ALPHABET_KNOWLEDGE!");
    // The script's level is a percentage: 35 reaches the engine as 0.35.
    EXPECT_EQ(sensitivity(), 0.35f);

    // The level is set in the first field, which succeeds; the failing second field is the one
    // whose recognizer can be read, and it shows that nothing was carried over.
    EXPECT_EQ(run(L"SetScratchOutDetectionSensitivity 35\nAddResource plain.res\nAddStroke 0 0 1 0\n"
                  L"StartField next\nAddResource failing.res\nAddStroke 0 0 1 0\n"),
              "EndField: MISSING_MATH_ALPHABET_KNOWLEDGE!");
    EXPECT_EQ(context.resultCount(), 1u);
    EXPECT_EQ(sensitivity(), 0.5f) << "the engine's own default";

    EXPECT_EQ(run(L"AddResource failing.res\nSetScratchOutDetectionSensitivity 35\n"
                  L"SetScratchOutDetectionSensitivity many\n"),
              "EndField: MISSING_MATH_ALPHABET_KNOWLEDGE!");
    EXPECT_EQ(sensitivity(), 0.35f) << "an unreadable level changes nothing";
}

TEST_F(MathRun, TheNodeLimitGoesToTheEngineAtOnceAndStays)
{
    // The limit is a property of the engine's node type, not of an object, so it can be read
    // without any field.
    const auto limit = [this] {
        std::uint32_t value = 12345;
        EXPECT_EQ(engineApi().qzGetTypeProperty(engine(), QZ_T_MATH_NODE, 0, &value, sizeof value), 1);
        return value;
    };
    ASSERT_EQ(run(L"SetUserMathNodeLimit 2000\n"), "");
    EXPECT_EQ(limit(), 2000u);
    EXPECT_EQ(qztest::liveObjects(engine()), 0) << "no field object was made for it";

    const std::wstring threeUnits = L"AddResource plain.res\nAddStroke 0 0 1 0\nAddStroke 0 0 0 1\nAddStroke 0 0 1 0\n";
    // A root over one unit holds two nodes, over three units six.
    EXPECT_EQ(run(L"SetUserMathNodeLimit 3\nAddResource plain.res\nAddStroke 0 0 1 0\nStartField\n" + threeUnits),
              "EndField: LIMIT_EXCEEDED!");
    // The first field's two nodes stay within the limit of 3 and give a result; the second field's
    // six exceed it.
    EXPECT_EQ(context.resultCount(), 1u);
    EXPECT_EQ(run(threeUnits), "EndField: LIMIT_EXCEEDED!") << "the limit outlives the run";

    // An unreadable number sets 0, and the three units that just failed now pass: 0 does not limit
    // the tree.
    EXPECT_EQ(run(L"SetUserMathNodeLimit none\n" + threeUnits), "");
    EXPECT_EQ(limit(), 0u);
    EXPECT_EQ(run(L"SetUserMathNodeLimit -5\n" + threeUnits), "");
    // A negative number wraps around in 32 bits: 4294967296 - 5 = 4294967291.
    EXPECT_EQ(limit(), 4294967291u);
    EXPECT_EQ(run(L"SetUserMathNodeLimit 4294967296\n"), "");
    EXPECT_EQ(limit(), 0u) << "beyond 32 bits is unreadable";
}

TEST_F(MathRun, FailuresNameTheirLineAndLeaveNothingBehind)
{
    // Each script is appended inside a second, still open field. The message starts with the
    // failing line as written, double blank included; a field that fails at the end of the script
    // is reported under "EndField" although no such line is there.
    const struct {
        const wchar_t* script;
        const char* error;
    } cases[] = {
        {L"AddResource missing.res", "AddResource missing.res: Cannot open file missing.res!"},
        {L"AddResource bad.res", "AddResource bad.res: UNSUPPORTED_SERIALIZATION!"},
        {L"AddResource failing.res\nAddCharacter 0 0 1 1 x 1", "EndField: MISSING_MATH_ALPHABET_KNOWLEDGE!"},
        {L"AddResource failing.res\nStartField  second", "StartField  second: MISSING_MATH_ALPHABET_KNOWLEDGE!"},
        {L"LoadDravelinEngine /tmp/other.so", "LoadDravelinEngine /tmp/other.so: engine library not allowed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(run(L"AddResource plain.res\nAddStroke 1 1\nStartField\nAddStroke 2 2\n" + std::wstring(c.script)),
                  c.error);
        EXPECT_EQ(context.resultCount(), 1u) << "the field before the failure keeps its result";
        EXPECT_EQ(liveObjectsAfterwards(), 0);
    }
}

TEST_F(MathRun, ScriptedTreesGiveTheirTextsAndHostileOnesGiveNone)
{
    // One list of 20001 children tests breadth, where the chain of strokes further down tests
    // depth.
    std::string wide = R"({"rule": "vertical list", "children": ["x")";
    for (int k = 0; k < 20000; ++k)
        wide += R"(, "y")";
    wide += "]}";
    const struct {
        const char* what;
        std::string tree;
        // Whether both writers give a text; the LaTeX label and the MathML are expected to succeed
        // or fail together.
        bool written;
        std::wstring label;  // when it matters
    } cases[] = {
        {"letters beyond ASCII", R"({"rule": "horizontal pair", "children": ["é", "α"]})", true, L"é\\alpha "},
        {"a rule the writers do not know", R"({"rule": "vector", "children": ["x", "y"]})", false, L""},
        {"a rule name at its length limit", R"({"rule": ")" + std::string(255, 'r') + R"(", "children": []})",
         false, L""},
        {"a node of no parse-tree type", R"({"rule": "fraction", "children": ["-", {"foreign": true}, "2"]})",
         false, L""},
        {"a label at its length limit", R"(")" + std::string(255, 'a') + R"(")", true, L""},
        {"a wide tree", wide, true, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is overwritten for each case and read anew by the AddResource of the next
        // run.
        writeAnswer("tree.res", c.tree);
        ASSERT_EQ(run(L"AddResource tree.res\nAddStroke 1 1\n"), "");
        ASSERT_EQ(context.resultCount(), 1u);
        const MathRecognitionResult& math = result(0);
        EXPECT_FALSE(math.isEmpty()) << "the tree is there to look at";
        EXPECT_EQ(!math.label().empty(), c.written);
        EXPECT_EQ(!math.getMathML().empty(), c.written);
        if (!c.label.empty()) {
            EXPECT_EQ(math.label(), c.label);
        }
        EXPECT_EQ(liveObjectsAfterwards(), 0);
    }
}

TEST_F(MathRun, ACharacterTextBeyondTheLabelsRoomIsCutBetweenCharacters)
{
    // 1200 bytes of UTF-8 go to the engine whole; its labels hold 255 bytes.
    ASSERT_EQ(run(L"AddResource plain.res\nAddCharacter 0 0 1 1 " + std::wstring(600, L'\u00e9') + L" 1\n"), "");
    ASSERT_EQ(context.resultCount(), 1u);
    // Each é takes two bytes, so 127 of them fill 254 of the 255; half of the next would fit, but
    // it is left out whole.
    EXPECT_EQ(result(0).label(), std::wstring(127, L'\u00e9'));
    EXPECT_FALSE(result(0).getMathML().empty());
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MathRun, TheDeepestDefaultTreeIsWritten)
{
    // The default recognition chains units as deep as the engine allows.
    std::wstring script = L"AddResource plain.res\n";
    for (int k = 0; k < 1000; ++k)
        script += L"AddStroke 0 0 10 0\n";
    ASSERT_EQ(run(script), "");
    ASSERT_EQ(context.resultCount(), 1u);
    // Each flat stroke reads as "-", so a label of 1000 signs shows that no level of the chain was
    // lost.
    EXPECT_EQ(result(0).label(), std::wstring(1000, L'-'));
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(MathRun, StrokeLinesGiveTheStrokeTheyCarry)
{
    Script script = Script::parse(L"AddResource plain.res\n");
    // The line's text holds other numbers than the stroke it carries, so the ink expected below
    // can only come from the carried one.
    script.append(quillane::testing::carryingLine(4, Stroke{{1, 1}, {2, 2}}, L"9 90 90"));
    ASSERT_EQ(run(script), "");
    ASSERT_EQ(context.resultCount(), 1u);
    EXPECT_EQ(result(0).ink(), std::vector<StrokeList>{strokes({Stroke({{1, 1}, {2, 2}})})});
}
