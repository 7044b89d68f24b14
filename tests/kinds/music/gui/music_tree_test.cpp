// The music result tree under Xvfb, filled from a score the substitute
// engine answers: the node and info texts of every kind of element, the ink
// a selected node stands for, the staff lines drawn with a result, and the
// one-line summaries.
#include "kinds/music/music_recognizer.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_tree.h"

#include "document/recording.h"
#include "document/script.h"
#include "recognition/engine_support.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::RecordingPainter;
using qztest::itemAt;
using qztest::text;

namespace {

// One part holding an element of each type, and one correction.
const char* const kScore = R"({"parts": [{"elements": [
  {"bar": {"style": 3, "repeat": 1, "decorations": [{"symbol": 0, "placement": 1}], "ranges": [[0, 0, -1]]}},
  {"clef": {"sign": 1, "line": 4, "octave": 0, "ranges": [[1, 0, -1]]}},
  {"key": {"fifths": -2, "cancel": 1, "accidentals": [3]}},
  {"time": {"kind": 0, "beats": "3", "beatType": "16"}},
  {"note": {"type": 2, "pitch": [7, 4, -1], "line": 3, "head": 0, "stem": 5, "accidental": 3, "dots": 1,
            "beams": [0], "beamBegin": {"placement": 1, "left": 2, "right": 1},
            "tieStart": {"id": "t1", "placement": 1}, "slurStarts": [{"id": "s1", "placement": 0}], "ledgers": 1,
            "decorations": [{"symbol": 16, "placement": 0}],
            "tupletStart": {"id": "u1", "placement": 0, "brackets": [1], "number": "3"},
            "timeModification": [5, 3, 2, 0], "duration": 320, "ranges": [[2, 0, -1]]}},
  {"chord": {"stem": 6, "beams": [2], "arpeggiate": 1, "ranges": [[3, 0, -1]],
             "notes": [{"type": 3, "pitch": [3, 5, 0], "head": 0, "duration": 240, "beams": [4]},
                       {"type": 3, "pitch": [5, 5, 0], "head": 1, "duration": 240},
                       {"type": 3, "pitch": [0, 5, 0], "head": 0, "duration": 240}]}},
  {"rest": {"type": 2, "duration": 480, "slurStarts": ["s2", "s3"], "slurStops": ["s1"], "ranges": [[4, 0, -1]]}}
  ]}]})";

// A test calls run() with a page script and then reads the filled tree. The results stay in the
// context, so they can also be handed to the drawing code afterwards. Members are destroyed in
// reverse order: the context and its results go before the window with the tree.
class MusicTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
        // The answer is joined from text: this opening, kScore as the value of "score", then the
        // corrections and the closing brackets. The correction scratches with stroke 5 and erases
        // stroke 4, which is the stroke of the rest in kScore.
        temp.write("score.res", std::string(R"({"qzres": 1, "type": "music", "answer": {"kind": "music", "score": )")
                                    + kScore + R"(, "corrections": [{"scratch": [[5, 0, -1]], "erased": [[4, 0, -1]]}]}})");
        temp.write("none.res", R"({"qzres": 1, "type": "music", "answer": {"kind": "music", "score": null}})");
        // The handler is set through a free function and not held by the fixture, so TearDown()
        // has to replace it with an empty one, or it would still be in place for the next test.
        setMusicMessageHandler([](const MusicRenderMessage&) {});
    }
    void TearDown() override { setMusicMessageHandler({}); }

    // Runs the page script with a recognizer of its own and adds one top-level item per result, in
    // result order. The first index of an itemAt() path is therefore the index of the result.
    void run(const std::wstring& script)
    {
        std::unique_ptr<MusicRecognizer> recognizer = std::make_unique<MusicRecognizer>(context);
        // Scripts name their resources without a folder, so the prologue adds the temporary folder
        // to the search folders.
        const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
        context.runScript(recognizer.get(), prologue, Script::parse(script), [](RecognitionResult*) {});
        tree.clear();
        for (std::size_t i = 0; i < context.resultCount(); ++i)
            addResultItem(tree, *context.result(i));
    }
    std::vector<std::wstring> texts(const wxTreeItemId& item) const { return qztest::itemTexts(tree, item); }
    // Finds the name of an item's image by looking up the image index of each name in turn. The
    // first match wins if two names share an image, and an image of a name not listed gives "?".
    std::string kindOf(const wxTreeItemId& item) const
    {
        const int image = tree.GetItemImage(item);
        for (const char* kind : {"Note", "Chord", "Key", "Time", "Ledger line", "TupletNumber", "ItemInfo"})
            if (tree.imageIndex(kind) == image)
                return kind;
        return "?";
    }

    qztest::TreeWindow<MusicRecognitionTree> window;
    // Bound to the tree inside window, so window has to stay declared above it: members are
    // initialised in order of declaration.
    MusicRecognitionTree& tree = *window.tree;
    const qztest::TempFolder temp;
    RecognitionContext context;
};

