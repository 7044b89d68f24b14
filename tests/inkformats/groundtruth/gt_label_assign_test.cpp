/*
 * Checks the two ways of spreading the characters of a label over units of ink.
 * gtContainerAssignLabel works from a UTF-8 label and a number of strokes; gtAlignLabelToUnits
 * takes the ink and an encoding name, and also checks and adjusts the stroke ranges and writes
 * messages to a buffer. Both receive the unit array and its count by address, because they may
 * create a unit when there is none. The tests build units with makeUnits, flatten the outcome with
 * describe and hand the array to gtFreeUnits.
 */
#include "gt_label.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// The end is exclusive: {1, 3} covers strokes 1 and 2, and equal numbers make an empty range.
struct Range {
    uint32_t begin, end;
};

struct UnitFixture {
    int32_t kind;
    std::vector<Range> ranges;
    const char* label = nullptr;
};

// Everything is allocated through the context, because gtFreeUnits releases it there. An empty
// list gives a null array, the state in which the label functions may create a unit themselves.
GtUnit* makeUnits(GtContext* context, const std::vector<UnitFixture>& fixtures)
{
    if (fixtures.empty())
        return nullptr;
    // Zeroed memory leaves the label null where the fixture has none, and that is how a unit
    // without a label is recognised later. The point arrays are not set here either.
    auto* units = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), fixtures.size()));
    for (size_t u = 0; u < fixtures.size(); ++u) {
        const UnitFixture& fixture = fixtures[u];
        GtUnit& unit = units[u];
        unit.kind = fixture.kind;
        unit.rangeCount = static_cast<uint32_t>(fixture.ranges.size());
        unit.beginStrokes = static_cast<uint32_t*>(context->memory->allocate(context, 4, fixture.ranges.size()));
        unit.endStrokes = static_cast<uint32_t*>(context->memory->allocate(context, 4, fixture.ranges.size()));
        for (size_t r = 0; r < fixture.ranges.size(); ++r) {
            unit.beginStrokes[r] = fixture.ranges[r].begin;
            unit.endStrokes[r] = fixture.ranges[r].end;
        }
        if (fixture.label) {
            // One byte more than the length, for the terminator that strcpy writes.
            unit.label = static_cast<char*>(context->memory->allocate(context, 1, std::strlen(fixture.label) + 1));
            std::strcpy(unit.label, fixture.label);
        }
    }
    return units;
}

struct Result {
    std::vector<std::string> labels; // "-" for no label
    std::vector<int32_t> kinds;
};

// The labels are copied into strings, so the result does not depend on the units.
Result describe(const GtUnit* units, uint64_t count)
{
    Result r;
    for (uint64_t u = 0; u < count; ++u) {
        r.labels.push_back(units[u].label ? units[u].label : "-");
        r.kinds.push_back(units[u].kind);
    }
    return r;
}

constexpr int32_t C = gtUnitCharacter;
constexpr int32_t S = gtUnitSpace;
constexpr int32_t W = gtUnitWord;

TEST(GtContainerLabel, ClustersGoToUnits)
{
    struct Case {
        const char* name;
        std::string label;
        size_t unitCount;
        std::vector<std::string> labels;
        std::vector<int32_t> kinds;
    };
    // Labels are given out only if the characters match the units in number; otherwise every unit
    // stays bare and the call still succeeds. The counting follows normalization: 'e' with a
    // combining accent becomes the single character C3 A9, while lam and alef stay two code points
    // in one label. A blank also turns its unit from a character into a space.
    const Case cases[] = {
        {"one character per unit", "ab", 2, {"a", "b"}, {C, C}},
        {"more units than characters", "ab", 3, {"-", "-", "-"}, {C, C, C}},
        {"fewer units than characters", "abc", 2, {"-", "-"}, {C, C}},
        {"the open-surrounding mark is counted and skipped", "a\xF3\xB0\x80\x80" "b", 2, {"a", "b"}, {C, C}},
        {"a blank label makes a space", " a", 2, {" ", "a"}, {S, C}},
        {"joiners are deleted", "\xD8\xA8\xD9\x80", 1, {"\xD8\xA8"}, {C}},
        {"lam alef is one character", "\xD9\x84\xD8\xA7", 1, {"\xD9\x84\xD8\xA7"}, {C}},
        {"a combining accent stays with its letter", "e\xCC\x81x", 2, {"\xC3\xA9", "x"}, {C, C}},
    };
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UnitFixture> fixtures(c.unitCount, UnitFixture{C, {{0, 1}}});
        GtUnit* units = makeUnits(context, fixtures);
        uint64_t count = c.unitCount;
        // The length is in bytes, not characters.
        ASSERT_TRUE(gtContainerAssignLabel(context, c.label.data(), c.label.size(), 5, &units, &count));
        ASSERT_EQ(count, c.unitCount);
        const Result r = describe(units, count);
        EXPECT_EQ(r.labels, c.labels);
        EXPECT_EQ(r.kinds, c.kinds);
        gtFreeUnits(context, units, count);
    }
}

