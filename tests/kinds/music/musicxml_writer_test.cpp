// The MusicXML writer over scores of the substitute engine, scripted and
// recognized by default: the documents it writes, checked as text, for
// well-formedness and against a MusicXML 3.0 schema subset; its failures;
// and its two passes, which never store past the measured size.
#include "kinds/music/musicxml_writer.h"

#include "recognition/engine_calls.h"
#include "recognition/engine_support.h"
#include "recognition/recognition_context.h"
#include "musicxml_lint.h"
#include "temp_folder.h"

#include "engine/include/qz_engine_music.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// What scoreToMusicXML returns instead of a byte count when it cannot write a score. A count is
// never negative, so callers must compare with this value before they use the result as a size.
constexpr std::int32_t kFailed = -1;

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". Callers end a tag name with a space or bracket to keep longer names out,
// as "<tie " does not match "<tied ".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The notes of a document, each from "<note>" to "</note>".
std::vector<std::string> notesOf(const std::string& xml)
{
    std::vector<std::string> out;
    // The 7 is the length of "</note>", which keeps the closing tag in the piece. The bracket in
    // "<note>" keeps "<notations>" from starting one.
    for (std::size_t at = xml.find("<note>"); at != std::string::npos; at = xml.find("<note>", at + 1))
        out.push_back(xml.substr(at, xml.find("</note>", at) + 7 - at));
    return out;
}

// Gives every test its own engine, context and folder. A test builds a score through scripted() or
// run(), hands its object to written() or validDocument(), and then searches the returned text.
// Score refs must stay local to the test body, because the live objects are counted as soon as the
// body has ended.
class MusicXml : public ::testing::Test {
protected:
    // Runs after the test body's locals are destroyed but before the fixture's members are, so the
    // engine can still be asked for its count. A score ref kept in a member would be reported here
    // as unreleased.
    void TearDown() override { EXPECT_EQ(qztest::liveObjects(e), 0) << "objects left unreleased"; }

    EngineObjectRef load(const std::string& bytes)
    {
        EngineObjectRef loaded = qztest::loadFromMemory(engine, bytes);
        context.check(loaded.object() != nullptr);
        return loaded;
    }

    // A field's run as the music recognizer makes it: the resource attached
    // to a recognizer, the document's typed elements sent, then its score.
    EngineObjectRef run(const std::string& resource,
                        const std::function<void(const qzMusicDocumentTable&, qzObject)>& send = {})
    {
        // The resource, recognizer and document refs end with this method and only the score ref
        // is returned, so the writer gets a score whose makers have already been let go by the
        // test.
        const EngineObjectRef loaded = load(resource);
        const EngineObjectRef recognizer = createCheckedEngineObject(engine, QZ_T_MUSIC_RECOGNIZER);
        const EngineObjectRef document = createCheckedEngineObject(engine, QZ_T_MUSIC_DOCUMENT);
        // The resource has to be attached before recognize is called, since it holds the scripted
        // answer or asks for default recognition.
        context.check(requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)
                          .attach(e, recognizer.object(), loaded.object()));
        const auto& documents = requireEngineInterface<qzMusicDocumentTable>(e, QZ_IF_MUSIC_DOCUMENT);
        // Scripted runs pass no function: their answer is already in the resource and the document
        // stays empty.
        if (send)
            send(documents, document.object());
        context.check(requireEngineInterface<qzMusicRecognizerTable>(e, QZ_IF_MUSIC_RECOGNIZER)
                          .recognize(e, recognizer.object(), document.object(), nullptr, nullptr));
        // A missing score is reported but does not stop the test. The null object then reaches the
        // writer, which answers it with kFailed.
        EngineObjectRef score = optionalEngineObject(engine, documents.score(e, document.object()));
        EXPECT_NE(score.object(), nullptr) << "no score";
        return score;
    }

    // The score of a scripted answer whose parts' elements are given, one
    // JSON list per part.
    EngineObjectRef scripted(const std::vector<std::string>& parts)
    {
        // Joins the parts with commas, so the lists a and b become {"elements": [a]}, {"elements":
        // [b]}. An empty vector leaves the parts list empty, which is a score without parts.
        std::string list;
        for (const std::string& elements : parts)
            list += (list.empty() ? "" : ", ") + std::string(R"({"elements": [)") + elements + "]}";
        return run(R"({"qzres": 1, "type": "music", "answer": {"kind": "music", "score": {"parts": [)" + list +
                   "]}}}");
    }

    // The writer's two passes, as its callers make them: the document, or
    // the failure. The filling pass gets exactly the measured room, with
    // guard bytes behind it that must stay untouched.
    std::optional<std::string> write(qzObject score)
    {
        // A null buffer with capacity 0 asks for the size alone. A failure shows up in this pass
        // already, so nothing is allocated for it.
        const std::int32_t measured = scoreToMusicXML(e, score, nullptr, 0);
        if (measured == kFailed)
            return std::nullopt;
        // The 16 extra bytes are not announced to the writer, which is told only the measured
        // size. Any of them that is no longer '#' after the call betrays a write past the end.
        std::string buffer(static_cast<std::size_t>(measured) + 16, '#');
        const std::int32_t filled = scoreToMusicXML(e, score, buffer.data(), measured);
        EXPECT_EQ(filled, measured);
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(measured)), std::string(16, '#'))
            << "written past the measured size";
        // Drops the guard bytes, so that the comparison below and the caller see the document
        // alone.
        buffer.resize(static_cast<std::size_t>(measured));
        // One pass into a string that grows writes the same.
        std::string grown = "old";
        // The string starts with other text, so equality with the buffer also proves that the old
        // content is replaced and not added to.
        EXPECT_TRUE(scoreToMusicXML(e, score, grown));
        EXPECT_EQ(grown, buffer);
        return buffer;
    }

    std::string written(qzObject score)
    {
        // A failure is recorded and an empty string returned, so the test goes on without reading
        // an empty optional. Tests that expect a failure call write() instead.
        const std::optional<std::string> xml = write(score);
        EXPECT_TRUE(xml.has_value()) << "the writer failed";
        return xml.value_or("");
    }

    // xmllint's verdict: empty when the document is well-formed and, with
    // the schema, valid against the MusicXML 3.0 subset.
    std::string lint(const std::string& xml, bool schema = true)
    {
        // Each call overwrites the same score.xml in the test's folder, so a test may check
        // several documents one after the other.
        return qztest::musicXmlProblems(temp.path(), xml, schema);
    }

    // The written document, which must be well-formed and valid.
    std::string validDocument(qzObject score)
    {
        // The document itself is printed with xmllint's complaint, because the message alone
        // refers to lines of a file that is in a temporary folder.
        const std::string xml = written(score);
        EXPECT_EQ(lint(xml), "") << xml;
        return xml;
    }

    const qztest::ConfiguredEngine configured;
    // Members are initialized in the order they are declared: the engine handle is taken from the
    // context and the raw handle from that. Neither may be moved above its source.
    RecognitionContext context;
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    const EngineApi& api = engineApi();
    const qztest::TempFolder temp;
};

} // namespace

