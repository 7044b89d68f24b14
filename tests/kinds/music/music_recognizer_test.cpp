// The music recognizer run as the program runs it: a page's script through
// the page's context, against the substitute engine loaded as the program
// loads it. Scores come from the engine's default recognition of the typed
// elements or from answers scripted in resource files.
#include "kinds/music/music_recognizer.h"
#include "kinds/music/music_result.h"

#include "musicxml_lint.h"
#include "recognition/engine_support.h"
#include "recognition/engine_trace.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"
#include "tests/document/carried_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quillane;

namespace {

class MusicRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp.write("plain.res", R"({"qzres": 1, "type": "music"})");
        temp.write("failing.res", R"({"qzres": 1, "type": "music", "runError": "MISSING_MUSIC_ALPHABET_KNOWLEDGE"})");
        writeAnswer("none.res", "null");
        writeAnswer("unwritable.res", R"({"parts": [{"elements": [{"note": {"type": 7, "pitch": [3, 5, 0]}}]}]})");
        writeAnswer("one_note.res",
                    R"({"parts": [{"elements": [{"clef": {"sign": 0, "line": 2, "octave": 0}},
                       {"note": {"type": 2, "pitch": [3, 5, 0]}}]}]})");
    }

    void writeAnswer(const std::string& name, const std::string& score) const
    {
        temp.write(name, R"({"qzres": 1, "type": "music", "answer": {"kind": "music", "score": )" + score + "}}");
    }

    // Runs the page script after a prologue that adds the temporary folder
    // to the resource folders, with a new recognizer (kept for a look
    // afterwards); the text of the exception that ended it, or "".
    std::string run(const std::wstring& script) { return run(Script::parse(script)); }
    std::string run(const Script& script)
    {
        recognizer = std::make_unique<MusicRecognizer>(context);
        const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
        try {
            context.runScript(recognizer.get(), prologue, script, [](RecognitionResult*) {});
        } catch (const QuillaneException& e) {
            return e.what();
        }
        return "";
    }
    const MusicRecognitionResult& result(std::size_t index) const
    {
        return dynamic_cast<const MusicRecognitionResult&>(*context.result(index));
    }
    // What the engine still holds once the recognizer and the results are
    // gone.
    std::int32_t liveObjectsAfterwards()
    {
        const EngineHandle engine = context.engine();
        recognizer.reset();
        {
            RecognitionContext dropped;
            context.swapResults(dropped);
        }
        return qztest::liveObjects(engine.get());
    }
    void traceCalls() { trace.start(temp.path() / "trace.log"); }

    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    qztest::EngineTrace trace;
    RecognitionContext context;
    std::unique_ptr<MusicRecognizer> recognizer;
};

std::string logicErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "nothing thrown";
}

StrokeList strokes(std::vector<Stroke> list)
{
    return StrokeList(list.begin(), list.end());
}

} // namespace

