// Scripted scores: a music answer in a resource file gives exactly the score
// it describes, with every object the MusicXML writer and the result tree
// read; hostile scores load as written; answers that break the format are
// refused when they load.
#include "music_fixture.h"

#include <filesystem>
#include <string>

using qztest::MusicTest;

namespace {

// Writes a music answer as JSON text, loads it as a resource and checks what the engine then makes
// of it. Accepted answers go through scoreOf, which runs a recognizer over scripted ink and
// returns the score as indented text. Tests about identity, corrections or the property run the
// recognizer themselves and release the handles they took. Refused answers stop at load, so those
// cases never create a recognizer or a document.
class MusicAnswerTest : public MusicTest {
protected:
    // Runs the resource over a document holding these strokes (x, y pairs;
    // an empty one stands for a character); answers the score as text.
    std::string scoreOf(const std::string& resource, const std::vector<std::vector<float>>& ink = {})
    {
        // The answer must load here, since recognizerWith expects a non-null resource. Answers
        // meant to be refused call load directly.
        qzObject recognizer = recognizerWith(resource);
        qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
        // Characters and strokes share one numbering in the order they are added. In the ink {4
        // points}, {3 points}, {}, {1 point} the character is number 2, and a range [2, 0, -1]
        // refers to it.
        for (const std::vector<float>& stroke : ink) {
            // An empty vector can't go to addStroke, which takes the addresses of its first two
            // floats, so emptiness is free to mark a character.
            if (stroke.empty())
                addCharacter(document, 0, 0, 1, 1, {{"x", 1.0f}});
            else
                addStroke(document, stroke);
        }
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // don't compile in a function that returns a string.
        EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
        // The recognizer goes before the score is read, so each use of scoreOf also shows that a
        // result doesn't depend on its recognizer staying alive.
        release(recognizer);
        std::string out = describeScoreOf(document);
        release(document);
        return out;
    }
};

// Every kind of element, every part of one, ties, slurs and tuplets shared by
// id, texts, ranges and two parts.
constexpr const char* kFullScore = R"("score": {"parts": [
  {"elements": [
    {"clef": {"sign": 0, "line": 2, "octave": -1, "ranges": [[0, 0, -1]]}},
    {"key": {"fifths": 2, "cancel": -1, "accidentals": [1, {"type": 3, "ranges": [[1, 0, 2]]}]}},
    {"time": {"kind": 0, "beats": "6", "beatType": {"text": "8", "ranges": [[2, 0, 0]]}}},
    {"note": {"type": 3, "pitch": [3, 5, 1], "line": -2, "head": 0, "stem": {"type": 1, "ranges": [[1, 0, -1]]},
              "accidental": 1, "dots": 1, "beams": [0, 3], "beamBegin": {"placement": 0, "left": 1, "right": 2},
              "tieStart": {"id": "t", "placement": 1},
              "slurStarts": ["a", {"id": "b", "placement": 1, "ranges": [[0, 1, 2]]}],
              "ledgers": 2, "decorations": [{"symbol": 4, "placement": 1}, 13],
              "tupletStart": {"id": "u", "placement": 0, "brackets": [1, {"type": 2, "ranges": [[1, 0, 0]]}],
                              "number": "3:2"},
              "timeModification": [5, 3, 2, 0], "ranges": [[0, 0, -1], [1, 0, -1]]}},
    {"note": {"type": 3, "pitch": [4, 5, 0], "tieStop": "t", "slurStops": ["b"], "tupletStop": "u",
              "beamEnd": 1, "timeModification": [5, 3, 2, 0]}},
    {"rest": {"type": 2, "dots": {"count": 2, "ranges": [[3, 0, 0]]}, "slurStops": ["a"], "decorations": [0],
              "duration": 700}},
    {"bar": {"style": 4, "repeat": 1, "decorations": [{"symbol": 0, "placement": 1}], "ranges": [[9, 0, -1]]}},
    {"chord": {"stem": 6, "arpeggiate": 1, "beams": [2], "ledgers": [{"ranges": [[2, 0, 1]]}],
               "slurStarts": ["c"], "ranges": [[3, 0, -1]],
               "notes": [{"type": 1, "pitch": [3, 5, 0], "head": 1},
                         {"type": 1, "pitch": [5, 5, 0], "head": 1, "dots": 1}]}}
  ]},
  {"elements": [{"note": {"type": 0, "slurStops": ["c"]}}]}
]})";

