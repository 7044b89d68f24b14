/*
 * Exercises ScriptInk, which turns a segmentation script into input units holding strokes, a type
 * and a guide box. Data gets in by two paths: rebuild reads the units from the script's stroke
 * lines, while assign first replaces box lines by lines for the strokes inside them. Much of the
 * testing holds these paths against each other, since units made by assign must equal those read
 * back from its text. The rest covers bounding boxes, copying and swapping, drawing, and the box
 * around a range of points.
 */
#include "document/script_ink.h"
#include "carried_line.h"
#include "document/number_text.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace quillane;
using quillane::testing::lineTexts;
using quillane::testing::RecordingPainter;

namespace {

// Copies the parts of an input unit that the tests compare, so that expected units can be written
// as literals. The defaulted comparison is exact, floats included.
struct UnitView {
    // The word after StartInputUnit, with AUTO already resolved to INK or SPACE. It is empty for a
    // unit that a stroke or guide box opened by itself.
    std::wstring type;
    std::vector<Stroke> strokes;
    // Positions counted from 0 within the unit, not the numbers written in AddStroke2 lines.
    std::vector<std::uint32_t> indices;
    FloatBox box;

    bool operator==(const UnitView&) const = default;
};

// Shows only the type and the stroke count, so units that differ in points, indices or box print
// alike. The case name in the failure message tells where to look.
void PrintTo(const UnitView& u, std::ostream* os)
{
    *os << "{" << std::string(u.type.begin(), u.type.end()) << ", " << u.strokes.size() << " strokes}";
}

// Parses, rebuilds and copies the units out, because the ScriptInk they belong to ends with this
// function.
std::vector<UnitView> unitsOf(const std::wstring& script)
{
    ScriptInk ink;
    ink.script = Script::parse(script);
    ink.rebuild();
    std::vector<UnitView> views;
    for (const InputUnit& u : ink.units())
        views.push_back({u.type, std::vector<Stroke>(u.strokes.begin(), u.strokes.end()), u.strokeIndices, u.box});
    return views;
}


} // namespace

