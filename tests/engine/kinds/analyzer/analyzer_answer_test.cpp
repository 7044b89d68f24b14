// Scripted analyses: everything the result tree and the SVG writer read can
// be written, and comes back as written, with last points resolved against
// the document and group elements the very objects of the document; which
// resource's answer a run takes; and the answers refused at load.
#include "analyzer_fixture.h"

namespace {

using qztest::segmentFrom;
using qztest::tickAt;

class AnalyzerAnswerTest : public qztest::AnalyzerTest {
protected:
    // Strokes 0, 1 and 3 have three points and stroke 2 has 21, so a last point written as -1
    // comes back as 2 or as 20, depending on the stroke.
    qzObject page() const { return document({tickAt(0, 0), tickAt(10, 0), segmentFrom(0, 40, 100, 40), tickAt(0, 80)}); }
};

// The script mixes full entries with sparse ones. Stroke 9 is not on the page, and its open range
// comes back as 9:0-0. Members left out come back as zeros or empty lists, as with the second
// table. The label "big  red" has two spaces, both of which count as characters, so the underline
// over 5 to 7 covers "red"; it names no ranges and has no ink of its own.
const char* kEverything = R"(
  "strokeTypes": [6, 1, 5],
  "textLines": [
    {"geometry": [0, 0, 18, 8, 0, 6.4, 8], "ranges": [[0, 0, -1], [1, 0, -1]], "label": "big  red",
     "underlines": [{"chars": [0, 2], "ranges": [[1, 0, -1]]}, {"chars": [5, 7]}]},
    {"geometry": [0, 80, 8, 8, 0.5, 86, 8], "ranges": [[3, 1, 2]], "label": {"candidates": []}},
    {"ranges": [[9, 0, -1]], "label": null},
    {"label": {"candidates": [{"label": "x", "source": "mine",
       "segments": [{"ranges": [[0, 2, 0, 0, 2, -1]], "candidates": [{"label": "x"}]}]}]}}],
  "tables": [
    {"size": [2, 3], "ranges": [[2, 0, -1]], "rulingLines": [[0, 40, 100, 40], [50, 0, 50, 80]],
     "cells": [{"position": [0, 0, 0, 1], "box": [0, 0, 50, 40, 0], "borders": [1, 0, 1, 0]},
               {"position": [1, 1, 2, 2]}]},
    {}],
  "shapes": [
    {"ranges": [[2, 0, -1]], "candidates": [{"type": 4012, "label": "arrow", "primitives": [
       {"dline": [0, 40, 100, 40], "decorations": [0, 1], "angles": [0, 0]},
       {"darc": [50, 40, 10, 20, 0, 0, 3.14159], "decorations": [1, 1], "angles": [1.5, -1.5]}]}]},
    {"ranges": [[9, 0, -1]], "candidates": [{"type": 4015}]}],
  "groups": [
    {"type": 1, "elements": [{"textLine": 0}, {"cell": [0, 1]}, {"shape": 1}, {"group": 1}]},
    {"type": 2, "elements": [{"textLine": {"label": "aside"}}, {"cell": {"position": [5, 5, 5, 5]}},
       {"shape": {"ranges": [[0, 0, 1]], "candidates": [{"type": 4014}]}},
       {"group": {"type": 7, "elements": [{"textLine": {}}]}}]},
    {"type": 9}])";