// Compares the whole text, so a missing, extra or reordered line fails as well as a wrong value.
// The answer mixes the short and long forms of members: a plain 13 becomes decoration 13/0,
// "beamEnd": 1 becomes 1/0/0, and "ledgers": 2 becomes two ledgers without ranges.
TEST_F(MusicAnswerTest, ScriptedScoreIsBuiltAsWritten)
{
    // Strokes of 4 and 3 points, a character, a stroke of 1 point: a last
    // point of -1 becomes 3, 2, 0 and 0; stroke 9 does not exist.
    const std::string described =
        scoreOf(scripted(kFullScore), {{0, 0, 1, 1, 2, 2, 3, 3}, {5, 5, 6, 6, 7, 7}, {}, {9, 9}});
    // Durations count 480 to a quarter. The first note is an eighth (240), dotted to 360, and 3 in
    // the time of 2 makes it 240; the second is 240 * 2 / 3 = 160. The rest keeps its scripted 700
    // whatever its type and dots say. Ids become numbers in the order the walk meets them: t is 1,
    // a is 2, b is 3, u is 4, and c is 5 even though its stop lies in the other part.
    EXPECT_EQ(described, R"(score parts=2
 part
  clef sign=0 line=2 octave=-1 @0:0-3
  key fifths=2 cancel=-1
   accidental 1
   accidental 3 @1:0-2
  time kind=0
   beats "6"
   beatType "8" @2:0-0
  note type=3 pitch=3/5/1 line=-2 duration=240 tm=5/3/2/0 @0:0-3,1:0-2
   head 0
   stem 1 @1:0-2
   accidental 1
   dots 1
   beams 0,3
   beamBegin 0/1/2
   tieStart #1 placement=1
   slurStart #2 placement=0
   slurStart #3 placement=1 @0:1-2
   ledger
   ledger
   decoration 4/1
   decoration 13/0
   tupletStart #4 placement=0
    bracket 1
    bracket 2 @1:0-0
    number "3:2"
  note type=3 pitch=4/5/0 line=0 duration=160 tm=5/3/2/0
   beamEnd 1/0/0
   tieStop #1 placement=1
   slurStop #3 placement=1 @0:1-2
   tupletStop #4 placement=0
    bracket 1
    bracket 2 @1:0-0
    number "3:2"
  rest type=2 duration=700 tm=0/0/0/0
   dots 2 @3:0-0
   slurStop #2 placement=0
   decoration 0/0
  bar style=4 repeat=1 @9:0-0
   decoration 0/1
  chord @3:0-0
   stem 6
   arpeggiate 1
   beams 2
   slurStart #5 placement=0
   ledger @2:0-1
   note type=1 pitch=3/5/0 line=0 duration=960 tm=0/0/0/0
    head 1
   note type=1 pitch=5/5/0 line=0 duration=1440 tm=0/0/0/0
    head 1
    dots 1
 part
  note type=0 pitch=0/0/0 line=0 duration=1920 tm=0/0/0/0
   slurStop #5 placement=0
)");
}