TEST_F(MusicXml, AScoreIsWrittenAsAPartwiseDocument)
{
    // The clef is scripted first, yet the document has key, time and clef in that order, as the
    // schema's sequence wants. The closing bar ends measure 1 and opens no empty second one.
    const EngineObjectRef score = scripted({R"(
        {"clef": {"sign": 0, "line": 2, "octave": 0}},
        {"key": {"fifths": 2, "cancel": -1}},
        {"time": {"kind": 0, "beats": "3", "beatType": "4"}},
        {"note": {"type": 2, "pitch": [3, 5, 1], "stem": 1, "dots": 1}},
        {"rest": {"type": 3}},
        {"bar": {"style": 3, "repeat": 2}})"});
    // The whole text is compared, indentation included, so any change to the writer's layout shows
    // here first. A quarter lasts 480 divisions: the dotted quarter is 480 + 240 = 720 and the
    // eighth rest 240. The clef's octave change is written even when it is 0, while the key's
    // cancel appears because it was given.
    EXPECT_EQ(validDocument(score.object()), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.0 Partwise//EN"
                                "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="3.0">
  <part-list>
    <score-part id="P1">
      <part-name></part-name>
    </score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes>
        <divisions>480</divisions>
        <key>
          <cancel>-1</cancel>
          <fifths>2</fifths>
          <mode>major</mode>
        </key>
        <time>
          <beats>3</beats>
          <beat-type>4</beat-type>
        </time>
        <clef>
          <sign>G</sign>
          <line>2</line>
          <clef-octave-change>0</clef-octave-change>
        </clef>
      </attributes>
      <note>
        <pitch>
          <step>C</step>
          <alter>1</alter>
          <octave>5</octave>
        </pitch>
        <duration>720</duration>
        <voice>1</voice>
        <type>quarter</type>
        <dot/>
        <stem>up</stem>
      </note>
      <note>
        <rest/>
        <duration>240</duration>
        <voice>1</voice>
        <type>eighth</type>
      </note>
      <barline location="right">
        <bar-style>light-heavy</bar-style>
        <repeat direction="backward"/>
      </barline>
    </measure>
  </part>
</score-partwise>
)");
}

TEST_F(MusicXml, AScoreWithoutPartsIsTheHeadAndAnEmptyPartList)
{
    const EngineObjectRef score = scripted({});
    const std::string xml = written(score.object());
    // Only the text from the root element on is compared, which leaves out the XML declaration and
    // the document type.
    EXPECT_EQ(xml.substr(xml.find("<score-partwise")), "<score-partwise version=\"3.0\">\n  <part-list>\n"
                                                       "  </part-list>\n</score-partwise>\n");
    // Well-formed; MusicXML itself wants at least one part.
    EXPECT_EQ(lint(xml, false), "");
}

TEST_F(MusicXml, MeasuresAreNumberedOverTheWholeDocument)
{
    // Three whole notes, each closed by its own bar, make three measures. Both parts use this
    // list, so the measure numbers are the only thing that can tell their measures apart.
    const std::string threeMeasures = R"({"note": {"type": 0, "pitch": [3, 4, 0]}}, {"bar": {"style": 0}},
        {"note": {"type": 0, "pitch": [4, 4, 0]}}, {"bar": {"style": 1}},
        {"note": {"type": 0, "pitch": [5, 4, 0]}}, {"bar": {"style": 2}})";
    const EngineObjectRef score = scripted({threeMeasures, threeMeasures});
    const std::string xml = validDocument(score.object());
    const std::string secondPart = xml.substr(xml.find("<part id=\"P2\">"));
    // Numbers 1 to 3 are looked for before the second part and 4 to 6 inside it. A count that
    // restarted with each part would give the second part 1 to 3 and fail for 4.
    for (int m = 1; m <= 6; ++m)
        EXPECT_EQ(occurrences(m <= 3 ? xml.substr(0, xml.find("<part id=\"P2\">")) : secondPart,
                              "<measure number=\"" + std::to_string(m) + "\">"),
                  1u)
            << m;
    // Six in total means that the bar at the end of a part does not leave an extra, empty measure
    // behind it.
    EXPECT_EQ(occurrences(xml, "<measure "), 6u);
    EXPECT_EQ(occurrences(xml, "</measure>"), 6u);
    EXPECT_NE(xml.find("<score-part id=\"P2\">"), std::string::npos);
}