TEST_F(AnalyzerAnswerTest, AScriptedAnalysisComesBackAsWritten)
{
    qzObject doc = page();
    ASSERT_TRUE(analyze(doc, {analyzerAnswer(kEverything)})) << std::hex << error();
    // Depth 2 prints the segments below each candidate too, which shows how the words of a plain
    // label took one range each.
    EXPECT_EQ(describe(doc, 2),
              // Strokes the answer does not list are text.
              "strokes 6 1 5 1\n"
              // A plain label: its words share out the line's ranges.
              "line 0 [0 0 18 8 0 6.4 8] ink 0:0-2,1:0-2\n"
              "\"big  red\" 0.9000\n"
              "  [0:0:0-0:0:2] sel=0\n"
              "    \"big\" 0.9000\n"
              "  [0:1:0-0:1:2] sel=0\n"
              "    \"red\" 0.9000\n"
              "  underline 0:2 ink 1:0-2\n"
              "  underline 5:7 ink \n"
              // An empty text result, and no result at all.
              "line 1 [0 80 8 8 0.5 86 8] ink 3:1-2\n"
              "line 2 [0 0 0 0 0 0 0] ink 9:0-0 unlabelled\n"
              "line 3 [0 0 0 0 0 0 0] ink \n"
              "\"x\" 0.9000 src=mine\n"
              "  [0:2:0-0:2:20] sel=0\n"
              "    \"x\" 0.9000\n"
              "table 0 2x3 ink 2:0-20 rules [0 40 100 40] [50 0 50 80] cells 0-0:0-1 [0 0 50 40 0] L-R- "
              "1-1:2-2 [0 0 0 0 0] ----\n"
              "table 1 0x0 ink  rules cells\n"
              "shape 0 ink 2:0-20 candidates 4012 arrow [4007 4009]\n"
              "shape 1 ink 9:0-0 candidates 4015\n"
              // Elements by index are the document's objects; those written
              // in place are none of them.
              "group 0 type 1: line 0, cell 0.1, shape 1, group 1\n"
              "group 1 type 2: line ?, cell ?, shape ?, group ?\n"
              "group 2 type 9:\n");
    // An empty result's label object is at its end at once.
    qzObject line = documents->textLineAt(engine, doc, 1);
    // A label written with an empty candidate list still has a source object; a label written as
    // null has none and is printed as unlabelled.
    qzObject source = textLines->labelSource(engine, line);
    qzObject label = results->candidates(engine, source);
    EXPECT_EQ(iterators->atEnd(engine, label), 1);
    for (qzObject o : {label, source, line, doc})
        release(o);
}

TEST_F(AnalyzerAnswerTest, TheAnalyzersOwnResourcesComeFirstThenTheTextObjectsThenTheShapeRecognizers)
{
    // Each resource carries an analyzer answer, whatever its own type, and gives stroke 0 a
    // different number: 3 from text, 4 from shape, 2 from the analyzer's own. The first number of
    // the dump therefore names the resource that was used.
    const std::string viaText = R"({"qzres": 1, "type": "text", "answer": {"kind": "analyzer", "strokeTypes": [3]}})";
    const std::string viaShape = R"({"qzres": 1, "type": "shape", "answer": {"kind": "analyzer", "strokeTypes": [4]}})";
    const std::string failing = R"({"qzres": 1, "type": "text", "runError": "RUNTIME_ERROR"})";
    struct Case {
        std::vector<std::string> resources;
        const char* types;
    };
    // The first case attaches its resources in the reverse of the expected precedence, so the
    // order of attaching cannot explain the result. The next two take the answer away from the
    // analyzer resource and then from the text resource, and the run falls through to the next
    // holder: 2, then 3, then 4.
    const Case cases[] = {
        {{viaShape, viaText, analyzerAnswer(R"("strokeTypes": [2])")}, "strokes 2 1 1 1\n"},
        {{viaShape, viaText, R"({"qzres": 1, "type": "analyzer"})"}, "strokes 3 1 1 1\n"},
        {{viaShape, R"({"qzres": 1, "type": "text"})"}, "strokes 4 1 1 1\n"},
        // An answer found before a run error is the run's.
        {{failing, analyzerAnswer(R"("strokeTypes": [2])")}, "strokes 2 1 1 1\n"},
    };
    for (const Case& c : cases) {
        // A new page for each case keeps the types of an earlier run from being mistaken for this
        // one's.
        qzObject doc = page();
        ASSERT_TRUE(analyze(doc, c.resources)) << std::hex << error();
        EXPECT_EQ(describe(doc), c.types);
        release(doc);
    }
    // A run error met before an answer is the run's failure.
    qzObject doc = page();
    // The analyzer resource has no answer, so the search goes on to the text resource and meets
    // its error there. In the run after this one the text resource has neither, and the error of
    // the shape resource is reached. Both runs use the same document, which must still be without
    // types at the end.
    EXPECT_FALSE(analyze(doc, {R"({"qzres": 1, "type": "analyzer"})", failing}));
    EXPECT_EQ(error(), QZ_E_RUNTIME_ERROR) << std::hex << error();
    EXPECT_FALSE(analyze(doc, {R"({"qzres": 1, "type": "shape", "runError": "CANCELED"})", R"({"qzres": 1, "type": "text"})"}));
    EXPECT_EQ(error(), QZ_E_CANCELED) << std::hex << error();
    EXPECT_EQ(documents->strokeType(engine, doc, 0), 0) << "a failed run leaves no analysis";
    release(doc);
}