// Checks identity on the handles themselves, which the text form shows only through its "#n"
// numbers.
TEST_F(MusicAnswerTest, AStartAndItsStopAreOneObjectWithEqualIdentityRecords)
{
    // The ranges stand at the start alone; the rest's stop is a bare id. Whatever the stop reports
    // must therefore come from the shared object.
    qzObject recognizer = recognizerWith(scripted(R"("score": {"parts": [{"elements": [
        {"note": {"slurStarts": [{"id": "s", "ranges": [[4, 0, 2]]}]}}, {"rest": {"slurStops": ["s"]}}]}]})"));
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    ASSERT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1);
    // The list is flat over the parts, so index 0 is the note and index 1 the rest. Their slurs
    // are read through different tables, notes for the start and rests for the stop.
    const std::vector<qzObject> elements = elementsOf(document);
    qzObject started = notes->slurStartAt(engine, elements[0], 0);
    qzObject stopped = rests->slurStopAt(engine, elements[1], 0);
    EXPECT_EQ(api.IsSame(engine, started, stopped), 1);
    // The document has no ink at all, yet the range keeps its written end of 2. An end that is
    // written out isn't checked against the strokes; -1 is the value that gets resolved.
    EXPECT_EQ(rangesOf(started), "4:0-2");
    EXPECT_EQ(rangesOf(stopped), "4:0-2");
    // started and stopped are one object but two references, one from each getter, so both are
    // released.
    for (qzObject o : {stopped, started, elements[0], elements[1], document, recognizer})
        release(o);
}

// Searches for fragments instead of comparing the whole text, which would be swamped by the
// repeated slurs, decorations and the long beats text.
TEST_F(MusicAnswerTest, HostileScoresLoadAsWritten)
{
    // Seventeen slurs open at once, more than 16 decorations of one class,
    // values beyond every word list, a text at its limit: the application
    // must cope with them, so the engine passes them on.
    std::string slursOpen, decorationsMany;
    // Builds the ids s0 to s16 and seventeen 4s. The separator goes before each item but the
    // first, so the lists can be spliced into the JSON as they are.
    for (int i = 0; i < 17; ++i) {
        slursOpen += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\"";
        decorationsMany += std::string(i ? "," : "") + "4";
    }
    // One byte more is refused, as the case "text of 1024 bytes" below shows.
    const std::string longest(1023, 'x');
    const std::string described = scoreOf(scripted(R"("score": {"parts": [{"elements": [
        {"note": {"type": 7, "pitch": [8, -1, 3], "head": -1, "stem": 10, "accidental": 5, "dots": -1,
                  "beams": [5, -1], "slurStarts": [)" + slursOpen + R"(], "decorations": [)" + decorationsMany +
                                              R"(, 16, -1], "timeModification": [9, 0, 0, 2147483647]}},
        {"clef": {"sign": 5, "line": 2147483647, "octave": -2147483648}},
        {"time": {"kind": 3, "beats": ")" + longest + R"("}},
        {"rest": {"type": -1, "duration": -1}}]}]})"));
    // "failed" means the duration call returned -1 and left an error. The note itself still loads
    // and its other values can be read, so a value the engine can't compute with surfaces at that
    // getter and not at load.
    EXPECT_NE(described.find("note type=7 pitch=8/-1/3 line=0 duration=failed tm=9/0/0/2147483647"),
              std::string::npos)
        << described;
    // The walk hands out a new number only for an object it hasn't met, so reaching #17 proves
    // seventeen separate slurs.
    EXPECT_NE(described.find("slurStart #17 placement=0"), std::string::npos);
    // These two follow the seventeen 4s, and finding them side by side shows that the list is
    // neither cut short nor reordered.
    EXPECT_NE(described.find("decoration 16/0\n   decoration -1/0"), std::string::npos);
    // Three spaces, because the children of a note lie at depth 3: score 0, part 1, element 2.
    EXPECT_NE(described.find("head -1\n   stem 10\n   accidental 5\n   dots -1\n   beams 5,-1"), std::string::npos);
    // Both ends of the 32-bit range must come through unchanged.
    EXPECT_NE(described.find("clef sign=5 line=2147483647 octave=-2147483648"), std::string::npos);
    // The closing quote matters: without it a longer text would match too.
    EXPECT_NE(described.find("beats \"" + longest + "\""), std::string::npos);
    // Here -1 is the scripted duration and no error is set, so it is written as a number, unlike
    // the note's "failed" above.
    EXPECT_NE(described.find("rest type=-1 duration=-1 tm=0/0/0/0"), std::string::npos) << described;
}