TEST_F(MusicXml, AttributesArePendingUntilTheNextNoteOrTheEndOfThePart)
{
    // The last key, time and clef before a note win; a block ends a part.
    const EngineObjectRef score = scripted({R"(
        {"time": {"kind": 1}}, {"clef": {"sign": 1, "line": 4, "octave": -1}}, {"key": {"fifths": 1}},
        {"time": {"kind": 2}}, {"note": {"type": 1, "pitch": [7, 3, -1]}},
        {"clef": {"sign": 2, "line": 3}})"});
    const std::string xml = validDocument(score.object());
    EXPECT_EQ(occurrences(xml, "<attributes>"), 2u);
    // The cut time is written as 2 over 2 with its symbol, although the script gives no beats for
    // it. The order within the block is fixed and does not follow the script, where the clef came
    // before the key.
    EXPECT_NE(xml.find(R"(      <attributes>
        <divisions>480</divisions>
        <key>
          <fifths>1</fifths>
          <mode>major</mode>
        </key>
        <time symbol="cut">
          <beats>2</beats>
          <beat-type>2</beat-type>
        </time>
        <clef>
          <sign>F</sign>
          <line>4</line>
          <clef-octave-change>-1</clef-octave-change>
        </clef>
      </attributes>
      <note>)"),
              std::string::npos)
        << xml;
    // The second block holds only the new clef after the divisions. What the first block wrote is
    // no longer pending, so key and time are not repeated.
    EXPECT_NE(xml.find(R"(      </note>
      <attributes>
        <divisions>480</divisions>
        <clef>
          <sign>C</sign>
          <line>3</line>
          <clef-octave-change>0</clef-octave-change>
        </clef>
      </attributes>
    </measure>
  </part>)"),
              std::string::npos)
        << xml;
    // Common is the symbol of time kind 1, the time that was replaced before it could be written.
    EXPECT_EQ(occurrences(xml, "common"), 0u);
}

TEST_F(MusicXml, AForwardRepeatAfterAttributesIsALeftBarlineInsideTheMeasure)
{
    // The same bar, style 4 with repeat 1, is scripted twice. What differs is its place: the first
    // follows only a clef, the second follows a note.
    const EngineObjectRef score = scripted({R"(
        {"clef": {"sign": 0, "line": 2}}, {"bar": {"style": 4, "repeat": 1}},
        {"note": {"type": 0, "pitch": [3, 5, 0]}}, {"bar": {"style": 4, "repeat": 1}},
        {"note": {"type": 0, "pitch": [4, 5, 0]}})"});
    const std::string xml = validDocument(score.object());
    // The pending clef is written ahead of the barline and not held back for the note. This bar
    // does not close the measure, so the note after it is still in measure 1.
    EXPECT_NE(xml.find(R"(      </attributes>
      <barline location="left">
        <bar-style>heavy-light</bar-style>
        <repeat direction="forward"/>
      </barline>
      <note>)"),
              std::string::npos)
        << xml;
    // After a note the same bar stands on the right and ends the measure, and the next note opens
    // measure 2.
    EXPECT_NE(xml.find(R"(      <barline location="right">
        <bar-style>heavy-light</bar-style>
        <repeat direction="forward"/>
      </barline>
    </measure>
    <measure number="2">
      <note>)"),
              std::string::npos)
        << xml;
}

TEST_F(MusicXml, ANoteWithoutPitchIsUnpitchedOnTheMiddleLineOfItsStaff)
{
    // Without a place MuseScore draws it a dozen ledger lines below.
    const auto unpitched = [](const char* step, int octave) {
        // The expected text runs on to the duration, so a match also shows that the note keeps its
        // quarter's 480 divisions and that the display place comes first in the note.
        return std::string("<note>\n        <unpitched>\n          <display-step>") + step +
               "</display-step>\n          <display-octave>" + std::to_string(octave) +
               "</display-octave>\n        </unpitched>\n        <duration>480</duration>";
    };
    const struct {
        const char* clef;
        std::string note;
    } cases[] = {
        {"", unpitched("B", 4)},
        {R"({"clef": {"sign": 1, "line": 4}}, )", unpitched("D", 3)},
        {R"({"clef": {"sign": 2, "line": 3}}, )", unpitched("C", 4)},
        {R"({"clef": {"sign": 0, "line": 2, "octave": -1}}, )", unpitched("B", 3)},
    };
    for (const auto& c : cases) {
        const EngineObjectRef score = scripted({c.clef + std::string(R"({"note": {"type": 2}})")});
        const std::string xml = validDocument(score.object());
        EXPECT_NE(xml.find(c.note), std::string::npos) << xml;
        // An unpitched note must not turn into a rest or get an invented pitch.
        EXPECT_EQ(xml.find("<pitch>"), std::string::npos);
        EXPECT_EQ(xml.find("<rest"), std::string::npos);
    }
}

TEST_F(MusicXml, TheFirstNoteOfAChordCarriesTheChordsMarks)
{
    // Stem, arpeggio, beams, slur, decoration and tuplet belong to the chord here, while the tie,
    // dot and accidental each belong to one of its notes. The last note closes the tie, slur and
    // tuplet by their ids.
    const EngineObjectRef score = scripted({R"(
        {"chord": {"stem": 6, "arpeggiate": 2, "beams": [0, 3],
                   "slurStarts": [{"id": "s", "placement": 1, "ranges": [[1, 0, 1]]}],
                   "decorations": [{"symbol": 4, "placement": 1}],
                   "tupletStart": {"id": "u", "placement": 1, "brackets": [1], "number": "3"},
                   "notes": [{"type": 3, "pitch": [3, 5, 0], "tieStart": "t", "timeModification": [5, 3, 2, 0]},
                             {"type": 3, "pitch": [5, 5, 0], "dots": 1, "timeModification": [5, 3, 2, 0]},
                             {"type": 3, "pitch": [7, 5, 1], "accidental": 1,
                              "timeModification": [5, 3, 2, 0]}]}},
        {"note": {"type": 3, "pitch": [3, 5, 0], "tieStop": "t", "slurStops": ["s"], "tupletStop": "u",
                  "beams": [2], "timeModification": [5, 3, 2, 0]}})"});
    const std::string xml = validDocument(score.object());
    const std::vector<std::string> notes = notesOf(xml);
    // Stops the test unless there are four notes, because the checks below index the list
    // directly.
    ASSERT_EQ(notes.size(), 4u);
    // Stem and arpeggio are repeated on every note of the chord. Beams, slur, tuplet and staccato
    // appear on the first note alone, so a chord does not open them three times. The chord element
    // marks each note but the first.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(occurrences(notes[i], "<chord/>"), i == 0 ? 0u : 1u);
        EXPECT_EQ(occurrences(notes[i], "<stem>down</stem>"), 1u);
        EXPECT_EQ(occurrences(notes[i], "<arpeggiate direction=\"down\"/>"), 1u);
        EXPECT_EQ(occurrences(notes[i], "<beam "), i == 0 ? 2u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<slur "), i == 0 ? 1u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<tuplet "), i == 0 ? 1u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<staccato "), i == 0 ? 1u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<tie "), i == 0 ? 1u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<dot/>"), i == 1 ? 1u : 0u);
        EXPECT_EQ(occurrences(notes[i], "<accidental>sharp</accidental>"), i == 2 ? 1u : 0u);
        // Picks the letter for each note from "CEG": steps 3, 5 and 7 are C, E and G.
        EXPECT_EQ(occurrences(notes[i], "<step>" + std::string(1, "CEG"[i]) + "</step>"), 1u);
    }
    // The elements have to keep this order to be valid. Beam values 0 and 3 become beams 1 and 2,
    // and their numbers come from their position in the list.
    EXPECT_NE(notes[0].find(R"(        <type>eighth</type>
        <time-modification>
          <actual-notes>3</actual-notes>
          <normal-notes>2</normal-notes>
          <normal-type>eighth</normal-type>
        </time-modification>
        <stem>down</stem>
        <beam number="1">begin</beam>
        <beam number="2">forward hook</beam>
        <notations>
          <tied type="start" placement="above"/>
          <slur type="start" number="1" placement="below"/>
          <tuplet type="start" placement="below" bracket="yes" show-number="actual"/>
          <articulations>
            <staccato placement="below"/>
          </articulations>
          <arpeggiate direction="down"/>
        </notations>
      </note>)"),
              std::string::npos)
        << notes[0];
    // The slur and tuplet stops say below, yes and actual although the last note's script gives
    // none of these. The writer takes them from the record of the matching start.
    EXPECT_NE(notes[3].find(R"(        <notations>
          <tied type="stop" placement="above"/>
          <slur type="stop" number="1" placement="below"/>
          <tuplet type="stop" placement="below" bracket="yes" show-number="actual"/>
        </notations>)"),
              std::string::npos)
        << notes[3];
    // An eighth is 240 divisions, and three in the time of two make 240 * 2 / 3 = 160. The tie
    // element must stand between duration and voice.
    EXPECT_NE(notes[3].find("<duration>160</duration>\n        <tie type=\"stop\"/>\n        <voice>"),
              std::string::npos)
        << notes[3];
}

TEST_F(MusicXml, SlursAreMatchedByTheirRecordsAndTakeTheLowestFreeNumber)
{
    // Slur a takes number 1 and b takes 2. The rest ends a, and c takes the freed 1 while b still
    // holds 2. The third note ends b and c, so d gets 1 again. This works only because the stops
    // of an element are handled before its starts.
    const EngineObjectRef score = scripted({R"(
        {"note": {"type": 2, "pitch": [3, 4, 0], "slurStarts": [{"id": "a", "ranges": [[1, 0, 1]]},
                                                                {"id": "b", "ranges": [[2, 0, 1]]}]}},
        {"rest": {"type": 2, "slurStops": ["a"], "slurStarts": [{"id": "c", "placement": 1, "ranges": [[3, 0, 1]]}]}},
        {"note": {"type": 2, "pitch": [3, 4, 0], "slurStops": ["b", "c"],
                  "slurStarts": [{"id": "d", "ranges": [[4, 0, 1]]}]}},
        {"note": {"type": 2, "pitch": [3, 4, 0], "slurStops": ["d"]}})"});
    const std::string xml = validDocument(score.object());
    std::string slurs;
    // Collects each slur element up to the end of its line, in document order, so one comparison
    // covers numbers, placements and sequence. The stop of c says below because its start did.
    for (std::size_t at = xml.find("<slur "); at != std::string::npos; at = xml.find("<slur ", at + 1))
        slurs += xml.substr(at, xml.find('\n', at) - at) + "\n";
    EXPECT_EQ(slurs, R"(<slur type="start" number="1" placement="above"/>
<slur type="start" number="2" placement="above"/>
<slur type="stop" number="1" placement="above"/>
<slur type="start" number="1" placement="below"/>
<slur type="stop" number="2" placement="above"/>
<slur type="stop" number="1" placement="below"/>
<slur type="start" number="1" placement="above"/>
<slur type="stop" number="1" placement="above"/>
)");
}

TEST_F(MusicXml, SlursThatCannotBeNumberedFailTheDocument)
{
    // Sixteen slurs open at once are written, a seventeenth fails.
    const auto opening = [](int count) {
        // Builds one note that starts the given number of slurs and stops none, so all of them are
        // open together. Each gets its own id and range, s0 with 0, s1 with 1 and so on.
        std::string starts;
        for (int i = 0; i < count; ++i)
            starts += (i ? ", " : "") + std::string(R"({"id": "s)") + std::to_string(i) + R"(", "ranges": [[)" +
                      std::to_string(i) + ", 0, 1]]}";
        return R"({"note": {"type": 2, "pitch": [3, 4, 0], "slurStarts": [)" + starts + "]}}";
    };
    const EngineObjectRef sixteen = scripted({opening(16)});
    const std::string xml = written(sixteen.object());
    // Number 16 is the last one the writer gives out, and its presence shows that all lower
    // numbers were taken before it.
    EXPECT_NE(xml.find("<slur type=\"start\" number=\"16\" placement=\"above\"/>"), std::string::npos);
    // Numbers beyond six are past 3.0's number levels: well-formed only.
    EXPECT_EQ(lint(xml, false), "");

    const EngineObjectRef seventeen = scripted({opening(17)});
    // The measuring pass fails already, so write() returns before it makes a buffer.
    EXPECT_EQ(write(seventeen.object()), std::nullopt);
    EXPECT_EQ(scoreToMusicXML(e, seventeen.object(), nullptr, 0), kFailed);

    // A stop whose slur was never started.
    const EngineObjectRef unmatched = scripted({R"({"note": {"type": 2, "pitch": [3, 4, 0], "slurStops": ["x"]}})"});
    // With no open record there is no number to give the stop, and the whole document fails
    // instead of losing one slur.
    EXPECT_EQ(write(unmatched.object()), std::nullopt);
}

TEST_F(MusicXml, TimeSignatureTextsAreWrittenWholeAndEscaped)
{
    // Used for both texts of one time, to show that neither is cut at 1023 characters.
    const std::string longest(1023, '7');
    const EngineObjectRef score = scripted({R"(
        {"time": {"kind": 0, "beats": "6", "beatType": "16"}}, {"note": {"type": 4, "pitch": [3, 4, 0]}},
        {"time": {"kind": 0, "beats": "3+2 & <1>", "beatType": "8"}}, {"note": {"type": 4, "pitch": [3, 4, 0]}},
        {"time": {"kind": 0, "beats": ")" + longest + R"(", "beatType": ")" + longest + R"("}},
        {"note": {"type": 4, "pitch": [3, 4, 0]}},
        {"time": {"kind": 0, "beats": "5"}}, {"note": {"type": 4, "pitch": [3, 4, 0]}})"});
    const std::string xml = validDocument(score.object());
    EXPECT_NE(xml.find("<beats>6</beats>\n          <beat-type>16</beat-type>"), std::string::npos);
    // The ampersand and both angle brackets are replaced by their entities. Left as they are, they
    // would break the document's markup.
    EXPECT_NE(xml.find("<beats>3+2 &amp; &lt;1&gt;</beats>"), std::string::npos);
    EXPECT_NE(xml.find("<beats>" + longest + "</beats>\n          <beat-type>" + longest + "</beat-type>"),
              std::string::npos);
    // A time without its beat type writes no time element.
    EXPECT_EQ(occurrences(xml, "<time>"), 3u);
    // Four blocks but three times: the last time has beats and no beat type, so its block still
    // comes before the note, without a time element.
    EXPECT_EQ(occurrences(xml, "<attributes>"), 4u);
    EXPECT_EQ(xml.find("<beats>5"), std::string::npos);
}

TEST_F(MusicXml, TupletsShowTheirNumberAsTheirTextSays)
{
    // The colon is the last of 1023 characters, so the writer finds it only if it reads the text
    // to its end.
    const std::string longest = std::string(1022, '3') + ":";
    const EngineObjectRef score = scripted({R"(
        {"note": {"type": 3, "pitch": [3, 4, 0], "tupletStart": {"id": "a", "number": "3:2"}, "tupletStop": "a"}},
        {"note": {"type": 3, "pitch": [3, 4, 0], "tupletStart": {"id": "b", "number": "3", "brackets": [0]},
                  "tupletStop": "b"}},
        {"rest": {"type": 3, "tupletStart": {"id": "c", "placement": 1}, "tupletStop": "c"}},
        {"rest": {"type": 3, "tupletStart": {"id": "d", "number": ")" + longest + R"("}, "tupletStop": "d"}})"});
    const std::string xml = validDocument(score.object());
    std::string tuplets;
    for (std::size_t at = xml.find("<tuplet "); at != std::string::npos; at = xml.find("<tuplet ", at + 1))
        tuplets += xml.substr(at, xml.find('\n', at) - at) + "\n";
    // A number with a colon shows both, one without shows actual, and a missing number shows none.
    // Tuplet b has a bracket although its only bracket value is 0, so what counts is that the list
    // has an entry. Each start comes before the stop on the same note, where the stop needs the
    // record its start has made.
    EXPECT_EQ(tuplets, R"(<tuplet type="start" placement="above" bracket="no" show-number="both"/>
<tuplet type="stop" placement="above" bracket="no" show-number="both"/>
<tuplet type="start" placement="above" bracket="yes" show-number="actual"/>
<tuplet type="stop" placement="above" bracket="yes" show-number="actual"/>
<tuplet type="start" placement="below" bracket="no" show-number="none"/>
<tuplet type="stop" placement="below" bracket="no" show-number="none"/>
<tuplet type="start" placement="above" bracket="no" show-number="both"/>
<tuplet type="stop" placement="above" bracket="no" show-number="both"/>
)");
}

TEST_F(MusicXml, DecorationsAreSortedByClassAndBoundedPerClass)
{
    // One staccato more than the sixteen that are written for a class. Every entry begins with a
    // comma because the list is put behind the symbol 14 entry.
    std::string staccatos;
    for (int i = 0; i < 17; ++i)
        staccatos += R"(, {"symbol": 4, "placement": 0})";
    const EngineObjectRef score = scripted({R"(
        {"note": {"type": 2, "pitch": [3, 4, 0], "decorations": [
            {"symbol": 0, "placement": 0}, {"symbol": 3, "placement": 1}, {"symbol": 8, "placement": 0},
            {"symbol": 15, "placement": 1}, {"symbol": 16, "placement": 0}, {"symbol": 13, "placement": 0},
            {"symbol": 2, "placement": 1}, {"symbol": 7, "placement": 0}, {"symbol": 12, "placement": 1}]}},
        {"rest": {"type": 2, "decorations": [{"symbol": 14, "placement": 0})" + staccatos + R"(]}})"});
    ::testing::internal::CaptureStderr();
    // Symbol 16 is reported and left out, but it does not fail the document, unlike a bad
    // placement.
    const std::string xml = validDocument(score.object());
    // Once for each of the helper's passes: measuring, filling, growing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "scoreToMusicXML: error: unknown decoration symbol\n"
                                                        "scoreToMusicXML: error: unknown decoration symbol\n"
                                                        "scoreToMusicXML: error: unknown decoration symbol\n");
    const std::vector<std::string> notes = notesOf(xml);
    ASSERT_EQ(notes.size(), 2u);
    // The classes come out as ornaments, technical marks, articulations and fermatas, whatever
    // their order in the script. Within a class the script's order stays: 15 stands before 13, so
    // the down-bow is written before the up-bow.
    EXPECT_NE(notes[0].find(R"(        <notations>
          <ornaments>
            <mordent placement="above"/>
            <turn placement="below"/>
          </ornaments>
          <technical>
            <down-bow placement="below"/>
            <up-bow placement="above"/>
          </technical>
          <articulations>
            <accent placement="below"/>
            <strong-accent placement="above"/>
          </articulations>
          <fermata type="upright">normal</fermata>
          <fermata type="inverted">square</fermata>
        </notations>)"),
              std::string::npos)
        << notes[0];
    // The seventeenth staccato is dropped without failing the document. The stopped mark beside
    // them survives because each class is counted on its own.
    EXPECT_EQ(occurrences(notes[1], "<staccato "), 16u);
    EXPECT_EQ(occurrences(notes[1], "<stopped "), 1u);
}

TEST_F(MusicXml, ABarlineKeepsOnlyWhat30AllowsInItsOrder)
{
    const EngineObjectRef score = scripted({R"(
        {"note": {"type": 0, "pitch": [3, 4, 0]}},
        {"bar": {"style": 3, "repeat": 2, "decorations": [{"symbol": 3, "placement": 0}, {"symbol": 0, "placement": 0},
                 {"symbol": 1, "placement": 1}, {"symbol": 9, "placement": 0}, {"symbol": 2, "placement": 0}]}})"});
    const std::string xml = validDocument(score.object());
    // The accent and symbol 9 are dropped, since a barline holds no articulations or ornaments. Of
    // the three fermatas the first two stay, as 3.0 allows no more than two. They stand between
    // the style and the repeat, an order the schema requires.
    EXPECT_NE(xml.find(R"(      <barline location="right">
        <bar-style>light-heavy</bar-style>
        <fermata type="upright">normal</fermata>
        <fermata type="inverted">angled</fermata>
        <repeat direction="backward"/>
      </barline>
    </measure>)"),
              std::string::npos)
        << xml;
}

TEST_F(MusicXml, ArpeggiatesOfEveryKind)
{
    const EngineObjectRef score = scripted({R"(
        {"chord": {"arpeggiate": 0, "notes": [{"type": 2, "pitch": [3, 4, 0]}]}},
        {"chord": {"arpeggiate": 1, "notes": [{"type": 2, "pitch": [3, 4, 0]}]}},
        {"chord": {"arpeggiate": 3, "notes": [{"type": 2, "pitch": [3, 4, 0]}]}},
        {"chord": {"arpeggiate": 5, "notes": [{"type": 2, "pitch": [3, 4, 0]}]}})"});
    ::testing::internal::CaptureStderr();
    // Calls written() and not validDocument(), because the result does not meet the schema.
    const std::string xml = written(score.object());
    // Once for each of the helper's passes: measuring, filling, growing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "scoreToMusicXML: error: unknown arpeggiate type\n"
                                                        "scoreToMusicXML: error: unknown arpeggiate type\n"
                                                        "scoreToMusicXML: error: unknown arpeggiate type\n");
    const std::vector<std::string> notes = notesOf(xml);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_NE(notes[0].find("<notations>\n          <arpeggiate/>\n        </notations>"), std::string::npos);
    EXPECT_NE(notes[1].find("<arpeggiate direction=\"up\"/>"), std::string::npos);
    EXPECT_NE(notes[2].find("<non-arpeggiate/>"), std::string::npos);
    // Type 5 is reported and skipped, which leaves the notations element empty while the document
    // is still written.
    EXPECT_NE(notes[3].find("<notations>\n        </notations>"), std::string::npos);
    // The element as the writer has it lacks the type that 3.0 requires of
    // a non-arpeggiate; the document is well-formed.
    EXPECT_EQ(lint(xml, false), "");
}

TEST_F(MusicXml, ValuesTheDocumentCannotExpressFailIt)
{
    // Each case spoils a single value. The message is what the writer prints to stderr for one
    // call; an empty one means that it fails silently.
    const struct {
        const char* name;
        const char* elements;
        const char* message;
    } cases[] = {
        {"note type 7", R"({"note": {"type": 7, "duration": 480}})", ""},
        {"note type -1", R"({"note": {"type": -1, "duration": 480}})", ""},
        {"rest type 7", R"({"rest": {"type": 7, "duration": 480}})", ""},
        {"pitch step 8", R"({"note": {"type": 2, "pitch": [8, 4, 0]}})", ""},
        {"accidental 5", R"({"note": {"type": 2, "accidental": 5}})", ""},
        {"stem 10", R"({"note": {"type": 2, "stem": 10}})", ""},
        {"beam value 5", R"({"note": {"type": 2, "beams": [5]}})", ""},
        {"tie placement 2", R"({"note": {"type": 2, "tieStart": {"id": "t", "placement": 2}}})", ""},
        {"slur placement -1", R"({"note": {"type": 2, "slurStarts": [{"id": "s", "placement": -1}]}})", ""},
        {"decoration placement 2", R"({"rest": {"type": 2, "decorations": [{"symbol": 1, "placement": 2}]}})", ""},
        {"normal type 9", R"({"note": {"type": 2, "timeModification": [9, 3, 2, 0], "duration": 320}})", ""},
        {"dots beyond sixteen", R"({"rest": {"type": 2, "dots": 2147483647, "duration": 480}})", ""},
        {"normal dots beyond sixteen",
         R"({"note": {"type": 2, "timeModification": [4, 3, 2, 2147483647], "duration": 320}})", ""},
        {"clef sign 3", R"({"clef": {"sign": 3, "line": 2}})", ""},
        {"clef octave that reads as a failure", R"({"clef": {"sign": 0, "line": 2, "octave": 2147483647}})", ""},
        {"bar style 5", R"({"bar": {"style": 5}})", ""},
        {"bar repeat 3", R"({"bar": {"style": 0, "repeat": 3}})", ""},
        {"time kind 3", R"({"time": {"kind": 3}})", "scoreToMusicXML: error: unknown time signature type\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineObjectRef score = scripted({c.elements});
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(scoreToMusicXML(e, score.object(), nullptr, 0), kFailed);
        // Far too short for any document, yet the answer must be kFailed and not 64. A short
        // buffer must not hide a failure.
        char buffer[64];
        EXPECT_EQ(scoreToMusicXML(e, score.object(), buffer, sizeof buffer), kFailed);
        std::string grown;
        EXPECT_FALSE(scoreToMusicXML(e, score.object(), grown));
        const std::string messages = ::testing::internal::GetCapturedStderr();
        // The score is written by three calls, and each prints the message once. That makes three
        // copies, or no text at all for the silent cases.
        EXPECT_EQ(messages, c.message + std::string(c.message) + c.message);
    }
    // A null score is a failure too, not an empty document.
    EXPECT_EQ(scoreToMusicXML(e, nullptr, nullptr, 0), kFailed);
}

TEST_F(MusicXml, ABufferShorterThanTheDocumentTakesItsPrefixAndNothingMore)
{
    const EngineObjectRef score = scripted({R"(
        {"clef": {"sign": 0, "line": 2}}, {"note": {"type": 2, "pitch": [3, 4, 0], "decorations": [0, 4, 9]}},
        {"bar": {"style": 0}})"});
    const std::string whole = written(score.object());
    // Tries each capacity from 0 to 40, then goes on in steps of 97 (137, 234 and so on) to keep
    // the test short. The full size itself is left out because written() has covered it.
    for (std::size_t capacity = 0; capacity < whole.size(); capacity += capacity < 40 ? 1 : 97) {
        SCOPED_TRACE(capacity);
        std::string buffer(capacity + 8, '#');
        // A short buffer returns its own capacity and not the size that was needed, so a caller
        // must measure first to know whether the text was cut. Capacity 0 with a real buffer gives
        // 0; only the null buffer asks for the size.
        EXPECT_EQ(scoreToMusicXML(e, score.object(), buffer.data(), static_cast<std::int32_t>(capacity)),
                  static_cast<std::int32_t>(capacity));
        // The prefix is exact and has no terminating zero. The eight guard bytes behind it must be
        // untouched.
        EXPECT_EQ(buffer, whole.substr(0, capacity) + "########");
    }
}

TEST_F(MusicXml, ADefaultRecognitionGivesAValidDocument)
{
    // A five-line staff (bottom line at 140), a treble clef, common time, a
    // quarter on the bottom line, a half a step above it, a rest, a bar.
    const EngineObjectRef score = run(R"({"qzres": 1, "type": "music"})",
                                      [&](const qzMusicDocumentTable& doc, qzObject document) {
                                          context.check(doc.addStaff(e, document, 5, 100, 10));
                                          context.check(doc.addClef(e, document, 0, 0, 130, 0, 90, 15, 60));
                                          context.check(doc.addTimeSignature(e, document, 1, 20, 100, 10, 40));
                                          context.check(doc.addHead(e, document, 0, 40, 135, 10, 10));
                                          context.check(doc.addStem(e, document, 0, 48, 105, 2, 35));
                                          context.check(doc.addHead(e, document, 1, 60, 130, 10, 10));
                                          context.check(doc.addStem(e, document, 5, 60, 135, 2, 35));
                                          context.check(doc.addRest(e, document, 2, 80, 110, 8, 20));
                                          context.check(doc.addBar(e, document, 0, 0, 100, 100, 2, 40));
                                      });
    const std::string xml = validDocument(score.object());
    const std::vector<std::string> notes = notesOf(xml);
    ASSERT_EQ(notes.size(), 3u) << xml;
    // The bottom line of a treble staff is E4, and half a space up is the next step, F4.
    EXPECT_NE(notes[0].find("<step>E</step>\n          <octave>4</octave>"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("<type>quarter</type>"), std::string::npos);
    EXPECT_NE(notes[1].find("<step>F</step>\n          <octave>4</octave>"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("<type>half</type>\n        <stem>down</stem>"), std::string::npos) << notes[1];
    EXPECT_NE(notes[2].find("<rest/>"), std::string::npos);
    EXPECT_NE(xml.find("<time symbol=\"common\">"), std::string::npos);
    EXPECT_NE(xml.find("<barline location=\"right\">"), std::string::npos);
}
