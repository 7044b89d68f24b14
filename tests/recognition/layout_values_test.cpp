/*
 * Feeds short texts to the layout value readers and checks both the flag they return and the value
 * they leave behind. readFrom builds a fresh number stream for each text, so no case sees the rest
 * of an earlier one. Most tests walk a table whose failing rows expect a default value, which
 * shows that a reader stores nothing from a text it refuses. Where a value is reused over several
 * reads, it starts with a recognisable content, so an unwanted write or a lost earlier entry shows
 * up. The last test needs no stream and checks the containment rule and the copying of an active
 * box.
 */
#include "recognition/layout_values.h"

#include "document/number_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace quillane;

namespace {

// Value is deduced from the reader and from the variable together, so a reader that is itself a
// template has to be named with its argument, as in readActiveBox<ActiveBox>. The stream ends with
// the call, so a test that looks at the unread rest must make its own.
template <class Value>
bool readFrom(const std::wstring& text, bool (*reader)(std::wistream&, Value&), Value& value)
{
    std::wistringstream in = numberInput(text);
    return reader(in, value);
}

// The last three numbers default to an empty optional, which keeps "not given" apart from a given
// 0.
GuideLine guideLine(std::optional<std::uint64_t> count, std::optional<float> first, std::optional<float> gap,
                    std::optional<float> mid = {}, std::optional<float> asc = {}, std::optional<float> desc = {})
{
    return GuideLine{count, first, gap, mid, asc, desc};
}

} // namespace

TEST(LayoutValues, ActiveBoxReadsAllFourNumbersOrNothing)
{
    struct Case {
        const wchar_t* text;
        bool read;
        ActiveBox box;
    };
    const Case cases[] = {
        {L"10 20 30 40", true, ActiveBox(10, 20, 30, 40)},
        {L"10 20 -1 -1", true, ActiveBox(10, 20, -1, -1)},  // unset, yet read
        {L"10 20 30", false, ActiveBox()},
        {L"10 20 30 x", false, ActiveBox()},
        {L"", false, ActiveBox()},
        {L"1e39 0 1 1", false, ActiveBox()},  // beyond a float
    };
    for (const Case& c : cases) {
        ActiveBox box;
        // This guide box is there before the read, so a reader that assigned a whole new box would
        // be caught by the size check below.
        box.guideBoxes.push_back(GuideBox(1, 1, 1, 1));
        EXPECT_EQ(readFrom(c.text, readActiveBox<ActiveBox>, box), c.read) << c.text;
        // Only the four numbers are compared, since box holds a guide box that the expected one
        // lacks. For "10 20 30" they must equal the defaults, so the three numbers that did read
        // are not stored.
        EXPECT_EQ(box.box(), c.box.box()) << c.text;
        EXPECT_EQ(box.guideBoxes.size(), 1u) << "the reader touches only the four numbers";
    }
    GuideBox guide;
    EXPECT_TRUE(readFrom(L" 1.5 2 3 4 ", readActiveBox<GuideBox>, guide));
    EXPECT_EQ(guide, GuideBox(1.5f, 2, 3, 4));
}