// Separates having no score from having an empty one. A null or absent score gives a null object
// without an error, while an empty parts list still gives a score object.
TEST_F(MusicAnswerTest, ScoreNullOrAbsentGivesNoScore)
{
    EXPECT_EQ(scoreOf(scripted(R"("score": null)")), "no score");
    // An answer with other members but no score behaves like an explicit null.
    EXPECT_EQ(scoreOf(scripted(R"("corrections": [])")), "no score");
    EXPECT_EQ(scoreOf(scripted(R"("score": {"parts": []})")), "score parts=0\n");
    // A part may leave out its elements; it then counts as a part with none.
    EXPECT_EQ(scoreOf(scripted(R"("score": {"parts": [{}]})")), "score parts=1\n part\n");
}

// Every case is refused by the load itself, so a broken answer never reaches a recognizer. Most
// cases differ from an accepted answer in a single point.
TEST_F(MusicAnswerTest, AnswersThatBreakTheFormatAreRefused)
{
    // The opening and closing text around an element, so that a case shows just the part that
    // breaks the format. Cases about the answer, the score or the part itself spell out their
    // members in full.
    const std::string score = R"("score": {"parts": [{"elements": [)";
    const std::string end = "]}]}";
    // One byte above the longest text that HostileScoresLoadAsWritten gets accepted.
    const std::string longText(1024, 'x');
    // Several cases sit just past a limit: 2147483648 is one more than a 32-bit integer holds, and
    // 1e39 lies above the largest float, about 3.4e38. The tie case gives one id two descriptions
    // with different placements; a second mention without a description is fine.
    const struct {
        const char* what;
        std::string members;
    } cases[] = {
        {"misspelt member", score + R"({"note": {"slurStart": ["a"]}})" + end},
        {"member of another element", score + R"({"rest": {"pitch": [1, 4, 0]}})" + end},
        {"chord member on a note", score + R"({"note": {"notes": []}})" + end},
        {"note member on a chord", score + R"({"chord": {"head": 0}})" + end},
        {"two kinds in one element", score + R"({"note": {}, "rest": {}})" + end},
        {"unknown element", score + R"({"beam": {}})" + end},
        {"element not an object", score + R"("note")" + end},
        {"number beyond 32 bits", score + R"({"note": {"type": 2147483648}})" + end},
        {"fraction for a number", score + R"({"note": {"type": 1.5}})" + end},
        {"pitch of two numbers", score + R"({"note": {"pitch": [1, 4]}})" + end},
        {"range of two numbers", score + R"({"note": {"ranges": [[0, 1]]}})" + end},
        {"range point not a number", score + R"({"note": {"ranges": [[0, 1, "x"]]}})" + end},
        {"range point beyond a float", score + R"({"note": {"ranges": [[0, 1, 1e39]]}})" + end},
        {"text of 1024 bytes", score + R"({"time": {"beats": ")" + longText + R"("}})" + end},
        {"text not a text", score + R"({"time": {"beats": 6}})" + end},
        {"tie described twice",
         score + R"({"note": {"tieStart": {"id": "t", "placement": 0}}}, {"note": {"tieStop": {"id": "t", "placement": 1}}})" + end},
        {"empty id", score + R"({"note": {"tieStart": ""}})" + end},
        {"id not a text", score + R"({"note": {"slurStarts": [1]}})" + end},
        {"negative ledger count", score + R"({"note": {"ledgers": -1}})" + end},
        {"more objects than a run builds", score + R"({"note": {"ledgers": 100001}})" + end},
        {"score not an object", R"("score": [])"},
        {"part member misspelt", R"("score": {"parts": [{"element": []}]})"},
        {"correction member misspelt", R"("corrections": [{"scratched": []}])"},
        {"answer member misspelt", R"("scores": null)"},
    };
    // Non-fatal checks let the remaining cases run after a failure, and the name in "what" tells
    // which one it was.
    for (const auto& c : cases) {
        EXPECT_EQ(load(scripted(c.members)), nullptr) << c.what;
        // Read directly after the load, before another engine call can replace the error.
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION) << c.what;
    }
}