// A chain of groups, each holding the next by index.
std::string groupChain(int length)
{
    // For a length of 2 this gives "groups": [{"elements": [{"group": 1}]}, {"elements": []}]. The
    // last group stays empty, which ends the chain without a cycle or an index out of range.
    std::string groups;
    for (int i = 0; i < length; ++i)
        groups += std::string(i ? ", " : "") + R"({"elements": [)" +
                  (i + 1 < length ? R"({"group": )" + std::to_string(i + 1) + "}" : "") + "]}";
    return R"("groups": [)" + groups + "]";
}

TEST_F(AnalyzerAnswerTest, AnswersThatBreakTheFormAreRefusedAtLoad)
{
    // Most entries break one rule of form or range: a misspelt member, six geometry numbers for
    // seven, 1e39 beyond a float, a border of 256 beyond a byte, an index with no object behind
    // it, an element naming two objects. The last three close a cycle of groups: group 0 holding
    // itself, 0 and 1 holding each other, and group 0 reached again through a group written in
    // place.
    const char* broken[] = {
        R"("textLine": [])",
        R"("textLines": [{"geometry": [0, 0, 1, 1, 0, 1]}])",
        R"("textLines": [{"geometry": [0, 0, 1e39, 1, 0, 1, 1]}])",
        R"("textLines": [{"label": 5}])",
        R"("textLines": [{"underlines": [{"chars": [0]}]}])",
        R"("textLines": [{"ranges": [[0, 0]]}])",
        R"("tables": [{"cells": [{"borders": [1, 0, 256, 0]}]}])",
        R"("tables": [{"rulingLines": [[0, 0, 1]]}])",
        R"("strokeTypes": [1.5])",
        R"("shapes": [{"ranges": [], "candidates": [{"type": 4015}]}])",
        R"("groups": [{"elements": [{"textLine": 0}]}])",
        R"("textLines": [{}], "groups": [{"elements": [{"textLine": 1}]}])",
        R"("textLines": [{}], "groups": [{"elements": [{"textLine": -1}]}])",
        R"("tables": [{}], "groups": [{"elements": [{"cell": [0, 0]}]}])",
        R"("groups": [{"elements": [{"shape": 0}]}])",
        R"("textLines": [{}], "groups": [{"elements": [{"textLine": 0, "shape": 0}]}])",
        R"("groups": [{"elements": [{"paragraph": 0}]}])",
        R"("groups": [{"elements": [{"group": 0}]}])",
        R"("groups": [{"elements": [{"group": 1}]}, {"elements": [{"group": 0}]}])",
        R"("groups": [{"elements": [{"group": {"elements": [{"group": 0}]}}]}])",
    };
    for (const char* members : broken) {
        // The refusal comes from loading alone, before an analyzer or a document exists, so a
        // resource that loads has already passed these checks.
        EXPECT_EQ(load(analyzerAnswer(members)), nullptr) << members;
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION) << members;
    }
    // Groups nest by index at most 64 deep.
    qzObject deepest = load(analyzerAnswer(groupChain(64)));
    // The depth counts the groups of the chain, including the empty last one: 64 load and 65 do
    // not.
    EXPECT_NE(deepest, nullptr) << std::hex << error();
    release(deepest);
    EXPECT_EQ(load(analyzerAnswer(groupChain(65))), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION);
}

} // namespace