// Stroke n runs from (2n, 0) to (2n+1, 1), so stroke 2 goes from (4, 0) to (5, 1). The score
// refers to strokes 0 to 4 and the correction to 5 and 4. An end of -1 in a range means the
// stroke's last point: [2, 0, -1] reads 2:0 - 2:1 in the tree.
const wchar_t* const kSixStrokes = L"AddStroke 0 0 1 1\nAddStroke 2 0 3 1\nAddStroke 4 0 5 1\n"
                                   L"AddStroke 6 0 7 1\nAddStroke 8 0 9 1\nAddStroke 10 0 11 1\n";

} // namespace

TEST_F(MusicTreeTest, EveryElementWithItsInkAndAttributes)
{
    run(std::wstring(L"AddActiveBox 0 0 100 100\nAddStaff 5 10 2\nAddResource score.res\n") + kSixStrokes);
    ASSERT_EQ(context.resultCount(), 1u);
    // The tree flattened, with two spaces of indent per level. Elements without ranges in the
    // score, such as the key, still get a bare "Input range:" line. Pitch [7, 4, -1] reads step=G
    // octave=4 alter=-1, while an alter of 0 is left out, as for [3, 5, 0]. Beam numbers count
    // from 1, slur numbers from 0 with starts and stops apart, so the rest's two starts are 0 and
    // 1 and its stop is 0 again.
    const std::vector<std::wstring> expected{
        L"Recognition result",
        L"  [Field 1]      <Music recognition result>",
        L"    Candidates",
        L"      Score",
        L"        Part",
        L"          Bar",
        L"            Input range: 0:0 - 0:1",
        L"            barline location=left style=light-heavy",
        L"            repeat direction=forward",
        L"            Decoration",
        L"              Input range:",
        L"              fermata type=normal placement=inverted",
        L"          Clef",
        L"            Input range: 1:0 - 1:1",
        L"            sign=F line=4 octave=0",
        L"          Key signature",
        L"            Input range:",
        L"            fifths=-2 cancel=1",
        L"            Accidental",
        L"              Input range:",
        L"              type=flat",
        L"          Time signature",
        L"            Input range:",
        L"            beats=3",
        L"            beat-type=16",
        L"          Note",
        L"            Input range: 2:0 - 2:1",
        L"            line=3",
        L"            type=quarter",
        L"            pitch: step=G octave=4 alter=-1",
        L"            duration=320",
        L"             actual=3 normal=2 normalType=eighth normalDot=0",
        L"            Head",
        L"              Input range:",
        L"              type=black",
        L"            Stem",
        L"              Input range:",
        L"              type=down",
        L"            Accidental",
        L"              Input range:",
        L"              type=flat",
        L"            Dots",
        L"              Input range:",
        L"            Decoration",
        L"              Input range:",
        L"              unknown articulation mark symbol",
        L"            Beam",
        L"              Input range:",
        L"              type=begin placement=below leftCount=2 rightCount=1",
        L"            beam number=1 type=begin",
        L"            Tie",
        L"              Input range:",
        L"              type=start",
        L"              placement=below",
        L"            Slur",
        L"              Input range:",
        L"              type=start",
        L"              placement=above",
        L"            Ledger line",
        L"              Input range:",
        L"            Tuplet",
        L"              Input range:",
        L"              type= start",
        L"              placement=above",
        L"              TupletBracket",
        L"                Input range:",
        L"                type=start-above",
        L"              TupletNumber",
        L"                Input range:",
        L"                tuplet numbers=3",
        L"          Chord",
        L"            Input range: 3:0 - 3:1",
        L"            Stem",
        L"              Input range:",
        L"              type=down-flag1",
        L"            Arpeggiate",
        L"              Input range:",
        L"              type=arpeggiate-up",
        // Only the first note lists the chord's beam values, not its own.
        L"            Note",
        L"              Input range:",
        L"              line=0",
        L"              type=eighth",
        L"              pitch: step=C octave=5",
        L"              duration=240",
        L"              Head",
        L"                Input range:",
        L"                type=black",
        L"              beam number=1 type=end",
        L"            Note",
        L"              Input range:",
        L"              line=0",
        L"              type=eighth",
        L"              pitch: step=E octave=5",
        L"              duration=240",
        L"              Head",
        L"                Input range:",
        L"                type=white",
        // A pitch step of 0 shows no pitch.
        L"            Note",
        L"              Input range:",
        L"              line=0",
        L"              type=eighth",
        L"              duration=240",
        L"              Head",
        L"                Input range:",
        L"                type=black",
        L"            beam number=1 type=end",
        L"          Rest",
        L"            Input range: 4:0 - 4:1",
        L"            type=quarter",
        L"            duration=480",
        L"            slur number=0 type=start",
        L"            slur number=1 type=start",
        L"            slur number=0 type=stop",
        L"    Corrections",
        L"      Scratch out",
        L"        Input range: 5:0 - 5:1",
        L"        Erased",
        L"          Input range: 4:0 - 4:1",
    };
    EXPECT_EQ(texts(tree.GetRootItem()), expected);

    // Images by node kind.
    const wxTreeItemId part = itemAt(tree, {0, 0, 0, 0});
    // Each path runs result, Candidates, Score, Part, element. The part has no info lines of its
    // own, so its children are numbered as in kScore: bar 0, clef 1, key 2.
    EXPECT_EQ(kindOf(itemAt(tree, {0, 0, 0, 0, 2})), "Key");
    EXPECT_EQ(kindOf(itemAt(tree, {0, 0, 0, 0, 3})), "Time");
    EXPECT_EQ(kindOf(itemAt(tree, {0, 0, 0, 0, 4})), "Note");
    EXPECT_EQ(kindOf(itemAt(tree, {0, 0, 0, 0, 4, 1})), "ItemInfo");
    EXPECT_EQ(kindOf(itemAt(tree, {0, 0, 0, 0, 5})), "Chord");

    // The ink of a selection: an info item stands for its element, a part
    // for all its elements, corrections for what they scratched out.
    const std::vector<InputRange> note{{2, 0, 1}};
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 0, 0, 0, 4, 2})), note) << "the type= item of the note";
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 0, 0, 0, 4})), note);
    // Seven elements give only five ranges, since the key and the time signature have no ink in
    // kScore.
    EXPECT_EQ(tree.inkRangesOf(part),
              (std::vector<InputRange>{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}}));
    // The Corrections item gives the scratching stroke 5 but not the erased stroke 4. That one
    // belongs to the Erased item, which is child 1 of the scratch-out, after its input range line.
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 1})), (std::vector<InputRange>{{5, 0, 1}}));
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 1, 0, 1})), (std::vector<InputRange>{{4, 0, 1}}));
    EXPECT_TRUE(tree.inkRangesOf(tree.GetRootItem()).empty());

    // The staff lines go across the strokes' box in grey, the pen restored.
    RecordingPainter painter;
    const auto& music = dynamic_cast<const MusicRecognitionResult&>(*context.result(0));
    tree.drawExtra(painter, music.ink()[0], music);
    // The x range 0 to 11 spans the first to the last stroke. The heights come from AddStaff 5 10
    // 2: line i lies at 10 + 2i, giving 10, 12, 14, 16 and 18.
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen 999999 1 solid", "line (0 10) (11 10)",
                                                       "line (0 12) (11 12)", "line (0 14) (11 14)",
                                                       "line (0 16) (11 16)", "line (0 18) (11 18)", "pen 0 1 solid"}));

    // A staff of four billion lines, as a script may state it, draws a
    // thousand rather than hanging the paint.
    RecordingPainter many;
    // 4294967295 is the largest 32-bit count. The gap of 0 puts all lines at height 10, so a limit
    // on the height would never end the loop; the count itself has to be capped.
    drawStaffLines(many, music.ink()[0], {Staff{4294967295u, 10, 0}});
    // A thousand lines and the two pen calls. This is an ASSERT because front() and back() below
    // need a list that is not empty.
    ASSERT_EQ(many.calls.size(), 1002u);
    EXPECT_EQ(many.calls.front(), "pen 999999 1 solid");
    EXPECT_EQ(many.calls.back(), "pen 0 1 solid");
}