// An id may be used before it is described, so the description has to reach back to the earlier
// mention.
TEST_F(MusicAnswerTest, DescriptionsMayComeAtAnyMentionOfAnId)
{
    // The stop describes the tie; the start only names it.
    const std::string described = scoreOf(scripted(R"("score": {"parts": [{"elements": [
        {"note": {"tieStart": {"id": "t"}}}, {"note": {"tieStop": {"id": "t", "placement": 1, "ranges": [[0, 0, 0]]}}}]}]})"));
    // The start is written first and already carries placement 1 and the range, although its own
    // entry holds nothing but the id. A placement left out reads as 0, so the 1 can't be a
    // default.
    EXPECT_NE(described.find("tieStart #1 placement=1 @0:0-0"), std::string::npos) << described;
    EXPECT_NE(described.find("tieStop #1 placement=1 @0:0-0"), std::string::npos) << described;
}

// Corrections hang on the document beside the score and are read through their own table; the text
// form of a score doesn't include them.
TEST_F(MusicAnswerTest, CorrectionsAreScriptedWithTheirRanges)
{
    // The second correction is empty on purpose: both of its lists must read as zero entries
    // instead of making the answer invalid.
    qzObject recognizer = recognizerWith(
        scripted(R"("score": null, "corrections": [{"scratch": [[1, 0, -1]], "erased": [[0, 0, 1], [5, 2, -1]]}, {}])"));
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    addStroke(document, {0, 0, 1, 1});
    addStroke(document, {0, 0, 1, 1, 2, 2});
    // With a null score the run still succeeds and still delivers the corrections.
    ASSERT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1);
    EXPECT_EQ(describeScoreOf(document), "no score");
    ASSERT_EQ(doc->correctionCount(engine, document), 2);
    qzObject first = doc->correctionAt(engine, document, 0);
    qzObject second = doc->correctionAt(engine, document, 1);
    EXPECT_EQ(corrections->scratchCount(engine, first), 1);
    ASSERT_EQ(corrections->erasedCount(engine, first), 2);
    qzInkRangeF range{};
    EXPECT_EQ(corrections->scratchAt(engine, first, 0, &range), 1);
    // Stroke 1 has three points, so the end written as -1 becomes 2.
    EXPECT_EQ(formatRange(range), "1:0-2");
    EXPECT_EQ(corrections->erasedAt(engine, first, 1, &range), 1);
    // Only the end is resolved; the written start of 2 stays. The range then ends before it
    // starts, which code reading such ranges must expect.
    EXPECT_EQ(formatRange(range), "5:2-0") << "a stroke the input lacks ends at point 0";
    // Index 2 equals the count, the first one out of range. The call returns 0 and the error is
    // checked before anything else is called.
    EXPECT_EQ(corrections->erasedAt(engine, first, 2, &range), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(corrections->scratchCount(engine, second), 0);
    EXPECT_EQ(corrections->erasedCount(engine, second), 0);

    // A scratch-out sensitivity of 0 turns the detection off.
    const float off = 0.0f;
    ASSERT_EQ(api.SetProperty(engine, recognizer, QZ_PROPERTY_MUSIC_SCRATCH_OUT, &off, sizeof off), 1);
    // The same document is recognized again: the new run replaces its corrections, so the count
    // drops from 2 to 0.
    ASSERT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1);
    EXPECT_EQ(doc->correctionCount(engine, document), 0);
    // The corrections of the first run outlive it.
    EXPECT_EQ(corrections->erasedCount(engine, first), 2);
    for (qzObject o : {second, first, document, recognizer})
        release(o);
}

