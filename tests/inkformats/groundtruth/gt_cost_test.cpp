// Work that a long label or a long file must not make grow faster than its
// length: the text operations that cost a whole text's length (replace,
// character count) and the moves of grown arrays, counted through the fake
// context on inputs long enough that a cost per character would show.
#include "gt_label.h"
#include "gt_test_context.h"
#include "gt_unipen.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Large enough that work per character stands out: 20000 replaces cannot be mistaken for the 1 or
// 2 that the tests allow.
constexpr int n = 20000;

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

// U+0640, a joiner that normalisation drops unless joiners are kept.
const std::string tatweel = "\xD9\x80";
// U+00B6, which normalisation turns into a line feed and the UNIPEN alignment into a blank.
const std::string pilcrow = "\xC2\xB6";

// Joins the labels with "|" and writes "-" for a unit without one, so that a single comparison
// covers the number, the order and the text of the units.
std::string labelsOf(const GtUnit* units, uint64_t count)
{
    std::string out;
    for (uint64_t u = 0; u < count; ++u)
        out += std::string(u ? "|" : "") + (units[u].label ? units[u].label : "-");
    return out;
}

// Unit u covers stroke u alone. The array comes from the context's allocator because the functions
// under test take it by address and gtFreeUnits releases it through the same context. The memory
// is zeroed so that gtUnitSetRange starts from blank units.
GtUnit* characterUnits(GtContext* context, uint32_t count)
{
    auto* units = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), count));
    for (uint32_t u = 0; u < count; ++u)
        EXPECT_TRUE(gtUnitSetRange(context, &units[u], u, u + 1, gtUnitCharacter));
    return units;
}

} // namespace

TEST(GtCost, LabelAssignmentRewritesTheLabelOnce)
{
    FakeContext context;
    {
        SCOPED_TRACE("container item");
        // 40002 bytes that shrink to "ab", one character for each of the two units. Dropping the
        // tatweels one at a time would take 20000 replaces.
        const std::string label = "a" + repeat(tatweel, n) + "b";
        uint64_t count = 2;
        GtUnit* units = characterUnits(context, 2);
        ASSERT_TRUE(gtContainerAssignLabel(context, label.data(), label.size(), 2, &units, &count));
        EXPECT_EQ(labelsOf(units, count), "a|b");
        EXPECT_LE(context.replaces, 1);
        EXPECT_LE(context.characterCounts, 1);
        gtFreeUnits(context, units, count);
    }
    // Both blocks use the same context, so the counts of the first would otherwise be added to
    // those of the second.
    context.replaces = context.characterCounts = 0;
    {
        SCOPED_TRACE("UNIPEN sample");
        // Paragraph signs after the first character become blanks.
        const std::string label = "a" + repeat(tatweel + pilcrow, n) + "b";
        // Once the tatweels are gone, a, n blanks and b remain: 20002 characters for 20002 units.
        uint32_t count = n + 2;
        GtUnit* units = characterUnits(context, count);
        GtFloatInk ink;
        gtInkInit(&ink);
        char message[256] = "";
        ASSERT_TRUE(gtAlignLabelToUnits(context, &ink, label.c_str(), "UTF-8", &count, &units, message,
                                        sizeof message));
        EXPECT_EQ(labelsOf(units, count), "a|" + repeat(" |", n) + "b");
        EXPECT_LE(context.replaces, 1);
        EXPECT_LE(context.characterCounts, 1);
        gtFreeUnits(context, units, count);
    }
}