TEST_F(MusicRun, AFieldOfTypedElementsGivesItsScoreAsMusicXml)
{
    ASSERT_EQ(run(L"AddResource plain.res\n"
                  L"AddStaff 5 10 2\n"
                  L"AddClef G 0 0 0 8 5 14\n"
                  L"AddTimeSignature common 6 10 4 8\n"
                  L"AddHead black 12 17 2 2\n"
                  L"AddStem up 13.5 11 0.2 7\n"
                  L"AddHead white 20 15 2 2\n"
                  L"AddStroke 12 17 14 19\n"
                  L"AddCharacter 30 10 4 8 4 0.9\n"
                  L"AddRest quarter 40 12 2 6\n"),
              "");
    ASSERT_EQ(context.resultCount(), 1u);
    const MusicRecognitionResult& music = result(0);
    EXPECT_EQ(music.name(), L"");
    EXPECT_EQ(music.label(), L"");
    EXPECT_FALSE(music.isEmpty());
    ASSERT_EQ(music.staffs().size(), 1u);
    EXPECT_EQ(music.staffs()[0].count, 5u);
    EXPECT_EQ(music.characterBoxes(), (std::vector<CharacterBox>{CharacterBox{30, 10, 4, 8, 0}}));
    EXPECT_EQ(music.ink(), std::vector<StrokeList>{strokes({Stroke({{12, 17}, {14, 19}}), Stroke()})});

    const std::string& xml = music.musicXml();
    EXPECT_EQ(music.getMusicXmlText(), widenUtf8(music.musicXml()));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
    // The black head on the staff's second line from the bottom is a G4
    // quarter; the white one without a stem a whole note.
    EXPECT_NE(xml.find("<step>G</step>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<type>quarter</type>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<type>whole</type>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<rest/>"), std::string::npos) << xml;
    EXPECT_EQ(qztest::musicXmlProblems(temp.path(), xml), "") << xml;

    // Nothing stays behind the result, the score included.
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MusicRun, ScoresOfScriptedAnswers)
{
    ASSERT_EQ(run(L"StartField one\nAddResource one_note.res\nAddStroke 0 0 1 1\n"
                  L"StartField none\nAddResource none.res\nAddStroke 0 0 1 1\n"
                  L"StartField unwritable\nAddResource unwritable.res\nAddStroke 0 0 1 1\n"),
              "");
    ASSERT_EQ(context.resultCount(), 3u);
    const std::string& xml = result(0).musicXml();
    EXPECT_NE(xml.find("<step>C</step>"), std::string::npos) << xml;
    EXPECT_EQ(qztest::musicXmlProblems(temp.path(), xml), "") << xml;

    // A run without a score gives an empty result: no document, no text.
    EXPECT_TRUE(result(1).isEmpty());
    EXPECT_EQ(result(1).musicXml(), "");
    EXPECT_EQ(result(1).getMusicXmlText(), L"No result");
    EXPECT_EQ(result(1).ink(), std::vector<StrokeList>{strokes({Stroke({{0, 0}, {1, 1}})})});

    // A score the writer cannot write keeps its document for the tree, but
    // has no text.
    EXPECT_FALSE(result(2).isEmpty());
    EXPECT_EQ(result(2).getMusicXmlText(), L"No result");
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MusicRun, TheCommandWords)
{
    const struct {
        const wchar_t* line;
        bool handled;
    } cases[] = {
        {L"AddStaff 5 10 2", true},
        {L"ADDSTAFF 5 10 2", true},
        {L"addstaff", true},  // unread arguments: nothing done, still handled
        {L"Add_Staff 5 10 2", false},
        {L"AddArppegiate arpeggiate-up 1 2 3 4", true},
        {L"AddArpeggiate arpeggiate-up 1 2 3 4", false},
        {L"addtupletbracket start-above 1 2 3 4", true},
        {L"AddLedgerLine 1 2", true},
        {L"AddHead purple 1 2 3 4", true},
        {L"AddResDir /nowhere", true},
        {L"AddStroke", true},
        {L"ADDSTROKE2 1", true},
        {L"AddCharacter 1 2", true},
        {L"SetScratchOutDetectionSensitivity x", true},
        {L"setusermusicelementlimit x", true},
        {L"StartField name", true},
        {L"EndField", true},
        {L"End_Field", false},
        {L"AddActiveBox 0 0 10 10", false},
        {L"SetUserMathNodeLimit 5", false},
        {L"createengine", false},
        {L"", false},
    };
    MusicRecognizer music(context);
    for (const auto& c : cases)
        EXPECT_EQ(music.processLine(ScriptLine::fromText(c.line)), c.handled) << std::wstring(c.line);
    EXPECT_TRUE(music.processLine(ScriptLine(L"LoadDravelinEngine", qztest::widePath(qztest::engineLibraryPath()))));
    EXPECT_EQ(context.resultCount(), 0u);
}