TEST(LayoutValues, GuideLineTakesThreeFourOrSixNumbers)
{
    struct Case {
        const wchar_t* text;
        bool read;
        GuideLine line;
    };
    const Case cases[] = {
        {L"3 50.5 10", true, guideLine(3, 50.5f, 10)},
        {L"3 50.5 10 4", true, guideLine(3, 50.5f, 10, 4)},
        {L"3 50.5 10 4 7", true, guideLine(3, 50.5f, 10, 4)},  // the fifth is dropped
        {L"3 50.5 10 4 7 2", true, guideLine(3, 50.5f, 10, 4, 7, 2)},
        {L"3 50.5", false, GuideLine()},
        {L"x 50.5 10", false, GuideLine()},
        {L"18446744073709551615 1 1", true, guideLine(18446744073709551615ull, 1, 1)},
    };
    for (const Case& c : cases) {
        // A default line for each row makes partial writes visible: "3 50.5" must not leave the
        // count 3 behind. The largest count in the table is 2 to the power 64 minus 1, which a
        // detour through a float would round.
        GuideLine line;
        EXPECT_EQ(readFrom(c.text, readGuideLine, line), c.read) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

TEST(LayoutValues, StrokePointsComeInWholePairs)
{
    struct Case {
        const wchar_t* text;
        bool read;
        Stroke points;
    };
    const Case cases[] = {
        {L"1 2 3 4", true, Stroke{{1, 2}, {3, 4}}},
        {L"1 2 3", false, Stroke{}},
        {L"", false, Stroke{}},
        {L"1 2 end", true, Stroke{{1, 2}}},  // the text after the pairs is the caller's
    };
    for (const Case& c : cases) {
        // With "1 2 3" the expected stroke is empty: the odd number at the end refuses the
        // complete pair before it as well.
        Stroke points;
        EXPECT_EQ(readFrom(c.text, readStrokePoints, points), c.read) << c.text;
        EXPECT_EQ(points, c.points) << c.text;
    }
    // The reader appends: 9,9 stays in front of 1,2. A caller who wants the new points alone must
    // pass an empty stroke.
    Stroke earlier{{9, 9}};
    EXPECT_TRUE(readFrom(L"1 2", readStrokePoints, earlier));
    EXPECT_EQ(earlier, (Stroke{{9, 9}, {1, 2}}));
}

TEST(LayoutValues, SmallReadersLeaveTheirValueWhenTheyFail)
{
    // In the first two texts the word itself reads and the weight then fails, so the pair must not
    // be changed before both parts are accepted. A weight of 0 is still allowed, -0.5 is not.
    std::pair<std::wstring, double> typeWeight{L"kept", 1.0};
    for (const wchar_t* text : {L"TEXT_LINE -0.5", L"TEXT_LINE", L""})
        EXPECT_FALSE(readFrom(text, readTypeWeight, typeWeight)) << text;
    EXPECT_EQ(typeWeight, std::make_pair(std::wstring(L"kept"), 1.0));
    EXPECT_TRUE(readFrom(L"TEXT_LINE 0", readTypeWeight, typeWeight));
    EXPECT_EQ(typeWeight, std::make_pair(std::wstring(L"TEXT_LINE"), 0.0));

    // "0" and "-3" are readable numbers, yet they are refused because the value must be above
    // zero.
    float resolution = 1;
    for (const wchar_t* text : {L"0", L"-3", L"", L"dpi"})
        EXPECT_FALSE(readFrom(text, readPositiveFloat, resolution)) << text;
    EXPECT_EQ(resolution, 1.0f);
    EXPECT_TRUE(readFrom(L"96.5", readPositiveFloat, resolution));
    EXPECT_EQ(resolution, 96.5f);

    // 2147483648 is one more than a 32-bit signed integer can hold, so it must fail and not wrap
    // or clamp.
    std::int32_t number = 5;
    for (const wchar_t* text : {L"2147483648", L"seven"})
        EXPECT_FALSE(readFrom(text, readInt, number)) << text;
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(readFrom(L"-7", readInt, number));
    EXPECT_EQ(number, -7);

    std::wstring word = L"before";
    EXPECT_FALSE(readFrom(L"   ", readWord, word));
    EXPECT_EQ(word, L"before");
    EXPECT_TRUE(readFrom(L"  SINGLE_LINE_TEXT rest", readWordValue, word));
    EXPECT_EQ(word, L"SINGLE_LINE_TEXT");

    std::wstring rest;
    // Blanks around the text are dropped, the one between the words is kept.
    EXPECT_TRUE(readFrom(L"  two words \t", readRestOfLineValue, rest));
    EXPECT_EQ(rest, L"two words");

    // A flag reads nothing: what follows is left to the caller.
    std::wistringstream in = numberInput(L" extra");
    bool flag = false;
    EXPECT_TRUE(readFlag(in, flag));
    EXPECT_TRUE(flag);
    // The rest still begins with its blank, so readFlag did not even skip white space.
    std::wstring left;
    std::getline(in, left);
    EXPECT_EQ(left, L" extra");
}

TEST(LayoutValues, GuideBoxesMustLieInTheirActiveBox)
{
    ActiveBox box(0, 0, 100, 50);
    EXPECT_TRUE(box.addIfContained(GuideBox(0, 0, 100, 50)));  // bounds inclusive
    EXPECT_TRUE(box.addIfContained(GuideBox(10, 10, 20, 20)));
    // Starting at 90 with a width of 20, this one ends at 110, past the right side at 100.
    EXPECT_FALSE(box.addIfContained(GuideBox(90, 10, 20, 20)));
    EXPECT_FALSE(box.addIfContained(GuideBox(-1, 0, 10, 10)));
    EXPECT_TRUE(box.addIfContained(GuideBox(500, 500, -1, 3)));  // unset: taken untested
    // Three are held: the two that fit and the unset one. The two refused boxes were not added.
    EXPECT_EQ(box.guideBoxes.size(), 3u);
    EXPECT_TRUE(box.addGuideLine(guideLine(2, 10, 5)));
    EXPECT_EQ(box.guideLines.size(), 1u);

    // Copies are deep and start with clear view flags.
    box.viewFlags.selected = true;
    ActiveBox copy = box;
    copy.guideBoxes.clear();
    EXPECT_EQ(box.guideBoxes.size(), 3u);
    EXPECT_EQ(ActiveBox(1, 2, 3, 4).viewFlags, LayoutViewFlags());
    EXPECT_TRUE(ActiveBox().isUnset());
}