// Each script is rebuilt from scratch, so a case shows one rule about what opens, closes, types or
// numbers a unit.
TEST(ScriptInk, RebuildsUnitsFromTheSegmentationScript)
{
    struct Case {
        const char* name;
        std::wstring script;
        std::vector<UnitView> units;
    };
    const Stroke s0011{{0, 0}, {1, 1}};
    // An AUTO unit becomes INK as soon as it has a stroke line, even one without points, and SPACE
    // otherwise. Outside a unit, a stroke line opens an untyped one only if it has points. The
    // leading number of AddStroke2 is dropped: "7 1 2 3 4" gives the points (1, 2) and (3, 4) at
    // index 0. StartField, CreateEngine and LoadDravelinEngine each end the unit, so the next
    // stroke starts a new one at index 0.
    const std::vector<Case> cases = {
        {"automatic unit with ink", L"StartInputUnit AUTO\nAddStroke 0 0 1 1\nEndInputUnit AUTO\n",
         {{L"INK", {s0011}, {0}, {}}}},
        {"automatic unit without ink", L"StartInputUnit AUTO\nEndInputUnit AUTO\n", {{L"SPACE", {}, {}, {}}}},
        {"strokes without a unit", L"AddStroke 1 2\nAddStroke 3 4\n",
         {{L"", {Stroke{{1, 2}}, Stroke{{3, 4}}}, {0, 1}, {}}}},
        {"page number is not the unit number", L"AddStroke2 7 1 2 3 4\n",
         {{L"", {Stroke{{1, 2}, {3, 4}}}, {0}, {}}}},
        {"odd count keeps complete pairs", L"AddStroke 1 2 3\n", {{L"", {Stroke{{1, 2}}}, {0}, {}}}},
        {"stroke line without points", L"StartInputUnit AUTO\nAddStroke\n", {{L"INK", {}, {}, {}}}},
        {"line without points opens nothing", L"AddStroke x\n", {}},
        {"negative guide box", L"SetGuideBox 0 0 -1 5\n", {}},
        {"unreadable guide box", L"SetGuideBox 0 0 5\n", {}},
        {"guide box opens a unit", L"SetGuideBox 1 2 3 4\n", {{L"", {}, {}, {1, 2, 3, 4}}}},
        {"case of commands ignored", L"addstroke 1 1\nADDSTROKE 2 2\n",
         {{L"", {Stroke{{1, 1}}, Stroke{{2, 2}}}, {0, 1}, {}}}},
        {"underscores matter here", L"ADD_STROKE 1 1\n", {}},
        {"type words are exact", L"StartInputUnit auto\nAddStroke 1 1\n", {{L"auto", {Stroke{{1, 1}}}, {0}, {}}}},
        {"type is the trimmed argument text", L"StartInputUnit  CHAR \n", {{L"CHAR", {}, {}, {}}}},
        {"closing commands and numbering per unit",
         L"StartInputUnit CHAR\nAddStroke 1 1\nAddStroke 2 2\nStartField f\nAddStroke 3 3\nCreateEngine\n"
         L"AddStroke 4 4\nLoadDravelinEngine x\nAddStroke 5 5\nStartInputUnit WORD\nAddStroke 6 6\n",
         {{L"CHAR", {Stroke{{1, 1}}, Stroke{{2, 2}}}, {0, 1}, {}},
          {L"", {Stroke{{3, 3}}}, {0}, {}},
          {L"", {Stroke{{4, 4}}}, {0}, {}},
          {L"", {Stroke{{5, 5}}}, {0}, {}},
          {L"WORD", {Stroke{{6, 6}}}, {0}, {}}}},
        {"other commands change nothing", L"StartInputUnit CHAR\nAddString x\nEndInputUnit\nEndInputUnit\n",
         {{L"CHAR", {}, {}, {}}}},
        {"carriage returns", L"StartInputUnit AUTO\r\nAddStroke 1 2\r\n", {{L"INK", {Stroke{{1, 2}}}, {0}, {}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitsOf(c.script), c.units) << c.name;
}

// In the comma locale a point groups thousands, so "1.000" would read as 1000 if the reader
// followed the global locale.
TEST(ScriptInk, NumbersAreReadTheClassicWayWhateverTheLocale)
{
    // Must come before the script is parsed and rebuilt, because streams take the global locale
    // when they are made.
    quillane::testing::GlobalCommaLocale comma;
    const auto units = unitsOf(L"SetGuideBox 0.5 1.5 2 3\nAddStroke 1.25 1.000\n");
    // The guide box opens an untyped unit and the stroke joins it, hence one unit and not two.
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].box, FloatBox(0.5f, 1.5f, 2, 3));
    EXPECT_EQ(units[0].strokes, (std::vector<Stroke>{Stroke{{1.25f, 1}}}));
}

// The union runs over all units and takes in both kinds of extent.
TEST(ScriptInk, BoundingBoxUnitesGuideBoxesAndStrokes)
{
    ScriptInk ink;
    // With no units there is nothing to unite, and the result is an unset box, not one of size 0
    // at the origin.
    EXPECT_TRUE(ink.boundingBox().isUnset());
    ink.script = Script::parse(L"StartInputUnit A\nSetGuideBox 0 0 2 2\nStartInputUnit B\nAddStroke 5 5 6 7\n");
    ink.rebuild();
    // The guide box covers 0 to 2 both ways and the stroke reaches from (5, 5) to (6, 7), so the
    // union starts at (0, 0) with width 6 and height 7.
    EXPECT_EQ(ink.boundingBox(), FloatBox(0, 0, 6, 7));
}

// An AddActiveBox line gives way to one AddStroke2 line for each stroke whose centroid it
// contains, edges included. A box that can't be read, is negative or holds no stroke just
// disappears, while other lines pass through unchanged.
TEST(ScriptInk, AssignTurnsActiveBoxesIntoStrokeLines)
{
    // The number written is the position in this list. The empty stroke 1 gets no line but still
    // counts, which is why the numbers go 0, 2, 3.
    const StrokeList strokes{Stroke{{1, 1}, {3, 1}},    // centroid (2, 1)
                             Stroke(),                  // no centroid
                             Stroke{{10, 10}},          // centroid on the box edge
                             Stroke{{0.5f, 2.25f}, {1234567, 0.00001f}}};  // centroid far outside
    struct Case {
        const char* name;
        std::wstring lines;
        std::vector<std::wstring> script;
    };
    // In the case with two boxes the centroid (2, 1) lies on the right edge of the first, which
    // ends at x = 2, and on a corner of the second, which spans 1 to 2 and 0 to 1. Both take the
    // stroke, so it appears twice. The box from -1e9 with size 2e9 is large enough to catch every
    // stroke that has a centroid.
    const std::vector<Case> cases = {
        {"two strokes in a box", L"StartField f\nAddActiveBox 0 0 10 10\nEndField\n",
         {L"StartField f", L"AddStroke2 0 1 1 3 1", L"AddStroke2 2 10 10", L"EndField"}},
        {"a stroke in two boxes", L"addactivebox 0 0 2 2\nADDACTIVEBOX 1 0 1 1\n",
         {L"AddStroke2 0 1 1 3 1", L"AddStroke2 0 1 1 3 1"}},
        {"unreadable box", L"AddActiveBox 0 0 10\nX\n", {L"X"}},
        {"negative box", L"AddActiveBox 0 0 -10 10\n", {}},
        {"box without strokes", L"AddActiveBox 100 100 5 5\n", {}},
        {"number formatting", L"AddActiveBox -1e9 -1e9 2e9 2e9\n",
         {L"AddStroke2 0 1 1 3 1", L"AddStroke2 2 10 10", L"AddStroke2 3 0.5 2.25 1.23457e+06 1e-05"}},
        {"underscored command is an ordinary line", L"Add_Active_Box 0 0 10 10\n", {L"Add_Active_Box 0 0 10 10"}},
    };
    for (const Case& c : cases) {
        ScriptInk ink;
        // This earlier line must be gone afterwards: assign replaces the script and doesn't append
        // to it.
        ink.script = Script::parse(L"Old 1\n");
        ink.assign(Script::parse(c.lines), strokes);
        EXPECT_EQ(lineTexts(ink.script), c.script) << c.name;
    }

    // Now the writing side under the comma locale, where 1234.5 would come out as 1.234,5 if the
    // formatting followed it.
    quillane::testing::GlobalCommaLocale comma;
    ScriptInk ink;
    ink.assign(Script::parse(L"AddActiveBox -1e9 -1e9 2e9 2e9\n"), StrokeList{Stroke{{0.5f, 1234.5f}}});
    EXPECT_EQ(lineTexts(ink.script), (std::vector<std::wstring>{L"AddStroke2 0 0.5 1234.5"}));
}

// Assigning makes the units from the points the stroke lines' texts read
// back as (six significant digits), without reading the texts: the same
// units as rebuilding from those texts, also where a number reads back as
// out of range.
TEST(ScriptInk, AssignedUnitsHoldThePointsTheLinesRead)
{
    const StrokeList strokes{Stroke{{0.1234567f, 1234.5678f}, {-3.000004f, 1e-7f}, {5, 0.5f}},
                             Stroke{{1, 1}, {1e-45f, 2}, {3, 3}}, Stroke{{2, 2}}};
    ScriptInk ink;
    ink.assign(Script::parse(L"StartInputUnit AUTO\nAddActiveBox -10 -10 20 20\nEndInputUnit\n"), strokes);
    // Going through plain text leaves this copy with nothing but the characters of the lines, so
    // its rebuild has to read the numbers. That makes it the reference for the units assign made
    // directly.
    ScriptInk reread;
    reread.script = Script::parse(ink.script.toText());
    reread.rebuild();
    // The size checks stop the test before an index into an empty list.
    ASSERT_EQ(ink.units().size(), 1u);
    ASSERT_EQ(reread.units().size(), 1u);
    EXPECT_EQ(ink.units()[0].strokes, reread.units()[0].strokes);
    EXPECT_EQ(ink.units()[0].strokeIndices, reread.units()[0].strokeIndices);
    EXPECT_EQ(ink.units()[0].type, L"INK");
    ASSERT_FALSE(ink.units()[0].strokes.empty());
    EXPECT_NE(ink.units()[0].strokes[0], strokes[0]) << "rounded as the text wrote it";
}

// Each stroke line that assigning writes carries the stroke's number and
// points as a reader of its text gets them (the id, then the pairs), and
// its text is the one written for the stroke.
TEST(ScriptInk, AssignedStrokeLinesCarryWhatTheirTextsRead)
{
    // The values stress the formatting: a negative zero, very small and very large magnitudes, and
    // numbers such as 999999.5 with more digits than the text keeps.
    const StrokeList strokes{Stroke{{0.1234567f, 1234.5678f}, {-3.000004f, 1e-7f}, {5, -0.0f}},
                             Stroke{{1, 1}, {1e-45f, 2}},  // below the normal range
                             Stroke{{1.5e8f, 1}},
                             Stroke{{-98765.43f, 7e-5f}, {0.000123456f, 999999.5f}, {1e8f, -1e-30f}}};
    ScriptInk ink;
    ink.assign(Script::parse(L"AddActiveBox -1e9 -1e9 2e9 2e9\n"), strokes);
    // The box is wide enough for each centroid and no stroke is empty, so there is exactly one
    // line per stroke.
    ASSERT_EQ(ink.script.size(), strokes.size());
    for (const ScriptLine& line : ink.script) {
        // Reads the text the way a consumer would: the stroke number first, then coordinate pairs
        // until the text runs out.
        std::wistringstream in = numberInput(line.argumentText());
        long long number = -1;
        in >> number;
        Stroke read;
        appendPointPairs(in, read);
        // The number becomes an index below, so its range is settled first.
        ASSERT_GE(number, 0);
        ASSERT_LT(static_cast<std::size_t>(number), strokes.size());
        // Builds the expected text from the original, unrounded points. Formatting the rounded
        // ones could hide an error in the rounding.
        std::wstring written = L"AddStroke2 " + std::to_wstring(number);
        for (const Point& p : strokes[static_cast<std::size_t>(number)])
            written += L" " + formatNumber(p.x) + L" " + formatNumber(p.y);
        EXPECT_EQ(line.toText(), written);
        const CarriedStroke* stroke = line.carriedStroke();
        ASSERT_NE(stroke, nullptr) << number;
        EXPECT_EQ(stroke->number(), number);
        // The carried points must equal the ones read back from text, not the originals, or units
        // would change after a script is saved and loaded.
        EXPECT_EQ(stroke->points(), read) << number;
    }
}

// A page of many strokes, whose lines are made on several threads: the lines
// come in the order of the boxes and, within a box, of the strokes, each
// carrying what its text reads, a stroke in two boxes in both.
TEST(ScriptInk, ManyStrokesAreSegmentedInTheirOrder)
{
    StrokeList strokes;
    // Every fiftieth stroke is empty. In the others the x offsets 0, 0.5 and 0.75 average about
    // 0.417, so the centroid of stroke i lies near i + 0.54, clear of the whole numbers where the
    // boxes end.
    for (int i = 0; i < 700; ++i) {
        const float x = static_cast<float>(i) + 0.123457f, y = static_cast<float>(i % 7) * 1.1f;
        strokes.push_back(i % 50 == 0 ? Stroke() : Stroke{{x, y}, {x + 0.5f, y + 0.25f}, {x + 0.75f, y - 1e-4f}});
    }
    ScriptInk ink;
    // The first box spans x from 0 to 400, the second from 300 to 1300; both span y from -10 to
    // 20, which covers every stroke.
    ink.assign(Script::parse(L"StartField a\nAddActiveBox 0 -10 400 30\nStartField b\nAddActiveBox 300 -10 1000 30\n"),
               strokes);
    std::vector<std::wstring> expected;
    // Appends the lines one field should produce for the strokes from "from" up to but not
    // including "to".
    const auto box = [&](const wchar_t* field, int from, int to) {
        expected.push_back(std::wstring(L"StartField ") + field);
        for (int i = from; i < to; ++i) {
            // Skips the empty stroke but not its number, so the numbering shows a gap, as it must
            // in the real script.
            if (strokes[static_cast<std::size_t>(i)].empty())
                continue;
            std::wstring line = L"AddStroke2 " + std::to_wstring(i);
            for (const Point& p : strokes[static_cast<std::size_t>(i)])
                line += L" " + formatNumber(p.x) + L" " + formatNumber(p.y);
            expected.push_back(line);
        }
    };
    // Stroke 399 has its centroid near 399.54 and is the last in the first box; stroke 300, near
    // 300.54, is the first in the second. Strokes 300 to 399 are therefore expected under both
    // fields.
    box(L"a", 0, 400);
    box(L"b", 300, 700);
    EXPECT_EQ(lineTexts(ink.script), expected);
    for (const ScriptLine& line : ink.script) {
        // The StartField lines carry no stroke and are passed over.
        if (line.command != L"AddStroke2")
            continue;
        const CarriedStroke* stroke = line.carriedStroke();
        ASSERT_NE(stroke, nullptr) << line.toText();
        std::wistringstream in = numberInput(line.argumentText());
        long long number = -1;
        in >> number;
        Stroke read;
        appendPointPairs(in, read);
        EXPECT_EQ(stroke->number(), number);
        EXPECT_EQ(stroke->points(), read) << number;
    }
}

// The units take a line's carried points, not its text.
TEST(ScriptInk, RebuildTakesTheCarriedPoints)
{
    ScriptInk ink;
    // Text and carried points disagree on purpose: had the rebuild read the text, the first stroke
    // would be the single point (9, 9). The second line is plain, so its 5 is dropped as the
    // number and (7, 7) comes from the text.
    ink.script.append(quillane::testing::carryingLine(4, Stroke{{1, 2}, {3, 4}}, L"4 9 9"));
    ink.script.append(ScriptLine::fromText(L"AddStroke2 5 7 7"));
    ink.rebuild();
    ASSERT_EQ(ink.units().size(), 1u);
    EXPECT_EQ(ink.units()[0].strokes, (StrokeList{Stroke{{1, 2}, {3, 4}}, Stroke{{7, 7}}}));
}

// Assigning again over an earlier segmentation gives what a fresh assignment
// of the strokes as they are now gives, whatever changed in between: a point
// moved (even from 0 to -0, or by less than its text shows), a point added,
// strokes renumbered, a line's command rewritten.
TEST(ScriptInk, AssigningAgainTakesTheStrokesAsTheyAreNow)
{
    // One box, and two boxes over the same strokes.
    const Script oneBox = Script::parse(L"StartInputUnit AUTO\nAddActiveBox -100 -100 200 200\nEndInputUnit\n");
    // The second box spans x from 0 to 6 and y from 0 to 7. Of the strokes in "before" it takes
    // the first two, with centroids near (1.56, 2) and at (5, 6), and leaves out the third at
    // (7.65, 8), so some strokes get two lines and one gets a single line.
    const Script twoBoxes = Script::parse(
        L"StartInputUnit AUTO\nAddActiveBox -100 -100 200 200\nAddActiveBox 0 0 6 7\nEndInputUnit\n");
    const StrokeList before{Stroke{{0.1234567f, 0.0f}, {3, 4}}, Stroke{{5, 6}}, Stroke{{7.654321f, 8}}};
    struct Case {
        const char* name;
        StrokeList now;
        // When set, the stroke lines get a command in another spelling between the two
        // assignments.
        bool rewriteCommand = false;
    };
    // The nextafter case moves x by one float step, so the text still says 0.123457. The negative
    // zero compares equal to 0 but is written and stored differently, so a plain comparison of
    // points would miss that change.
    const std::vector<Case> cases = {
        {"unchanged", before},
        {"moved to -0", StrokeList{Stroke{{0.1234567f, -0.0f}, {3, 4}}, Stroke{{5, 6}}, Stroke{{7.654321f, 8}}}},
        {"moved within its six digits",
         StrokeList{Stroke{{std::nextafter(0.1234567f, 1.0f), 0.0f}, {3, 4}}, Stroke{{5, 6}}, Stroke{{7.654321f, 8}}}},
        {"point added", StrokeList{Stroke{{0.1234567f, 0.0f}, {3, 4}}, Stroke{{5, 6}, {5, 7}}, Stroke{{7.654321f, 8}}}},
        {"renumbered", StrokeList{Stroke{{1, 1}}, Stroke{{0.1234567f, 0.0f}, {3, 4}}, Stroke{{5, 6}}}},
        {"fewer strokes", StrokeList{Stroke{{0.1234567f, 0.0f}, {3, 4}}}},
        {"command rewritten", before, true},
    };
    for (const Script& lines : {oneBox, twoBoxes}) {
        for (const Case& c : cases) {
            ScriptInk ink;
            ink.assign(lines, before);
            // The lower-case command still counts as a stroke command, so the line goes on
            // carrying its stroke. The next assignment must nevertheless write AddStroke2 again.
            if (c.rewriteCommand)
                for (ScriptLine& line : ink.script)
                    if (line.carriedStroke())
                        line.command = L"addstroke2";
            ink.assign(lines, c.now);
            // An object without any earlier state serves as the reference, so whatever ink kept
            // from its first assignment can't influence the expected result.
            ScriptInk fresh;
            fresh.assign(lines, c.now);
            EXPECT_EQ(lineTexts(ink.script), lineTexts(fresh.script)) << c.name;
            ASSERT_EQ(ink.script.size(), fresh.script.size()) << c.name;
            ASSERT_EQ(ink.units().size(), 1u) << c.name;
            ASSERT_EQ(fresh.units().size(), 1u) << c.name;
            EXPECT_EQ(ink.units()[0].strokes, fresh.units()[0].strokes) << c.name;
            EXPECT_EQ(ink.units()[0].strokeIndices, fresh.units()[0].strokeIndices) << c.name;
            // Both scripts are walked in step; the size check above keeps this second iterator
            // from running past its end.
            auto other = fresh.script.begin();
            for (auto line = ink.script.begin(); line != ink.script.end(); ++line, ++other) {
                ASSERT_EQ(line->carriedStroke() != nullptr, other->carriedStroke() != nullptr) << c.name;
                if (const CarriedStroke* carried = line->carriedStroke()) {
                    EXPECT_EQ(carried->number(), other->carriedStroke()->number()) << c.name;
                    // Compares bytes because == treats 0 and -0 as equal, and the difference
                    // between them is one of the cases.
                    EXPECT_EQ(std::memcmp(carried->points().data(), other->carriedStroke()->points().data(),
                                          carried->points().size() * sizeof(Point)),
                              0)
                        << c.name;
                }
            }
        }
    }
}

// No call to rebuild follows assign anywhere in this test: the units must be up to date by
// themselves.
TEST(ScriptInk, AssignRebuildsTheUnits)
{
    ScriptInk ink;
    ink.assign(Script::parse(L"StartInputUnit AUTO\nAddActiveBox 0 0 5 5\nEndInputUnit\n"),
               StrokeList{Stroke{{1, 1}, {2, 2}}, Stroke{{9, 9}}});
    // The box ends at 5, so the stroke at (9, 9) is left out.
    ASSERT_EQ(ink.units().size(), 1u);
    EXPECT_EQ(ink.units()[0].type, L"INK");
    EXPECT_EQ(ink.units()[0].strokes, (StrokeList{Stroke{{1, 1}, {2, 2}}}));

    // The script may be given its own lines.
    ink.assign(ink.script, StrokeList());
    // The argument is the very script being replaced, so assign has to cope with its source and
    // target being one object. The AUTO unit is still there although no strokes were given.
    EXPECT_EQ(ink.units().size(), 1u);

    // Units once asked for follow a later assignment, and go with a swap
    // whether or not they were asked for.
    ink.assign(Script::parse(L"StartInputUnit A\nAddActiveBox 8 8 2 2\nStartInputUnit B\n"),
               StrokeList{Stroke{{1, 1}}, Stroke{{9, 9}}});
    // Gives the swap a partner with one unit, so that the counts alone, 2 against 1, show which
    // side holds what.
    ScriptInk other;
    other.script = Script::parse(L"StartInputUnit C\n");
    other.rebuild();
    ink.swap(other);
    // This is the first request for these units since the assignment, and it is made through the
    // other object. Any work put off until then has to have moved with the swap.
    ASSERT_EQ(other.units().size(), 2u);
    EXPECT_EQ(other.units()[0].type, L"A");
    EXPECT_EQ(other.units()[0].strokes, (StrokeList{Stroke{{9, 9}}}));
    EXPECT_EQ(other.units()[1].type, L"B");
    ASSERT_EQ(ink.units().size(), 1u);
    EXPECT_EQ(ink.units()[0].type, L"C");
}

// Copying and swapping must take the units along with the script, since b is never rebuilt here.
TEST(ScriptInk, SetScriptSwapAndUnitType)
{
    ScriptInk a, b;
    a.script = Script::parse(L"StartInputUnit CHAR\nAddStroke 1 1\n");
    a.rebuild();
    b.setScript(a);
    EXPECT_EQ(b.script, a.script);
    EXPECT_EQ(b.unitType(0), L"CHAR");
    // Giving an object its own script must not clear it before copying.
    b.setScript(b);
    EXPECT_EQ(b.units().size(), 1u);

    struct Case {
        int index;
        std::wstring type;
    };
    // Indices beyond the last unit or below 0 yield an empty type, so callers needn't check the
    // range first.
    for (const Case& c : std::vector<Case>{{0, L"CHAR"}, {1, L""}, {-1, L""}})
        EXPECT_EQ(b.unitType(c.index), c.type);

    ScriptInk empty;
    // The units change sides too: b ends up without any, and the CHAR unit answers from the other
    // object.
    b.swap(empty);
    EXPECT_TRUE(b.units().empty());
    EXPECT_EQ(empty.unitType(0), L"CHAR");
}

// The second argument of draw is the index of the current unit, here the one of type B, which gets
// its own pair of pen colours.
TEST(ScriptInk, DrawsUnitsWithTheCurrentOneApart)
{
    ScriptInk ink;
    // Only the first unit has a guide box, so the recording shows a unit with a box and one
    // without.
    ink.script = Script::parse(L"StartInputUnit A\nAddStroke 1 1 2 2\nSetGuideBox 0 0 3 3\n"
                               L"StartInputUnit B\nAddStroke 5 5\n");
    ink.rebuild();
    RecordingPainter painter;
    ink.draw(painter, 1);
    // For each unit the strokes come first in one pen, then the pen for the guide box is set. It
    // is set even when there is no box, which is why the list ends with a pen call. A stroke of
    // one point is still drawn as a polyline.
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen a0 1 solid", "polyline (1 1) (2 2)", "pen 0 1 solid",
                                                       "box 0 0 3 3", "pen 7878a0 1 solid", "polyline (5 5)",
                                                       "pen ff0000 1 solid"}));
}

