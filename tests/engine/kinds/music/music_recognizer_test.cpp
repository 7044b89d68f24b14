// The music recognizer and document as the music recognizer, its result,
// the result tree and the Trakson reader call them: what a run needs, what
// makes it fail, how long its score lives, the view of its ink, and clean
// failures of every slot given the wrong object, index or buffer.
#include "music_fixture.h"
#include "temp_folder.h"

#include <climits>
#include <cstring>
#include <fstream>

using qztest::MusicTest;

namespace {

// A scripted answer with three top-level elements. Each range is a stroke, a first point and a
// last point, where a last point of -1 runs to the end of the stroke: over a stroke of three
// points, [0, 0, -1] reads back as 0-2. Stroke 9 is in no test's input and reads back as 0-0.
constexpr const char* kTwoNotes = R"("score": {"parts": [{"elements": [
    {"clef": {"sign": 1, "line": 4}},
    {"note": {"type": 2, "pitch": [3, 4, 0], "head": 0, "ranges": [[0, 0, -1], [9, 0, -1]]}},
    {"note": {"type": 2, "tieStart": "t", "ranges": [[1, 1, 2]]}}]}]})";

class MusicRecognizerTest : public MusicTest {
protected:
    // Reduces a run to true or false. Successful calls set the error back to QZ_E_NO_ERROR, so a
    // test has to read error() straight after the call it is checking.
    bool recognize(qzObject recognizer, qzObject document)
    {
        return rec->recognize(engine, recognizer, document, nullptr, nullptr) == 1;
    }
};

TEST_F(MusicRecognizerTest, TypesAsTheApplicationTestsThem)
{
    // The check has a direction: the second type asked about is the one the first must be or
    // derive from. Bars, notes and the others pass as elements, while a document does not pass as
    // a recognizer.
    EXPECT_EQ(api.IsCompatible(engine, QZ_T_MUSIC_RECOGNIZER, QZ_T_MUSIC_RECOGNIZER), 1);
    EXPECT_EQ(api.IsCompatible(engine, QZ_T_MUSIC_DOCUMENT, QZ_T_MUSIC_RECOGNIZER), 0);
    for (qzTypeId type : std::initializer_list<qzTypeId>{QZ_T_MUSIC_BAR, QZ_T_MUSIC_NOTE, QZ_T_MUSIC_CHORD, QZ_T_MUSIC_SLUR, QZ_T_MUSIC_TEXT,
                          QZ_T_MUSIC_LEDGER_LINE})
        EXPECT_EQ(api.IsCompatible(engine, type, QZ_T_MUSIC_ELEMENT), 1) << type;
    // Two different refusals: the element type is abstract, whereas a note is a concrete type that
    // has no constructor for callers. Notes come from a run.
    EXPECT_EQ(api.CreateObject(engine, QZ_T_MUSIC_ELEMENT), nullptr);
    EXPECT_EQ(error(), QZ_E_TYPE_NOT_CONCRETE);
    EXPECT_EQ(api.CreateObject(engine, QZ_T_MUSIC_NOTE), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_CONSTRUCTOR);
    for (qzInterfaceId id : std::initializer_list<qzInterfaceId>{QZ_IF_MUSIC_DOCUMENT, QZ_IF_MUSIC_RECOGNIZER, QZ_IF_MUSIC_TUPLET_BRACKET,
                             QZ_IF_RESULT_VIEW_2D, QZ_IF_POINT_MAPPING})
        EXPECT_NE(api.GetInterface(engine, id), nullptr) << id;
    // Reserved slots of the tables read as null, so a caller must not call through them.
    EXPECT_EQ(chords->reserved0, nullptr);
    EXPECT_EQ(doc->reserved16, nullptr);
}