TEST_F(MusicRun, EachLineSendsItsRecordToItsSlot)
{
    const struct {
        const wchar_t* line;
        const char* call;  // the document's call, "" for none
    } cases[] = {
        {L"AddStaff 5 10 2.5", "9050/1 5 10 2.5 -> 1"},
        {L"AddDecoration downbow below 1 2 3 4", "9050/3 15 1 0 0 0 1 2 3 4 -> 1"},
        {L"AddBar heavy-light backward 1 2 3 4", "9050/4 4 2 0 0 0 1 2 3 4 -> 1"},
        {L"AddClef C -1 7.5 1 2 3 4", "9050/5 2 -1 0 0 7.5 1 2 3 4 -> 1"},
        {L"AddAccidental flat-flat 1 2 3 4", "9050/6 4 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddTimeSignature alla-breve 1 2 3 4", "9050/7 2 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddHead white 1 2 3 4", "9050/8 1 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddStem down-flag4 1 2 3 4", "9050/9 9 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddBeam below 1 2 down 0.5 1 2 3 4", "9050/10 1 1 2 2 0.5 1 2 3 4 -> 1"},
        {L"AddDots 2 1 2 3 4", "9050/11 2 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddTieOrSlur below 1 2 3 4", "9050/12 1 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddLedgerLine 1 2 3 4", "9050/13 0 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddRest 64th 1 2 3 4", "9050/14 6 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddArppegiate non-arpeggiate 1 2 3 4", "9050/21 3 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddTupletBracket end-below 1 2 3 4", "9050/22 3 0 0 0 0 1 2 3 4 -> 1"},
        {L"AddStroke 1 2 3 4 5", "9050/2 8 8 2 -> 1"},
        {L"addstroke2 7 1 2 3 4", "9050/2 8 8 2 -> 1"},
        {L"AddStroke", ""},
        {L"AddHead purple 1 2 3 4", ""},
        {L"AddStaff -1 10 2", ""},
        {L"AddCharacter 1 2 3 4 x 0.5", "9050/15 1 2 3 4 -> 1"},
    };
    traceCalls();
    const std::vector<std::string> slots = {"9050/1",  "9050/2",  "9050/3",  "9050/4",  "9050/5",  "9050/6",
                                            "9050/7",  "9050/8",  "9050/9",  "9050/10", "9050/11", "9050/12",
                                            "9050/13", "9050/14", "9050/15", "9050/21", "9050/22"};
    for (const auto& c : cases) {
        // The engine keeps tracing into one file: the line's calls are the
        // ones after those of the lines before.
        const std::size_t before = trace.calls(slots).size();
        ASSERT_EQ(run(c.line), "") << narrowToUtf8(c.line);
        const std::vector<std::string> all = trace.calls(slots);
        const std::vector<std::string> calls(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_EQ(calls, c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << narrowToUtf8(c.line);
    }
}

TEST_F(MusicRun, FieldsNeedAResourceAndEndAtTheirWords)
{
    traceCalls();
    ASSERT_EQ(run(L"StartField\n"
                  L"AddStroke 1 1\nAddHead black 1 2 3 4\n"
                  L"StartField first\nAddResource plain.res\nAddResource one_note.res\nAddStroke 0 0 10 0\n"
                  L"endfield\nAddResource none.res\nAddCharacter 0 0 1 1 x 1\n"
                  L"STARTFIELD third\nAddStroke 5 5\n"),
              "");
    // A document per field with input, a recognizer per field with a
    // resource. The field without a resource gives nothing; the closing EndField
    // after the third finds no recognizer.
    ASSERT_EQ(context.resultCount(), 2u);
    // Both resources went to one recognizer, the scripted answer winning.
    EXPECT_NE(result(0).musicXml().find("<step>C</step>"), std::string::npos);
    EXPECT_EQ(result(1).musicXml(), "");
    EXPECT_EQ(trace.calls({"qzCreateObject"}),
              (std::vector<std::string>{"qzCreateObject 9000 ->", "qzCreateObject 9003 ->",
                                        "qzCreateObject 9000 ->", "qzCreateObject 9003 ->", "qzCreateObject 111 ->",
                                        "qzCreateObject 9000 ->", "qzCreateObject 9000 ->"}))
        << trace.text();
    EXPECT_EQ(trace.calls({"9052/0"}).size(), 2u);
    // A resource is read before its field's recognizer is made.
    const std::vector<std::string> loads = trace.calls({"qzLoadObject", "qzCreateObject"});
    ASSERT_GE(loads.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(loads.begin() + 1, loads.begin() + 3),
              (std::vector<std::string>{"qzLoadObject ->", "qzCreateObject 9003 ->"}));
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MusicRun, SettingsOfTheField)
{
    traceCalls();
    ASSERT_EQ(run(L"SetScratchOutDetectionSensitivity 50\nAddStroke 1 1\n"
                  L"StartField a\nSetScratchOutDetectionSensitivity 25\nAddResource plain.res\nAddStroke 1 1\n"
                  L"SetUserMusicElementLimit 70000\nSetUserMusicElementLimit -1\nSetUserMusicElementLimit none\n"
                  L"StartField b\nAddResource plain.res\nAddStroke 1 1\n"),
              "");
    // Only the field with a resource sends its sensitivity, just before its
    // run; the next field has none.
    EXPECT_EQ(trace.calls({"qzSetProperty", "9052/0"}),
              (std::vector<std::string>{"qzSetProperty " + std::to_string(QZ_PROPERTY_MUSIC_SCRATCH_OUT) + " 4 -> 1",
                                        "9052/0 null null -> 1", "9052/0 null null -> 1"}))
        << trace.text();
    // The element limit goes to the engine at once, a negative text wrapping.
    EXPECT_EQ(trace.calls({"qzSetTypeProperty"}),
              (std::vector<std::string>{"qzSetTypeProperty 9006 0 4 -> 1", "qzSetTypeProperty 9006 0 4 -> 1"}))
        << trace.text();
    std::uint32_t limit = 0;
    ASSERT_EQ(engineApi().qzGetTypeProperty(context.engine().get(), QZ_T_MUSIC_ELEMENT, 0, &limit, sizeof limit), 1);
    EXPECT_EQ(limit, 0xFFFFFFFFu);
}

TEST_F(MusicRun, FailuresNameTheirLine)
{
    const struct {
        const wchar_t* script;
        const char* error;
    } cases[] = {
        {L"AddResource failing.res\nAddStroke 1 1\nendfield", "endfield: MISSING_MUSIC_ALPHABET_KNOWLEDGE!"},
        {L"AddResource nowhere.res", "AddResource nowhere.res: Cannot open file nowhere.res!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), c.error) << narrowToUtf8(c.script);
    }
    EXPECT_EQ(liveObjectsAfterwards(), 0);
}

TEST_F(MusicRun, TheRecognizerObjectIsTypedWhereverItIsTaken)
{
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    MusicRecognizerRef made = createMusicRecognizerObject(engine);
    ASSERT_NE(made.object(), nullptr);

    // A music document is no music recognizer.
    EngineObjectRef document = createCheckedEngineObject(engine, QZ_T_MUSIC_DOCUMENT);
    EXPECT_EQ(logicErrorOf([&] { MusicRecognizerRef(engine, engineApi().qzAcquireObject(e, document.object())); }),
              "incompatible reference type");
    EXPECT_EQ(logicErrorOf([&] { musicRecognizerInkRanges(engine, document.object()); }),
              "incompatible reference type");
    EXPECT_EQ(logicErrorOf([&] { MusicResampledInk(e, engine, document.object()); }),
              "incompatible reference type");

    // After a run, the ink as the engine resampled it.
    const auto& documents = requireEngineInterface<qzMusicDocumentTable>(e, QZ_IF_MUSIC_DOCUMENT);
    const float x[] = {0, 4};
    const float y[] = {0, 0};
    ASSERT_EQ(documents.addStroke(e, document.object(), x, sizeof(float), y, sizeof(float), 2), 1);
    const EngineObjectRef plain = loadEngineResource(engine, {qztest::widePath(temp.path())}, L"plain.res");
    ASSERT_EQ(requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)
                  .attach(e, made.object(), plain.object()),
              1);
    ASSERT_EQ(requireEngineInterface<qzMusicRecognizerTable>(e, QZ_IF_MUSIC_RECOGNIZER)
                  .recognize(e, made.object(), document.object(), nullptr, nullptr),
              1);
    const MusicResampledInk ink(e, engine, made.object());
    ASSERT_EQ(ink.strokes().size(), 1u);
    EXPECT_EQ(ink.strokes()[0].front(), (Point{0, 0}));
    EXPECT_EQ(ink.strokes()[0].back(), (Point{4, 0}));
    EXPECT_NO_THROW(musicRecognizerInkRanges(engine, made.object()));
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(MusicRun, StrokeLinesGiveTheStrokeTheyCarry)
{
    Script script = Script::parse(L"AddResource none.res\n");
    script.append(quillane::testing::carryingLine(4, Stroke{{1, 1}, {2, 2}}, L"9 90 90"));
    ASSERT_EQ(run(script), "");
    ASSERT_EQ(context.resultCount(), 1u);
    EXPECT_EQ(result(0).ink(), std::vector<StrokeList>{strokes({Stroke({{1, 1}, {2, 2}})})});
}