TEST(GtCost, NormalisationRewritesTheTextOncePerPass)
{
    struct Case {
        const char* name;
        std::string text;
        bool keepJoiners, keepOpenSurrounding;
        std::string normalised;
        int innerParagraphs;
    };
    // In the first case the last paragraph sign ends the text and is not an inner one, hence n -
    // 1. A circled digit becomes a plain digit between two marks, which stay because
    // keepOpenSurrounding is set. In the last case the tatweels serve to choose the forms and then
    // vanish: the first beh has nothing before it and takes the initial form, the others follow a
    // joiner and take the medial one.
    const Case cases[] = {
        {"paragraph signs", repeat("a" + pilcrow, n), false, false, repeat("a\n", n), n - 1},
        {"blanks in a row", "a" + std::string(n, ' ') + "b", false, false, "a b", 0},
        {"escapes", repeat("\\\"", n), false, false, repeat("\"", n), 0},
        {"joiners", "a" + repeat(tatweel, n) + "b", false, false, "ab", 0},
        {"circled digits", repeat("\xE2\x91\xA0", n), false, true, repeat("\xF3\xB0\x80\x80" "1\xF3\xB0\x80\x81", n),
         0},
        // Beh and tatweel: an initial form, then medial ones.
        {"contextual forms", repeat("\xD8\xA8" + tatweel, n), true, false,
         "\xEF\xBA\x91" + repeat("\xEF\xBA\x92", n - 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeContext context;
        char message[128] = "";
        // No count can be -1, so a result that was not written would show.
        int32_t inner = -1;
        GtObject* text = gtNormalizeLabel(context, "UTF-8", c.text.c_str(), c.keepJoiners, false,
                                          c.keepOpenSurrounding, false, nullptr, nullptr, nullptr, &inner, message,
                                          sizeof message);
        ASSERT_NE(text, nullptr) << message;
        const GtTextClassOperations* ops = gtTextClass(context);
        EXPECT_EQ(std::string(ops->bytes(context, text), ops->byteLength(context, text)), c.normalised);
        EXPECT_EQ(inner, c.innerParagraphs);
        // A pass, and the count of a text that starts with a paragraph sign.
        EXPECT_LE(context.replaces, 2);
        EXPECT_LE(context.characterCounts, 2);
        // The returned text belongs to the caller, who gives it back through the context's object
        // operations.
        context.get()->objects->releaseObject(context, text);
    }
}

// Two inks with two arrays each make the 4 in the limit. Growing by half takes about 20 moves from
// 64 to 200000 points and about 25 from 8 to 200000 strokes, so 32 per array is enough. Fixed
// steps would take 3125 and 25000.
TEST(GtCost, InksGrowByHalfAtLeast)
{
    FakeContext context;
    GtShortInk shortInk;
    GtFloatInk floatInk;
    gtInkInit(&shortInk);
    gtInkInit(&floatInk);
    ASSERT_TRUE(gtShortInkStartStroke(context, &shortInk));
    ASSERT_TRUE(gtInkStartStroke(context, &floatInk));
    for (int k = 0; k < 10 * n; ++k) {
        ASSERT_TRUE(gtShortInkAddPoint(context, &shortInk, k, k));
        ASSERT_TRUE(gtFloatInkAddPoint(context, &floatInk, k, k));
    }
    // These strokes stay empty, so that only the stroke arrays grow in this loop, as only the
    // point arrays did in the one before.
    for (int k = 0; k < 10 * n; ++k) {
        ASSERT_TRUE(gtShortInkStartStroke(context, &shortInk));
        ASSERT_TRUE(gtInkStartStroke(context, &floatInk));
    }
    // Steps of 64 points and 8 strokes alone would move them thousands of times.
    EXPECT_LE(context.reallocations, 4 * 32);
    gtShortInkFree(context, &shortInk);
    gtInkFree(context, &floatInk);
}

TEST(GtCost, UnipenUnitsAndRangesGrowByHalfAtLeast)
{
    // One stroke of two points, so that stroke 0, which the segment lines refer to, exists.
    const std::string ink = ".PEN_DOWN\n1 2\n3 4\n.PEN_UP\n";
    struct Case {
        const char* name;
        std::string text;
        // The string is a path for the file readers and the text itself for the memory reader.
        std::function<bool(GtContext*, GtFloatInk*, const char*, uint32_t*, GtUnit**)> read;
        uint32_t units;
    };
    // Fits a file reader to the signature in Case. The buffers for encoding and text are local and
    // dropped, since the test looks only at the units and the number of moves.
    const auto file = [](auto reader) {
        return [reader](GtContext* context, GtFloatInk* ink, const char* path, uint32_t* count, GtUnit** units) {
            char encoding[32], text[64], message[256];
            return reader(context, ink, path, encoding, sizeof encoding, text, sizeof text, count, units, message,
                          sizeof message);
        };
    };
    // The long delineation names stroke 0 n + 1 times in one segment, so the ranges of a single
    // unit grow and not the list of units. In the memory case each segment brings a stroke of its
    // own, so the ink grows along with the units.
    const Case cases[] = {
        {"full reader, segment lines", ink + repeat(".SEGMENT SENTENCE 0 ? \"w\"\n", n), file(gtReadUnipenFile), n},
        {"full reader, a long delineation", ink + ".SEGMENT SENTENCE 0" + repeat(",0", n) + " ? \"w\"\n",
         file(gtReadUnipenFile), 1},
        {"simple reader, diacritic lines", ink + repeat(".DIACRITIC 0 \"d\"\n", n), file(gtReadUnipenFileSimple), n},
        {"memory reader, segment lines", repeat(".SEGMENT\n.PEN_DOWN\n1 2\n", n),
         [](GtContext* context, GtFloatInk* ink, const char* text, uint32_t* count, GtUnit** units) {
             char encoding[32], message[256];
             return gtReadUnipenText(context, ink, text, encoding, sizeof encoding, nullptr, 0, count, units,
                                     message, sizeof message);
         },
         n},
    };
    qztest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name decides what read is given, so a new case for the memory reader has to start
        // with "memory".
        const bool memory = std::string(c.name).starts_with("memory");
        const std::string path = (folder.path() / "in.unp").string();
        folder.write("in.unp", c.text);
        FakeContext context;
        GtFloatInk floatInk;
        gtInkInit(&floatInk);
        uint32_t count = 0;
        GtUnit* units = nullptr;
        EXPECT_TRUE(c.read(context, &floatInk, memory ? c.text.c_str() : path.c_str(), &count, &units));
        EXPECT_EQ(count, c.units);
        // Growing by half from a single element passes 20000 after about 25 moves, so 64 leaves
        // room for more than one array, while a move for each unit or range would give thousands.
        EXPECT_LE(context.reallocations, 64);
        gtFreeUnits(context, units, count);
        gtInkFree(context, &floatInk);
    }
}