TEST_F(MusicTreeTest, AResultWithoutScoreHasNoCandidatesAndAnEmptyImage)
{
    // The first field has no StartField line and ends where the second begins, so one run gives an
    // empty result followed by a full one.
    run(std::wstring(L"AddResource none.res\n") + kSixStrokes + L"StartField other\nAddResource score.res\n"
        + kSixStrokes);
    ASSERT_EQ(context.resultCount(), 2u);
    EXPECT_EQ(texts(itemAt(tree, {0})), std::vector<std::wstring>{L"[Field 1]      <No recognition result>"});
    // Both results have an entry. The empty string holds the place of the first, so an index into
    // the list still matches the result's index.
    EXPECT_EQ(tree.imageFiles().size(), 2u);
    EXPECT_EQ(tree.imageFiles()[0], L"");
    qztest::PlainResult other(L"text", L"label");
    EXPECT_EQ(tree.emptyResultLabel(other), L"  <No recognition result>");
}

// Each field's result counts its strokes from 0: a stroke of the second
// field selects the second result's element, not the first result's element
// of the same number.
TEST_F(MusicTreeTest, AClickedStrokeSelectsTheElementOfItsOwnResult)
{
    // Both fields are built from the same text, so their strokes and elements agree in number,
    // place and content, and only the result index tells them apart.
    const std::wstring field = std::wstring(L"AddStaff 5 10 2\nAddResource score.res\n") + kSixStrokes;
    run(field + L"StartField other\n" + field);
    ASSERT_EQ(context.resultCount(), 2u);
    struct Case {
        long result;
        int stroke;
    };
    // Stroke 1 is asked for in result 1 and then in result 0, so a lookup that ignores the result
    // would fail one of the two.
    for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{1, 2}, Case{0, 0}}) {
        // Clears the selection of the case before, which could otherwise pass for the answer to
        // this one.
        tree.UnselectAll();
        tree.selectItemAtStroke(c.result, c.stroke);
        ASSERT_TRUE(tree.GetSelection().IsOk()) << c.result << " " << c.stroke;
        EXPECT_EQ(tree.selectedResultIndex(), c.result) << c.stroke;
        // The selected item is the element's input range line, "Input range: 2:0 - 2:1" for stroke
        // 2. Both results hold the same text, so the index check above is needed as well.
        EXPECT_EQ(text(tree, tree.GetSelection()), L"Input range: " + std::to_wstring(c.stroke) + L":0 - "
                                                      + std::to_wstring(c.stroke) + L":1");
    }
}
