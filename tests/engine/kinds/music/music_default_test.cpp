// The score the substitute reads from a field's typed elements when no
// answer is scripted: notes from heads with their stems, dots and
// accidentals, chords from heads sharing a stem, pitches from the staff and
// the clef, numeric time signatures from typed characters, and ink ranges
// from the strokes that meet each element.
#include "music_fixture.h"

using qztest::MusicTest;

namespace {

class MusicDefaultTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        recognizer = recognizerWith(musicResource(R"("name": "music")"));
        document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    }
    void TearDown() override
    {
        release(document);
        release(recognizer);
        MusicTest::TearDown();
    }

    std::string recognized()
    {
        EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
        return describeScoreOf(document);
    }

    // The pitch and staff line of the one note recognized.
    std::string pitchOfOnlyNote()
    {
        EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
        const std::vector<qzObject> elements = elementsOf(document);
        int32_t pitch[3] = {};
        EXPECT_EQ(notes->pitch(engine, elements.back(), pitch), 1);
        const std::string out = std::to_string(pitch[0]) + "/" + std::to_string(pitch[1]) + "/" +
                                std::to_string(pitch[2]) + " line " + std::to_string(notes->line(engine, elements.back()));
        for (qzObject o : elements)
            release(o);
        return out;
    }

    qzObject recognizer = nullptr;
    qzObject document = nullptr;
};

TEST_F(MusicDefaultTest, AFieldAsTheRecognizerSendsIt)
{
    doc->addStaff(engine, document, 5, 100, 10); // lines at 100 ... 140
    doc->addClef(engine, document, 0, 0, 130, 0, 95, 15, 50);
    doc->addTimeSignature(engine, document, 0, 20, 100, 10, 40);
    addStroke(document, {41, 136, 47, 144});                       // stroke 0, over the first note
    addCharacter(document, 26, 102, 3, 15, {{"2", 0.6f}, {"7", 0.4f}}); // 1: upper half, right
    addCharacter(document, 21, 102, 3, 15, {{"l", 0.2f}, {"1", 0.8f}}); // 2: upper half, left
    addCharacter(document, 22, 122, 6, 15, {{"4", 1.0f}});             // 3: lower half
    doc->addHead(engine, document, 0, 40, 135, 8, 10);            // E4
    doc->addStem(engine, document, 1, 47, 105, 1, 35);            // up, one flag: an eighth
    doc->addDots(engine, document, 1, 50, 137, 2, 2);
    doc->addDecoration(engine, document, 4, 0, 42, 120, 3, 3);    // staccato above it
    doc->addAccidental(engine, document, 1, 55, 125, 5, 10);      // sharp, left of the next head
    doc->addHead(engine, document, 1, 62, 130, 8, 10);            // F#4, white without stem: whole
    doc->addHead(engine, document, 0, 80, 125, 8, 10);            // G4 and
    doc->addHead(engine, document, 0, 80, 115, 8, 10);            // B4 on one stem: a chord
    doc->addStem(engine, document, 5, 80, 120, 1, 40);
    doc->addRest(engine, document, 2, 100, 115, 8, 20);
    doc->addBar(engine, document, 0, 0, 120, 100, 1, 40);
    doc->addDecoration(engine, document, 0, 1, 119, 92, 4, 4);    // fermata at the bar
    addStroke(document, {120, 100, 120, 140, 120.5f, 140});       // stroke 4, the bar line
    doc->addClef(engine, document, 1, 0, 110, 130, 100, 10, 30);
    doc->addHead(engine, document, 0, 140, 135, 8, 10);           // G2 under the F clef
    // Read only from a scripted answer.
    doc->addBeam(engine, document, 0, 1, 1, 0, 2, 40, 100, 50, 5);
    doc->addTieOrSlur(engine, document, 0, 40, 150, 40, 5);
    doc->addLedgerLine(engine, document, 140, 150, 10, 1);
    doc->addArpeggiate(engine, document, 0, 75, 110, 3, 40);
    doc->addTupletBracket(engine, document, 0, 40, 90, 40, 5);

    EXPECT_EQ(recognized(), R"(score parts=1
 part
  clef sign=0 line=2 octave=0
  time kind=0 @1:0-0,2:0-0,3:0-0
   beats "12" @2:0-0,1:0-0
   beatType "4" @3:0-0
  note type=3 pitch=5/4/0 line=0 duration=360 tm=0/0/0/0 @0:0-1
   head 0 @0:0-1
   stem 1 @0:0-1
   dots 1
   decoration 4/0
  note type=0 pitch=6/4/1 line=1 duration=1920 tm=0/0/0/0
   head 1
   accidental 1
  chord
   stem 5
   note type=2 pitch=2/4/0 line=4 duration=480 tm=0/0/0/0
    head 0
   note type=2 pitch=7/4/0 line=2 duration=480 tm=0/0/0/0
    head 0
  rest type=2 duration=480 tm=0/0/0/0
  bar style=0 repeat=0 @4:0-2
   decoration 0/1
  clef sign=1 line=4 octave=0
  note type=2 pitch=7/2/0 line=0 duration=480 tm=0/0/0/0
   head 0
)");
}