TEST(GtContainerLabel, SingleCharacterWithoutUnits)
{
    IcuContext context;
    GtUnit* units = nullptr;
    uint64_t count = 0;
    ASSERT_TRUE(gtContainerAssignLabel(context, "x", 1, 4, &units, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(units[0].kind, C);
    ASSERT_EQ(units[0].rangeCount, 1u);
    EXPECT_EQ(units[0].beginStrokes[0], 0u);
    // The new unit covers the whole ink, from stroke 0 up to the stroke count passed in.
    EXPECT_EQ(units[0].endStrokes[0], 4u);
    EXPECT_EQ(units[0].beginPoints, nullptr);
    EXPECT_STREQ(units[0].label, "x");
    gtFreeUnits(context, units, count);

    // Two characters and no units: nothing is made.
    units = nullptr;
    count = 0;
    ASSERT_TRUE(gtContainerAssignLabel(context, "xy", 2, 4, &units, &count));
    // With more than one character there is no telling which strokes belong to which, and this
    // counts as success, not failure.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(units, nullptr);
}

TEST(GtContainerLabel, Failures)
{
    FakeContext context;
    GtUnit* units = nullptr;
    uint64_t count = 0;
    // The byte FF never occurs in UTF-8, so the label cannot be decoded.
    EXPECT_FALSE(gtContainerAssignLabel(context, "\xFF", 1, 1, &units, &count));
    context.allocationsLeft = 0;
    EXPECT_FALSE(gtContainerAssignLabel(context, "x", 1, 1, &units, &count));
    // The count stays 0 after a failed allocation, so the caller has nothing to free.
    EXPECT_EQ(count, 0u);
    context.allocationsLeft = -1;

    units = makeUnits(context, {{C, {{0, 1}}}, {C, {{1, 2}}}});
    count = 2;
    context.allocationsLeft = 1; // the first label, not the second
    EXPECT_FALSE(gtContainerAssignLabel(context, "ab", 2, 2, &units, &count));
    context.allocationsLeft = -1;
    // After a failure halfway the caller still owns the units, including the label already set on
    // the first one.
    gtFreeUnits(context, units, count);
}

TEST(GtUnipenLabel, AlignsAndChecks)
{
    struct Case {
        const char* name;
        std::string label;
        std::vector<UnitFixture> units;
        std::vector<std::string> labels;
        std::vector<int32_t> kinds;
        std::vector<Range> firstRanges; // the first range of each unit afterwards
        const char* message;
    };
    const uint32_t none = gtNoStroke;
    // The ink has 3 strokes, so the last character's range {1, 2} is stretched to {1, 3}, even
    // when the count does not match and no labels are given. A space with the range {1, 2} has it
    // set to none, and its neighbours do not take over the stroke. A unit that becomes a space
    // through a paragraph sign keeps its ink. Warnings name the unit and the range but change
    // neither.
    const Case cases[] = {
        {"characters in order, the last one reaches the end of the ink", "ab",
         {{C, {{0, 1}}}, {C, {{1, 2}}}}, {"a", "b"}, {C, C}, {{0, 1}, {1, 3}}, ""},
        {"a space with ink loses it", "a b",
         {{C, {{0, 1}}}, {S, {{1, 2}}}, {C, {{2, 3}}}}, {"a", " ", "b"}, {C, S, C}, {{0, 1}, {none, none}, {2, 3}}, ""},
        {"a space of one empty range keeps it", "a b",
         {{C, {{0, 1}}}, {S, {{1, 1}}}, {C, {{1, 3}}}}, {"a", " ", "b"}, {C, S, C}, {{0, 1}, {1, 1}, {1, 3}}, ""},
        {"an invalid range warns and goes on", "ab",
         {{C, {{2, 2}}}, {C, {{0, 3}}}}, {"a", "b"}, {C, C}, {{2, 2}, {0, 3}},
         "Warning: unit 0: inkrange num: 0, invalid inkrange: begin: 2, end: 2\n"},
        {"a range past the ink warns", "ab",
         {{W, {{0, 9}}}, {C, {{0, 1}}}, {C, {{1, 3}}}}, {"a", "b", "-"}, {W, C, C}, {{0, 9}, {0, 1}, {1, 3}},
         "Warning: unit 0: inkrange num: 0, invalid inkrange: begin: 0, end: 9\n"},
        {"labelled units are kept", "b",
         {{C, {{0, 1}}, "a"}, {C, {{1, 2}}}}, {"a", "b"}, {C, C}, {{0, 1}, {1, 3}}, ""},
        {"the count must match", "abc",
         {{C, {{0, 1}}}, {C, {{1, 2}}}}, {"-", "-"}, {C, C}, {{0, 1}, {1, 3}}, ""},
        {"a paragraph sign after the first becomes a blank", "a\xC2\xB6",
         {{C, {{0, 1}}}, {C, {{1, 2}}}}, {"a", " "}, {C, S}, {{0, 1}, {1, 3}}, ""},
        {"a first paragraph sign stays", "\xC2\xB6",
         {{C, {{0, 1}}}}, {"\xC2\xB6"}, {C}, {{0, 3}}, ""},
        {"characters go to the first units without a label, of any kind", "x",
         {{W, {{0, 3}}}, {C, {{0, 1}}, nullptr}}, {"x", "-"}, {W, C}, {{0, 3}, {0, 3}}, ""},
    };
    IcuContext context;
    GtFloatInk ink;
    gtInkInit(&ink);
    // Three strokes of one point each, shared by all cases, so a valid range ends at 3 or earlier.
    for (int s = 0; s < 3; ++s) {
        ASSERT_TRUE(gtInkStartStroke(context, &ink));
        ASSERT_TRUE(gtFloatInkAddPoint(context, &ink, s, s));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GtUnit* units = makeUnits(context, c.units);
        uint32_t count = static_cast<uint32_t>(c.units.size());
        // Cleared for every case, so that one without a warning compares equal to the empty
        // string.
        char message[160] = "";
        // True is expected in every case: an invalid range or a wrong count is not a failure.
        ASSERT_TRUE(gtAlignLabelToUnits(context, &ink, c.label.c_str(), "UTF-8", &count, &units, message,
                                        sizeof message));
        const Result r = describe(units, count);
        EXPECT_EQ(r.labels, c.labels);
        EXPECT_EQ(r.kinds, c.kinds);
        for (uint32_t u = 0; u < count; ++u) {
            EXPECT_EQ(units[u].beginStrokes[0], c.firstRanges[u].begin) << u;
            EXPECT_EQ(units[u].endStrokes[0], c.firstRanges[u].end) << u;
        }
        EXPECT_STREQ(message, c.message);
        gtFreeUnits(context, units, count);
    }
    gtInkFree(context, &ink);
}

TEST(GtUnipenLabel, SingleCharacterAndFailures)
{
    FakeContext context;
    GtFloatInk ink;
    gtInkInit(&ink);
    // Both strokes are empty. The end of 2 expected below therefore comes from the number of
    // strokes, not of points.
    ASSERT_TRUE(gtInkStartStroke(context, &ink));
    ASSERT_TRUE(gtInkStartStroke(context, &ink));

    GtUnit* units = nullptr;
    uint32_t count = 0;
    char message[64] = "";
    ASSERT_TRUE(gtAlignLabelToUnits(context, &ink, "\xC3\xA9", "UTF-8", &count, &units, message, sizeof message));
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(units[0].label, "\xC3\xA9");
    EXPECT_EQ(units[0].endStrokes[0], 2u);
    gtFreeUnits(context, units, count);

    units = nullptr;
    count = 0;
    EXPECT_FALSE(gtAlignLabelToUnits(context, &ink, "x", "no-such-encoding", &count, &units, message, sizeof message));
    EXPECT_STREQ(message, "Out of memory\n");
    context.allocationsLeft = 0;
    // Emptied first, so that the text compared below must come from this call and not from the one
    // before.
    message[0] = '\0';
    EXPECT_FALSE(gtAlignLabelToUnits(context, &ink, "x", "UTF-8", &count, &units, message, sizeof message));
    EXPECT_STREQ(message, "Out of memory\n");
    EXPECT_EQ(count, 0u);
    context.allocationsLeft = -1;

    // windows-1252 labels are decoded in their own encoding.
    units = makeUnits(context, {{C, {{0, 1}}}});
    count = 1;
    // The single byte E9 is not valid UTF-8 but is a letter in windows-1252. The unit's label is
    // stored as UTF-8 whatever the encoding of the input, here as C3 A9.
    ASSERT_TRUE(gtAlignLabelToUnits(context, &ink, "\xE9", "windows-1252", &count, &units, message, sizeof message));
    EXPECT_STREQ(units[0].label, "\xC3\xA9");
    gtFreeUnits(context, units, count);
    gtInkFree(context, &ink);
}

} // namespace