// The example of engine/kinds/music/README.md.
constexpr const char* kDocumentedExample = R"({"qzres": 1, "type": "music", "name": "two notes",
 "answer": {"kind": "music",
  "score": {"parts": [{"elements": [
    {"clef": {"sign": 0, "line": 2, "octave": 0, "ranges": [[0, 0, -1]]}},
    {"key": {"fifths": -1, "cancel": 0, "accidentals": [3]}},
    {"time": {"kind": 0, "beats": "3", "beatType": {"text": "4", "ranges": [[1, 0, 0]]}}},
    {"note": {"type": 3, "pitch": [7, 4, 0], "head": 0, "stem": 1, "dots": 1, "beams": [0],
              "beamBegin": {"placement": 0, "left": 1, "right": 1},
              "tieStart": "t", "slurStarts": [{"id": "s", "placement": 1, "ranges": [[2, 0, -1]]}],
              "decorations": [{"symbol": 4, "placement": 0}],
              "tupletStart": {"id": "u", "placement": 0, "brackets": [1], "number": "3"},
              "timeModification": [5, 3, 2, 0]}},
    {"chord": {"stem": 6, "arpeggiate": 0, "ledgers": 1,
               "notes": [{"type": 2, "pitch": [7, 4, 0], "tieStop": "t"},
                         {"type": 2, "pitch": [2, 4, 0]}],
               "slurStops": ["s"], "tupletStop": "u"}},
    {"rest": {"type": 2, "duration": 480}},
    {"bar": {"style": 3, "repeat": 2, "decorations": [0]}}]}]},
  "corrections": [{"scratch": [[3, 0, -1]], "erased": [[2, 0, -1]]}]}})";

// Keeps the documented answer loadable and tries the installed sample file, which is looked up
// relative to the engine library.
TEST_F(MusicAnswerTest, TheDocumentedExampleAndTheSampleResource)
{
    const std::string described = scoreOf(kDocumentedExample);
    // A dotted eighth is 360, and 3 in the time of 2 brings it to 240.
    EXPECT_NE(described.find("note type=3 pitch=7/4/0 line=0 duration=240 tm=5/3/2/0"), std::string::npos)
        << described;
    // The stop sits on a note inside the chord and still gets number 1, because it names the tie
    // "t" that the first note starts. Placement is 0 because the tie is given as a bare id.
    EXPECT_NE(described.find("tieStop #1 placement=0"), std::string::npos) << described;

    // The sample the build installs beside the program's resource folder
    // recognizes without an answer.
    namespace fs = std::filesystem;
    // The first parent_path drops the library's file name and the other three climb three folders,
    // so a library at root/a/b/c/lib is matched with root/resources/music.res. Moving the library
    // to another depth in the build tree breaks this path.
    const fs::path sample =
        fs::path(qztest::engineLibraryPath()).parent_path().parent_path().parent_path().parent_path() /
        "resources/music.res";
    const std::string path = sample.string();
    const qzText file = qztest::engineText(path);
    qzObject resource = api.LoadObjectFromFile(engine, 0, &file, nullptr);
    // Fatal, because the calls below need the resource; the message carries the path that was
    // tried.
    ASSERT_NE(resource, nullptr) << path << std::hex << " " << error();
    EXPECT_EQ(api.GetType(engine, resource), QZ_T_MUSIC_RESOURCE);
    // Storing turns the file back into resource text that scoreOf can load, so the sample also
    // makes a round trip through the engine's writer.
    const std::string text = store(resource);
    release(resource);
    EXPECT_EQ(scoreOf(text, {{0, 0, 1, 1}}), "no score") << "strokes alone, and no answer";
}

} // namespace