TEST_F(MusicDefaultTest, PitchFromStaffAndClef)
{
    const struct {
        int32_t clef; // -1: none
        int32_t octave;
        float centreY;
        const char* pitch;
    } cases[] = {
        {0, 0, 140, "5/4/0 line 0"},   // G clef, bottom line: E4
        {0, 0, 142, "5/4/0 line 0"},   // rounded to the line
        {0, 0, 145, "4/4/0 line -1"},  // below it: D4
        {0, 0, 100, "6/5/0 line 8"},   // top line: F5
        {0, 0, 90, "1/5/0 line 10"},   // above the staff: A5
        {0, 0, 200, "7/2/0 line -12"}, // far below: G2
        {0, -1, 140, "5/3/0 line 0"},  // octave change
        {1, 0, 140, "7/2/0 line 0"},   // F clef, bottom line: G2
        {1, 0, 120, "4/3/0 line 4"},   // middle line: D3
        {2, 0, 120, "3/4/0 line 4"},   // C clef, middle line: C4
        {-1, 0, 130, "7/4/0 line 2"},  // no clef reads as G: G4
    };
    for (const auto& c : cases) {
        qzObject fresh = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
        std::swap(fresh, document);
        release(fresh);
        doc->addStaff(engine, document, 5, 100, 10);
        if (c.clef >= 0)
            doc->addClef(engine, document, c.clef, c.octave, 0, 0, 100, 10, 40);
        doc->addHead(engine, document, 0, 50, c.centreY - 5, 8, 10);
        EXPECT_EQ(pitchOfOnlyNote(), c.pitch) << "clef " << c.clef << " at y " << c.centreY;
    }
}

TEST_F(MusicDefaultTest, ClefsHoldOnTheirOwnStaffAndAHeadWithoutStaffHasNoPitch)
{
    doc->addHead(engine, document, 0, 0, 135, 8, 10); // before any staff
    doc->addStaff(engine, document, 5, 100, 10);
    doc->addClef(engine, document, 1, 0, 0, 0, 100, 10, 40);
    doc->addStaff(engine, document, 5, 200, 10);
    doc->addHead(engine, document, 0, 50, 235, 8, 10); // bottom line of the second staff, no clef there
    doc->addHead(engine, document, 1, 60, 235, 8, 10);
    doc->addStem(engine, document, 1, 60, 200, 1, 40);  // white with a flagged stem: still a half
    const std::string described = recognized();
    EXPECT_NE(described.find("note type=2 pitch=0/0/0 line=0"), std::string::npos) << described;
    EXPECT_NE(described.find("note type=2 pitch=5/4/0 line=0"), std::string::npos) << described;
    EXPECT_NE(described.find("note type=1 pitch=5/4/0 line=0"), std::string::npos) << described;
}

TEST_F(MusicDefaultTest, NoteTypeFromHeadAndStem)
{
    const struct {
        int32_t head;
        int32_t stem; // -1: none
        int32_t type;
    } cases[] = {
        {0, -1, 2}, {0, 0, 2}, {0, 1, 3}, {0, 4, 6}, {0, 5, 2}, {0, 7, 4}, {1, -1, 0}, {1, 0, 1}, {1, 9, 1},
    };
    for (const auto& c : cases) {
        qzObject fresh = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
        std::swap(fresh, document);
        release(fresh);
        doc->addHead(engine, document, c.head, 0, 0, 8, 10);
        if (c.stem >= 0)
            doc->addStem(engine, document, c.stem, 7, -30, 1, 35);
        EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1);
        const std::vector<qzObject> elements = elementsOf(document);
        EXPECT_EQ(notes->type(engine, elements.at(0)), c.type) << "head " << c.head << " stem " << c.stem;
        release(elements[0]);
    }
}

TEST_F(MusicDefaultTest, StrokesAloneGiveNoScore)
{
    addStroke(document, {0, 0, 10, 10});
    EXPECT_EQ(recognized(), "no score");
    EXPECT_EQ(doc->correctionCount(engine, document), 0);
}

TEST_F(MusicDefaultTest, TimeSignatureWithoutCharactersIsFourFour)
{
    doc->addTimeSignature(engine, document, 0, 0, 0, 10, 40);
    doc->addTimeSignature(engine, document, 1, 20, 0, 10, 40);
    addCharacter(document, 22, 2, 5, 5, {{"9", 1.0f}}); // inside a common time: not read
    EXPECT_EQ(recognized(), R"(score parts=1
 part
  time kind=0
   beats "4"
   beatType "4"
  time kind=1
)");
}

TEST_F(MusicDefaultTest, TimeSignatureTextStopsAtItsLimit)
{
    doc->addTimeSignature(engine, document, 0, 0, 0, 100, 40);
    const std::string long500(500, '7');
    for (int i = 0; i < 3; ++i)
        addCharacter(document, static_cast<float>(10 * i), 2, 5, 5, {{long500, 1.0f}});
    const std::string described = recognized();
    EXPECT_NE(described.find("beats \"" + long500 + long500 + "\" @0:0-0,1:0-0"), std::string::npos);
}

TEST_F(MusicDefaultTest, ElementsLeftOfEachOtherKeepTheirOrderAcrossRuns)
{
    // Equal left edges keep the order they were sent in; a second run of
    // the same document gives a new score of the same text.
    doc->addRest(engine, document, 0, 10, 0, 5, 5);
    doc->addBar(engine, document, 2, 0, 10, 0, 1, 40);
    doc->addRest(engine, document, 6, 0, 0, 5, 5);
    const std::string first = recognized();
    EXPECT_EQ(first, R"(score parts=1
 part
  rest type=6 duration=30 tm=0/0/0/0
  rest type=0 duration=1920 tm=0/0/0/0
  bar style=2 repeat=0
)");
    qzObject before = doc->score(engine, document);
    EXPECT_EQ(recognized(), first);
    qzObject after = doc->score(engine, document);
    EXPECT_EQ(api.IsSame(engine, before, after), 0);
    release(before);
    release(after);
}

} // namespace