// A range runs from one place to another, each given as unit, stroke and position among the
// stroke's points.
TEST(ScriptInk, RangeBoxCoversThePartsOfTheUnitsInTheRange)
{
    ScriptInk ink;
    // The strokes lie far apart, so a part wrongly taken in or left out changes the box visibly.
    ink.script = Script::parse(L"StartInputUnit A\nAddStroke 0 0 1 1 2 2 3 3\nAddStroke 10 0 11 0\n"
                               L"StartInputUnit B\nAddStroke 20 20 21 21\nStartInputUnit C\nAddStroke 30 30 31 35\n");
    ink.rebuild();
    struct Case {
        StrokeListRange range;
        FloatBox expected;
    };
    // A start between two points reaches back to the earlier one and an end reaches on to the
    // later one: 1.5 to 1.5 covers points 1 and 2, the box from (1, 1) to (2, 2). In the second
    // case, points 2 and 3 of the first stroke and point 0 of the next span x from 2 to 10 and y
    // from 0 to 3. A range that starts after its end gives an unset box.
    const std::vector<Case> cases = {
        {{0, 0, 1.5f, 0, 0, 1.5f}, {1, 1, 1, 1}},
        {{0, 0, 2, 0, 1, 0}, {2, 0, 8, 3}},
        {{0, 1, 0, 2, 0, 0}, {10, 0, 20, 30}},
        {{1, 0, 0, 1, 0, 1}, {20, 20, 1, 1}},
        {{-5, 0, 0, 9, 9, 9}, {0, 0, 31, 35}},  // kept within the units
        {{2, 0, 0, 1, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ink.rangeBox(c.range), c.expected);
    // With no units there is nothing to keep the range within, so the answer is again an unset
    // box.
    EXPECT_TRUE(ScriptInk().rangeBox({0, 0, 0, 0, 0, 1}).isUnset());
}