TEST_F(MusicRecognizerTest, ARunNeedsAnAttachedResource)
{
    // Created directly instead of through recognizerWith(), so that nothing is attached yet.
    qzObject recognizer = api.CreateObject(engine, QZ_T_MUSIC_RECOGNIZER);
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    doc->addRest(engine, document, 2, 0, 0, 5, 5);
    EXPECT_FALSE(recognize(recognizer, document));
    EXPECT_EQ(error(), QZ_E_MISSING_MUSIC_ALPHABET_KNOWLEDGE);
    // A null document is accepted once a resource is attached, as the next test shows. Here it
    // gives the same error as a real one, since the missing resource alone stops the run.
    EXPECT_FALSE(recognize(recognizer, nullptr));
    EXPECT_EQ(error(), QZ_E_MISSING_MUSIC_ALPHABET_KNOWLEDGE);

    // Only resources attach; any resource will do.
    EXPECT_EQ(attachments->attach(engine, recognizer, document), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    qzObject words = load(R"({"qzres": 1, "type": "text", "words": ["a"]})");
    ASSERT_EQ(attachments->attach(engine, recognizer, words), 1);
    // Attaching the same resource again succeeds but adds nothing: the count stays at 1.
    EXPECT_EQ(attachments->attach(engine, recognizer, words), 1);
    EXPECT_EQ(attachments->attachmentCount(engine, recognizer), 1);
    // The attachment keeps the resource in use, so the caller's reference can go before the run.
    release(words);
    // A word list has no music answer to give, so the rest found in the score comes from the
    // document's own typed element.
    EXPECT_TRUE(recognize(recognizer, document)) << std::hex << error();
    EXPECT_NE(describeScoreOf(document).find("rest type=2"), std::string::npos);
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, ANullDocumentRunsAndAbsentDocumentsFailCleanly)
{
    qzObject recognizer = recognizerWith(musicResource());
    // Without a document there is nowhere to store a score, yet the run itself counts as a
    // success.
    EXPECT_TRUE(recognize(recognizer, nullptr));
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    // The result tree asks a result without document for its score.
    EXPECT_EQ(doc->score(engine, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // A count of -1 marks a failure, to keep it apart from the 0 of a document that merely has no
    // corrections.
    EXPECT_EQ(doc->correctionCount(engine, nullptr), -1);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // A document never recognized has no score, and that is no failure.
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    // Null is returned both here and for a bad handle, so only the error code tells "no score yet"
    // from a failure.
    EXPECT_EQ(doc->score(engine, document), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    EXPECT_EQ(doc->correctionCount(engine, document), 0);
    EXPECT_EQ(doc->score(engine, recognizer), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_FALSE(recognize(recognizer, recognizer));
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, ARunErrorOfAnAttachedResourceFailsTheRun)
{
    qzObject recognizer = recognizerWith(musicResource());
    // The resource loads and attaches without complaint; its error appears only when a run uses
    // it. It is attached second, which shows that a working resource before it does not save the
    // run.
    qzObject broken = load(musicResource(R"("runError": "MISSING_MUSIC_GRAMMAR")"));
    ASSERT_EQ(attachments->attach(engine, recognizer, broken), 1);
    release(broken);
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    doc->addRest(engine, document, 2, 0, 0, 5, 5);
    EXPECT_FALSE(recognize(recognizer, document));
    EXPECT_EQ(error(), QZ_E_MISSING_MUSIC_GRAMMAR);
    // The rest in the document would give a score by default, so "no score" shows that the failed
    // run stored nothing.
    EXPECT_EQ(describeScoreOf(document), "no score");
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, TheFirstMusicAnswerInAttachOrderIsTheResult)
{
    // The first resource attached has no score to offer and is passed over. Of the two that do,
    // the one attached earlier wins, so the rest has type 1 and not 4.
    qzObject recognizer = recognizerWith(musicResource());
    for (const char* answer : {R"("score": {"parts": [{"elements": [{"rest": {"type": 1}}]}]})",
                               R"("score": {"parts": [{"elements": [{"rest": {"type": 4}}]}]})"}) {
        qzObject resource = load(scripted(answer));
        attachments->attach(engine, recognizer, resource);
        release(resource);
    }
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    ASSERT_TRUE(recognize(recognizer, document));
    // The document is empty, so the rest can only come from the script. Its duration of 960 is
    // twice the 480 printed elsewhere for type 2.
    EXPECT_EQ(describeScoreOf(document), "score parts=1\n part\n  rest type=1 duration=960 tm=0/0/0/0\n");
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, TheUserElementLimitCountsTopLevelElements)
{
    // The script has a clef and two notes at the top level, and the first note has a head inside
    // it. A limit of 3 lets the run through, so the nested head is not counted.
    qzObject recognizer = recognizerWith(scripted(kTwoNotes));
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    const struct {
        uint32_t limit;
        // The same property can be addressed by the short id 0 or by the full id built from the
        // type. The last row sets 2 by the full id, right after 0 had lifted the limit, and the
        // run fails again.
        qzPropertyId id;
        bool runs;
    } cases[] = {
        {3, 0, true},
        {2, 0, false},
        {0, 0, true}, // no limit
        {2, QZ_PROPERTY_ID(QZ_T_MUSIC_ELEMENT, 0), false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(api.SetTypeProperty(engine, QZ_T_MUSIC_ELEMENT, c.id, &c.limit, sizeof c.limit), 1);
        EXPECT_EQ(recognize(recognizer, document), c.runs) << c.limit;
        EXPECT_EQ(error(), c.runs ? QZ_E_NO_ERROR : QZ_E_LIMIT_EXCEEDED) << c.limit;
    }
    // Reads back through the short id what the last row wrote through the full one. The starting
    // value 7 makes sure that the 2 was really written.
    uint32_t read = 7;
    EXPECT_EQ(api.GetTypeProperty(engine, QZ_T_MUSIC_ELEMENT, 0, &read, sizeof read), 1);
    EXPECT_EQ(read, 2u);
    // The size must be that of the property: two bytes are refused for a four-byte value, not
    // widened.
    const uint16_t narrow = 1;
    EXPECT_EQ(api.SetTypeProperty(engine, QZ_T_MUSIC_ELEMENT, 0, &narrow, sizeof narrow), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    // A failed run leaves the last score.
    EXPECT_NE(describeScoreOf(document).find("clef sign=1"), std::string::npos);
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, ScratchOutSensitivityIsAFloatPropertyOfTheRecognizer)
{
    qzObject recognizer = recognizerWith(musicResource());
    float value = 0;
    ASSERT_EQ(api.GetProperty(engine, recognizer, QZ_PROPERTY_MUSIC_SCRATCH_OUT, &value, sizeof value), 1);
    EXPECT_EQ(value, 0.5f);
    const float set = 0.35f;
    // Writes through the literal id and reads through the named one, so the two must address the
    // same property. Exact comparison is fine because the float comes back unchanged, without any
    // arithmetic.
    ASSERT_EQ(api.SetProperty(engine, recognizer, 0x232B0000u, &set, sizeof set), 1);
    ASSERT_EQ(api.GetProperty(engine, recognizer, QZ_PROPERTY_MUSIC_SCRATCH_OUT, &value, sizeof value), 1);
    EXPECT_EQ(value, 0.35f);
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    // The property belongs to the recognizer type, so a document refuses it even though the value
    // and size are right.
    EXPECT_EQ(api.SetProperty(engine, document, QZ_PROPERTY_MUSIC_SCRATCH_OUT, &set, sizeof set), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    release(document);
    release(recognizer);
}

// The application's field end, result and tree: the score stays readable
// after the recognizer, the writer's passes and the document are released.
TEST_F(MusicRecognizerTest, TheScoreOutlivesWhatMadeIt)
{
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    // Three points in stroke 0, so that the scripted range with a last point of -1 has an end to
    // resolve to.
    addStroke(document, {0, 0, 1, 1, 2, 2});
    qzObject recognizer = recognizerWith(scripted(kTwoNotes));
    ASSERT_TRUE(recognize(recognizer, document));
    qzObject score = doc->score(engine, document);
    ASSERT_NE(score, nullptr);
    // Two writer passes, each with a reference of its own.
    for (int pass = 0; pass < 2; ++pass) {
        // Acquiring adds a reference to the same object, and each pass gives back only its own;
        // score must still be usable in the next pass.
        qzObject own = api.AcquireObject(engine, score);
        EXPECT_EQ(scores->partCount(engine, own), 1);
        release(own);
    }
    // From here the document has a second reference. After the three releases below it is the only
    // thing that keeps the document, and through it the score, alive.
    qzObject result = api.AcquireObject(engine, document); // the result's reference
    release(score);
    release(document);
    release(recognizer);

    // The tree, later.
    qzObject treeDocument = api.AcquireObject(engine, result);
    // Asking twice returns two references to one object rather than two copies, so both have to be
    // released.
    qzObject again = doc->score(engine, treeDocument);
    qzObject third = doc->score(engine, treeDocument);
    EXPECT_EQ(api.IsSame(engine, again, third), 1) << "the same score on every call";
    release(third);
    release(treeDocument);
    release(result);
    // By now the document and recognizer are gone and only this reference holds the score. The
    // ranges still print as resolved points, 0-2 for stroke 0, so reading them needs neither the
    // ink nor the recognizer.
    EXPECT_EQ(describe(again), R"(score parts=1
 part
  clef sign=1 line=4 octave=0
  note type=2 pitch=3/4/0 line=0 duration=480 tm=0/0/0/0 @0:0-2,9:0-0
   head 0
  note type=2 pitch=0/0/0 line=0 duration=480 tm=0/0/0/0 @1:1-2
   tieStart #1 placement=0
)");
    // The same holds one level down: the part keeps its three elements after the score it came
    // from is released.
    qzObject part = scores->partAt(engine, again, 0);
    release(again);
    EXPECT_EQ(parts->elementCount(engine, part), 3) << "a part holds its elements";
    release(part);
}

TEST_F(MusicRecognizerTest, SlotsFailCleanly)
{
    // One element of each of four kinds, so that every interface below can be given a live element
    // of the wrong kind. The note has a head but no beams, slurs or ink ranges, which makes index
    // 0 of those lists already out of bounds.
    qzObject recognizer = recognizerWith(scripted(R"("score": {"parts": [{"elements": [
        {"note": {"type": 1, "head": 0}}, {"rest": {"type": 2}}, {"clef": {}}, {"time": {"beats": "3"}}]}]})"));
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    ASSERT_TRUE(recognize(recognizer, document));
    qzObject score = doc->score(engine, document);
    qzObject part = scores->partAt(engine, score, 0);
    // The elements come with references that this test owns; the loop near the end releases them.
    const std::vector<qzObject> elements = elementsOf(document);
    qzObject note = elements[0];
    qzObject rest = elements[1];
    qzObject clef = elements[2];
    qzObject time = elements[3];

    EXPECT_EQ(api.GetType(engine, note), QZ_T_MUSIC_NOTE);
    EXPECT_EQ(api.GetType(engine, rest), QZ_T_MUSIC_REST);
    // An interface answers for its own element type only.
    EXPECT_EQ(notes->type(engine, rest), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(rests->duration(engine, note, 480), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(chords->noteCount(engine, note), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // Clef lines and octaves fail with INT32_MAX instead, because a negative octave is a legal
    // value and -1 could not be told from one.
    EXPECT_EQ(clefs->line(engine, note), INT32_MAX);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(clefs->octaveChange(engine, nullptr), INT32_MAX);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(clefs->sign(engine, note), -1);
    EXPECT_EQ(scores->partCount(engine, part), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(inks->inkRangeCount(engine, score), -1) << "a score is no element";
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // Indexes and buffers.
    for (int32_t index : {-1, 4, INT32_MAX}) {
        EXPECT_EQ(parts->elementAt(engine, part, index), nullptr);
        EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    }
    EXPECT_EQ(scores->partAt(engine, score, 1), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(notes->beamValue(engine, note, 0), -1);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(notes->slurStartAt(engine, note, 0), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    // Both the index and the buffer are wrong here, and the index is the error reported.
    EXPECT_EQ(inks->inkRangeAt(engine, note, 0, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(notes->pitch(engine, note, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(rests->timeModification(engine, rest, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    // Divisions must be positive; zero is refused just as a negative number is.
    for (int32_t divisions : {0, -480}) {
        EXPECT_EQ(notes->duration(engine, note, divisions), -1);
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    }
    // At 480 divisions type 1 lasts 960, twice the divisions. With INT32_MAX that would be
    // 4294967294, which does not fit, so the call fails instead of wrapping round.
    EXPECT_EQ(notes->duration(engine, note, INT32_MAX), -1) << "a duration beyond 32 bits";
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    // Absent objects are no failure; a beat type never scripted is absent.
    EXPECT_EQ(notes->tieStart(engine, note), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    EXPECT_EQ(times->beatType(engine, time), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    qzObject beats = times->beats(engine, time);
    qzObject head = notes->head(engine, note);
    // The buffer is null in both text calls. The head is refused as an object first; only a real
    // text gets as far as the buffer check.
    EXPECT_EQ(texts->text(engine, head, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(texts->text(engine, beats, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(heads->type(engine, beats), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(head);
    release(beats);

    for (qzObject o : {time, clef, rest, note, part, score})
        release(o);
    EXPECT_EQ(notes->type(engine, nullptr), -1);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    release(document);
    release(recognizer);
}

TEST_F(MusicRecognizerTest, TextsFollowTheOutputProtocol)
{
    qzObject recognizer = recognizerWith(scripted(R"("score": {"parts": [{"elements": [
        {"time": {"beats": "3\u00e9"}}]}]})"));
    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    ASSERT_TRUE(recognize(recognizer, document));
    qzObject time = elementsOf(document).at(0);
    qzObject beats = times->beats(engine, time);

    // A buffer with no memory and size 0 asks for the length only, and succeeds. The text is "3"
    // with one byte and the accented letter with two in UTF-8, hence 3.
    qzTextBuffer measure{nullptr, 0};
    EXPECT_EQ(texts->text(engine, beats, nullptr, &measure), 1);
    EXPECT_EQ(measure.length, 3u);
    // Two bytes are one too few. The call fails and writes nothing, not even the part that would
    // fit, but it still reports the 3 bytes needed so that the caller can try again.
    char small[2] = {'?', '?'};
    qzTextBuffer tooSmall{small, sizeof small};
    EXPECT_EQ(texts->text(engine, beats, nullptr, &tooSmall), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(tooSmall.length, 3u);
    EXPECT_EQ(small[0], '?') << "nothing written";
    EXPECT_EQ(textOf(beats), "3\xc3\xa9");

    const qzCharsetName utf32{"UTF-32"};
    qzObject charset = api.CreateObjectEx(engine, QZ_T_CHARSET, &utf32, sizeof utf32);
    // Declared as char32_t so that the units are aligned and can be read directly; the buffer
    // itself counts in bytes.
    char32_t units[8] = {};
    qzTextBuffer wide{reinterpret_cast<char*>(units), sizeof units};
    EXPECT_EQ(texts->text(engine, beats, charset, &wide), 1);
    // A byte order mark comes before the two characters: three units of 4 bytes make 12. A caller
    // has to allow for the mark and skip it.
    EXPECT_EQ(wide.length, 12u);
    EXPECT_EQ(units[0], U'\uFEFF');
    EXPECT_EQ(units[1], U'3');
    EXPECT_EQ(units[2], U'\u00e9');
    for (qzObject o : {charset, beats, time, document, recognizer})
        release(o);
}

TEST_F(MusicRecognizerTest, TheViewOfTheLastRun)
{
    const auto& view = table<qzResultView2DTable>(QZ_IF_RESULT_VIEW_2D);
    const auto& mapping = table<qzPointMappingTable>(QZ_IF_POINT_MAPPING);
    qzObject recognizer = recognizerWith(scripted(kTwoNotes));
    qzInkPosition position{};
    // Before the first run there is no view at all, which is a failure with -1 and not an empty
    // view with 0 items.
    EXPECT_EQ(view.itemCount(engine, recognizer), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    EXPECT_EQ(mapping.mapPoint(engine, recognizer, 0, 0, &position), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);

    qzObject document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    // A stroke of two points, a character without ink, then a stroke of three points. The
    // character sits in the middle to show that it takes a place in the stroke numbering.
    addStroke(document, {1, 2, 3, 4});
    addCharacter(document, 50, 50, 5, 5, {{"a", 1.0f}});
    addStroke(document, {10, 20, 30, 5, 20, 40});
    ASSERT_TRUE(recognize(recognizer, document));
    // The document goes before the view is read, so the view must not depend on the caller's
    // reference to it.
    release(document);

    ASSERT_EQ(view.pointCount(engine, recognizer), 5);
    const float* points = view.points(engine, recognizer);
    ASSERT_NE(points, nullptr);
    const std::vector<float> expected = {1, 2, 3, 4, 10, 20, 30, 5, 20, 40};
    EXPECT_EQ(std::vector<float>(points, points + 10), expected);
    ASSERT_EQ(view.strokeCount(engine, recognizer), 3);
    // Each entry is the running total of points at the end of a stroke: 2 after the first, still 2
    // after the character, 5 after the last. Stroke i therefore starts where stroke i - 1 ends.
    const int32_t* ends = view.strokeEnds(engine, recognizer);
    EXPECT_EQ(std::vector<int32_t>(ends, ends + 3), (std::vector<int32_t>{2, 2, 5}));

    // One item for each top-level element of the script: the clef, which has no ranges, then the
    // notes with two and one.
    ASSERT_EQ(view.itemCount(engine, recognizer), 3);
    EXPECT_EQ(view.itemRangeCount(engine, recognizer, 0), 0);
    ASSERT_EQ(view.itemRangeCount(engine, recognizer, 1), 2);
    int32_t engineStroke = 0, inputStroke = 0;
    float first = 0, last = 0;
    // A range keeps the stroke number the engine gave and adds the matching stroke of the input,
    // or -1 where there is none. Scripted stroke 9 gives 9 and -1, while stroke 1 of the next item
    // maps to 1.
    ASSERT_EQ(view.itemRange(engine, recognizer, 1, 1, &engineStroke, &inputStroke, &first, &last), 1);
    EXPECT_EQ(engineStroke, 9);
    EXPECT_EQ(inputStroke, -1) << "stroke 9 is no stroke of the input";
    ASSERT_EQ(view.itemRange(engine, recognizer, 2, 0, &engineStroke, &inputStroke, &first, &last), 1);
    EXPECT_EQ(inputStroke, 1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(last, 2.0f);
    float box[4] = {};
    // The box comes from the ink the item covers: the points (1, 2) and (3, 4) of stroke 0 give 1,
    // 2, 3, 4, and stroke 9 adds nothing. An item without ink gets a box of zeros.
    ASSERT_EQ(view.itemBox(engine, recognizer, 1, box), 1);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{1, 2, 3, 4}));
    ASSERT_EQ(view.itemBox(engine, recognizer, 0, box), 1);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0}));
    // Filled with -1 beforehand, so that the 0 checked below must have been written by the call.
    float numbers[2] = {-1, -1};
    EXPECT_EQ(view.resultNumbers(engine, recognizer, numbers), 1);
    EXPECT_EQ(numbers[0], 0.0f);
    EXPECT_EQ(view.itemRange(engine, recognizer, 3, 0, &engineStroke, &inputStroke, &first, &last), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(view.itemRange(engine, recognizer, 1, 0, nullptr, &inputStroke, &first, &last), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);

    // A position may lie between two points: 1.5 on stroke 2 is halfway from its second point to
    // its third, and comes back unchanged. Valid strokes are 0 to 2, so 3 is refused.
    ASSERT_EQ(mapping.mapPoint(engine, recognizer, 2, 1.5f, &position), 1);
    EXPECT_EQ(position.list, 0);
    EXPECT_EQ(position.stroke, 2);
    EXPECT_EQ(position.point, 1.5f);
    EXPECT_EQ(mapping.mapPoint(engine, recognizer, 3, 0, &position), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);

    // A run without document leaves an empty view.
    ASSERT_TRUE(recognize(recognizer, nullptr));
    // The new run replaces the old view. The pointer stays non-null with 0 points, so callers must
    // go by the count and not by the pointer.
    EXPECT_EQ(view.pointCount(engine, recognizer), 0);
    EXPECT_NE(view.points(engine, recognizer), nullptr);
    EXPECT_EQ(view.itemCount(engine, recognizer), 0);
    release(recognizer);
}

// The Trakson reader probes music support with a fresh document before it
// reads a file's staffs; the test hook takes that support away.
TEST_F(MusicRecognizerTest, TraksonStaffsWithAndWithoutMusic)
{
    qztest::TempFolder folder;
    const std::string path = (folder.path() / "staff.trak").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(path) << R"({"format": "trakson", "version": 1, "channels": [{"name": "X"}, {"name": "Y"}],
        "strokes": [{"X": [1, 2], "Y": [3, 4]}], "staffs": [{"count": 5, "top": 12.25, "gap": 2.5}]})";
    const qzText file = qztest::engineText(path);

    // Takes the engine as a parameter so that the same steps can run with and without music. The
    // interface tables are fetched from that engine, not taken from the fixture.
    auto readStaff = [&](qzEngine e) -> std::string {
        qzObject loaded = api.LoadObjectFromFile(e, 0, &file, nullptr);
        if (loaded == nullptr)
            return "not loaded";
        qzObject music = api.CreateObject(e, QZ_T_MUSIC_DOCUMENT);
        std::string out;
        if (music == nullptr) {
            // Read directly after the failed creation, before another call can replace the error.
            // Only an unknown type means that music is absent; other errors count as failures.
            out = api.GetError(e) == QZ_E_NO_SUCH_TYPE ? "no music" : "failed";
        } else {
            const auto* document = static_cast<const qzMusicDocumentTable*>(api.GetInterface(e, QZ_IF_MUSIC_DOCUMENT));
            document->reset(e, music);
            api.ReleaseObject(e, music);
            const auto* ink = static_cast<const qzTraksonInkTable*>(api.GetInterface(e, QZ_IF_TRAK_INK));
            const auto* results =
                static_cast<const qzTraksonQueryResultTable*>(api.GetInterface(e, QZ_IF_TRAK_QUERY_RESULT));
            const auto* values = static_cast<const qzJsonValueTable*>(api.GetInterface(e, QZ_IF_JSON_VALUE));
            const qzTraksonQuery query{-1, 0, qztest::zeroTerminated("STAFF"), 0, 0};
            qzObject result = ink->query(e, loaded, &query);
            qzObject staff = results->item(e, result);
            char line[64] = "AddStaff";
            for (const char* key : {"count", "top", "gap"}) {
                const qzText name = qztest::zeroTerminated(key);
                qzObject value = values->member(e, staff, nullptr, &name);
                double number = 0;
                values->asDouble(e, value, &number);
                // Appends each number at the current end of the line and passes the room left, so
                // a long value would be cut off instead of running past the 64 characters.
                std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), " %.2f", number);
                api.ReleaseObject(e, value);
            }
            out = line;
            api.ReleaseObject(e, staff);
            api.ReleaseObject(e, result);
        }
        // Shared by both branches. The check for zero live objects at the end of the test relies
        // on every reference taken in here being given back.
        api.ReleaseObject(e, loaded);
        return out;
    };

    EXPECT_EQ(readStaff(engine), "AddStaff 5.00 12.25 2.50");
    qzEngine withoutMusic;
    {
        // The variable is set only while the engine is created and is restored when the block
        // ends. The engine still lacks music afterwards, so the setting is taken in at creation.
        qztest::ScopedEnv disable("QZ_SUBSTITUTE_DISABLE_TYPES", "9000");
        withoutMusic = api.CreateEngine(QZ_API_VERSION);
    }
    ASSERT_NE(withoutMusic, nullptr);
    // The answer is "no music" and not "not loaded": the file itself still loads on an engine
    // without music.
    EXPECT_EQ(readStaff(withoutMusic), "no music");
    // Counted before the engine is destroyed, since the count is asked of that engine.
    EXPECT_EQ(debug->liveObjectCount(withoutMusic), 0);
    api.DestroyEngine(withoutMusic);
}

} // namespace
