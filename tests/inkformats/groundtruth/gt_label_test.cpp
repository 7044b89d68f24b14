/*
 * Tests cluster iteration, byte-level text helpers and label normalization. The tables spell text
 * as UTF-32; utf8 turns it into the bytes the tested functions take, and makeText, clusters and
 * textBytes carry those bytes into text objects and back out as strings to compare. FakeContext
 * serves where a test sets character properties or swaps services itself, IcuContext where the
 * normal properties count. Text objects, whether made here or returned by a normalizer, belong to
 * the test and go back through releaseObject.
 */
#include "gt_label.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Picks one to four bytes by the size of the code point: the lead byte holds the top bits and each
// later byte six more. U+0915 becomes E0 A4 95 and U+F0000 becomes F3 B0 80 80. Surrogates and
// values above U+10FFFF are not filtered out, so the tables must hold valid code points.
std::string utf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The checks are EXPECT rather than ASSERT because ASSERT returns without a value and so compiles
// only in void functions. The caller owns the returned text and has to release it.
GtObject* makeText(GtContext* context, const std::string& bytes)
{
    GtObject* text = gtTextCreate(context);
    EXPECT_NE(text, nullptr);
    GtEncoding* encoding = context->encodings->encodingByName(context, "UTF-8");
    EXPECT_TRUE(gtTextSetBytes(context, text, bytes.data(), bytes.size(), encoding));
    return text;
}

// Copies by the reported length, so a zero byte inside the text would not cut the result short,
// and the copy outlives the text object.
std::string textBytes(GtContext* context, GtObject* text)
{
    const GtTextClassOperations* ops = gtTextClass(context);
    return std::string(ops->bytes(context, text), ops->byteLength(context, text));
}

// Walks a text with the cluster iterator and returns the bytes of each cluster, checking on the
// way that the returned length agrees with the one left in the iterator.
std::vector<std::string> clusters(GtContext* context, const std::string& bytes)
{
    GtObject* text = makeText(context, bytes);
    GtClusterIterator it;
    EXPECT_TRUE(gtClusterIterInit(context, &it, text));
    const char* data = gtTextClass(context)->bytes(context, text);
    std::vector<std::string> result;
    while (gtClusterIterHasNext(&it)) {
        const uint32_t n = gtClusterNext(context, &it);
        EXPECT_EQ(n, it.clusterLength);
        // A zero also ends the walk, since an iterator that kept reporting more text while
        // returning zero would never leave the loop.
        if (n == 0)
            break;
        // The cluster runs from its recorded start to the iterator's new position, both as byte
        // offsets. For e followed by U+0301 that is 0 to 3, so the piece has three bytes.
        result.emplace_back(data + it.clusterStart.byteOffset, it.position.byteOffset - it.clusterStart.byteOffset);
    }
    // An iterator at the end must keep answering zero instead of running past the text. This also
    // covers empty text, for which the loop body is not entered.
    EXPECT_EQ(gtClusterNext(context, &it), 0u);
    context->objects->releaseObject(context, text);
    return result;
}

std::vector<std::string> split(const std::vector<std::u32string>& parts)
{
    std::vector<std::string> result;
    for (const auto& part : parts)
        result.push_back(utf8(part));
    return result;
}

// Glues the expected clusters together to form the input. A table row therefore gives input and
// result at once, and the two cannot drift apart.
std::u32string join(const std::vector<std::u32string>& parts)
{
    std::u32string all;
    for (const auto& part : parts)
        all += part;
    return all;
}

TEST(GtClusters, RulesWithTableProperties)
{
    struct Case {
        const char* name;
        std::vector<std::u32string> clusters;
        // Properties by code point. Rows that leave these maps out run with empty ones, so such a
        // row shows what the rules do without any table entry.
        std::map<int32_t, int32_t> bits = {}, classes = {}, scripts = {};
    };
    const int32_t ka = 0x0915, virama = 0x094D, ssa = 0x0937, latinA = 'a';
    // Rows without properties cover rules tied to fixed code points, such as lam with alef. Among
    // the virama rows, just the one with bits exactly 0x8, class 9 and script 22 on both letters
    // forms a single cluster. The others change one of these conditions each, and the letter after
    // the mark then starts a new cluster. The two line-break rows show that order counts: carriage
    // return then line feed stays together, the reverse is split.
    const Case cases[] = {
        {"lam alef is one cluster", {U"\u0644\u0627"}},
        {"lam with tatweel and alef", {U"\u0644", U"\u0640", U"\u0627"}},
        {"shadda starts its own cluster", {U"\u0628", U"\u0651"}},
        {"plain letters", {U"a", U"b", U"c"}},
        {"U+0083 joins both sides", {U"a\u0083b"}},
        {"carriage return and line feed", {U"\r\n", U"x"}, {{'\r', 0x1}, {'\n', 0x2}}},
        {"line feed before carriage return", {U"\n", U"\r"}, {{'\r', 0x1}, {'\n', 0x2}}},
        {"a control ends before an extending mark", {U"\u0007", U"\u0301"}, {{7, 0x4}, {0x301, 0x8}}},
        {"an extending mark joins", {U"e\u0301\u0302", U"f"}, {{0x301, 0x8}, {0x302, 0x8}}},
        {"joiners end even when extending", {U"a", U"\u200D", U"b"}, {{0x200D, 0x8}}},
        {"Hangul L V T", {U"\u1100\u1161\u11A8", U"\u1100"},
         {{0x1100, 0x10}, {0x1161, 0x20}, {0x11A8, 0x40}}},
        {"Hangul LVT T", {U"\uAC01\u11A8"}, {{0xAC01, 0x100}, {0x11A8, 0x40}}},
        {"virama joins letters of one script", {U"\u0915\u094D\u0937"},
         {{virama, 0x8}}, {{virama, 9}}, {{ka, 22}, {ssa, 22}}},
        {"virama between scripts", {U"\u0915\u094D", U"\u0937"},
         {{virama, 0x8}}, {{virama, 9}}, {{ka, 22}, {ssa, 27}}},
        {"virama of another script number", {U"\u0915\u094D", U"\u0937"},
         {{virama, 0x8}}, {{virama, 9}}, {{ka, 5}, {ssa, 5}}},
        {"virama with more than the extend bit", {U"\u0915\u094D", U"\u0937"},
         {{virama, 0x18}}, {{virama, 9}}, {{ka, 22}, {ssa, 22}}},
        {"a mark of another class", {U"a\u094D", U"\u0937"},
         {{virama, 0x8}}, {{virama, 7}}, {{latinA, 22}, {ssa, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each row keeps the properties of one row from reaching the next.
        FakeContext context;
        context.bits = c.bits;
        context.classes = c.classes;
        context.scripts = c.scripts;
        EXPECT_EQ(clusters(context, utf8(join(c.clusters))), split(c.clusters));
    }
}

TEST(GtClusters, ShippedProperties)
{
    struct Case {
        const char* name;
        std::vector<std::u32string> clusters;
    };
    const Case cases[] = {
        {"combining accents", {U"e\u0301\u0323", U"x"}},
        {"carriage return and line feed", {U"a", U"\r\n", U"b"}},
        {"Devanagari conjunct with a vowel sign", {U"\u0915\u094D\u0937\u093F", U"\u0915"}},
        {"Hangul jamo", {U"\u1100\u1161\u11A8"}},
        {"lam alef", {U"\u0644\u0627", U"\u0628"}},
        {"zero width joiner", {U"a", U"\u200D", U"b"}},
        {"open-surrounding mark", {U"a", U"\U000F0000", U"b"}},
        {"empty text", {}},
    };
    // One context can serve all rows here because none of them changes its properties.
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clusters(context, utf8(join(c.clusters))), split(c.clusters));
    }
}

TEST(GtText, CompareAndErase)
{
    struct CompareCase {
        std::string a, b;
        int difference;
    };
    // The first differing byte decides, as a difference of unsigned values: F3 against 'a' gives
    // 243 - 97 = 146, where signed bytes would give a negative number. If one string is a prefix
    // of the other, the difference in length is returned, so "ab" against "abcd" gives -2.
    const CompareCase compares[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"\xF3", "a", 0xF3 - 'a'}, {"ab", "abcd", -2}, {"", "", 0},
    };
    for (const CompareCase& c : compares)
        EXPECT_EQ(gtTextCompare(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.difference) << c.a << " " << c.b;
    // Zero means a match, as with memcmp. The sequence must be the whole input: F3 B0 80 80
    // matches, but the same four bytes followed by another one do not.
    EXPECT_EQ(gtTextIsOpenSurrounding("\xF3\xB0\x80\x80", 4), 0);
    EXPECT_NE(gtTextIsOpenSurrounding("\xF3\xB0\x80\x81", 4), 0);
    EXPECT_NE(gtTextIsOpenSurrounding("\xF3\xB0\x80\x80x", 5), 0);

    struct EraseCase {
        int32_t offset, count;
        std::string after;
    };
    // A count that reaches past the end is clipped, so erasing 5 bytes at offset 4 of 6 leaves
    // "abcd". An offset at the end, a negative offset or a zero count changes nothing.
    const EraseCase erases[] = {
        {1, 2, "adef"}, {0, 6, ""}, {4, 5, "abcd"}, {6, 1, "abcdef"}, {2, 0, "abcdef"}, {-1, 2, "abcdef"},
    };
    for (const EraseCase& c : erases) {
        char bytes[] = "abcdef";
        int32_t length = 6;
        gtTextErase(bytes, &length, c.offset, c.count);
        // The updated length, not a terminator, says how much of the buffer is still text.
        EXPECT_EQ(std::string(bytes, static_cast<size_t>(length)), c.after) << c.offset << "+" << c.count;
    }
}

TEST(GtText, CodePointIteration)
{
    IcuContext context;
    GtObject* text = makeText(context, utf8(U"a\u00E9\U000F0001"));
    GtTextIterator it;
    ASSERT_TRUE(gtTextIterInit(context, &it, text));
    std::u32string seen;
    while (gtTextIterHasNext(&it))
        seen += static_cast<char32_t>(gtTextIterNext(context, &it));
    EXPECT_EQ(seen, U"a\u00E9\U000F0001");
    // The index counts code points, not bytes: the three characters take 1 + 2 + 4 = 7 bytes.
    EXPECT_EQ(it.position.index, 3u);
    // Past the end the iterator returns -1, which no code point can equal.
    EXPECT_EQ(gtTextIterNext(context, &it), -1);
    context.get()->objects->releaseObject(context, text);
}

// The flags stand in the order in which gtNormalizeLabel takes them, and the rows fill them by
// position. Moving a field here would silently change the meaning of rows that set flags.
struct NormalizeCase {
    const char* name;
    std::u32string input;
    std::u32string output;
    bool keepJoiners = false;
    bool removeHarakat = false;
    bool keepOpenSurrounding = false;
    bool paragraphAsSpace = false;
    // Paragraph signs with text on both sides. A sign that stands alone or last is converted but
    // not counted.
    int32_t innerParagraphs = 0;
};

TEST(GtNormalize, Cases)
{
    // The same input often appears with a flag off and on. Tatweel and joiner are deleted by
    // default; with keepJoiners they select the presentation form of the letters beside them and
    // are used up, so beh, tatweel, beh gives the initial form FE91 and the final form FE90. A
    // letter that lacks the wanted form keeps its tatweel. A circled digit becomes opening mark,
    // digit and closing mark, and the opening mark goes again unless keepOpenSurrounding is set.
    // Extended digits 4, 5 and 6 are left as they are.
    const NormalizeCase cases[] = {
        {"NFC composes", U"e\u0301", U"\u00E9"},
        {"two blanks keep one", U"a  b", U"a b"},
        {"three blanks keep one", U"a   b", U"a b"},
        {"escaped quote", U"\\\"x\\\"", U"\"x\""},
        {"escaped backslash", U"a\\\\b", U"a\\b"},
        {"an escaped backslash does not escape the quote after it", U"\\\\\"", U"\\\""},
        {"other backslashes stay", U"a\\nb", U"a\\nb"},
        {"paragraph sign alone", U"\u00B6", U"\U000F0004"},
        {"inner paragraph sign", U"a\u00B6b", U"a\nb", false, false, false, false, 1},
        {"inner paragraph sign as a blank", U"a\u00B6b", U"a b", false, false, false, true, 1},
        {"last paragraph sign", U"a\u00B6", U"a\n"},
        {"tatweel and joiner deleted", U"\u0640\u0628\u200D\u0640", U"\u0628"},
        {"open surrounding deleted", U"\U000F0000a", U"a"},
        {"open surrounding kept", U"\U000F0000a", U"\U000F0000a", false, false, true},
        {"circled digit", U"\u2460\u2468", U"1\U000F00019\U000F0001"},
        {"circled digit, surrounding kept", U"\u2462", U"\U000F00003\U000F0001", false, false, true},
        {"harakat kept", U"\u0628\u064E", U"\u0628\u064E"},
        {"harakat removed", U"\u0628\u064E\u062A\u0652", U"\u0628\u062A", false, true},
        {"fathatan after alef stays", U"\u0627\u064B\u0628\u064B", U"\u0627\u064B\u0628", false, true},
        {"shadda stays", U"\u0628\u0651", U"\u0628\u0651", false, true},
        {"extended digits", U"\u06F0\u06F3\u06F4\u06F5\u06F6\u06F7\u06F9", U"\u0660\u0663\u06F4\u06F5\u06F6\u0667\u0669"},
        {"isolated forms", U"\uFE8F\uFEE9\uFE70", U"\u0628\u0647\u064B"},
        {"other presentation forms stay", U"\uFE91\uFE71", U"\uFE91\uFE71"},
        {"isolated lam-alef ligatures", U"\uFEF5\uFEFB", U"\u0644\u0622\u0644\u0627"},
        {"initial form", U"\u0628\u0640", U"\uFE91", true},
        {"final form", U"\u0640\u0628", U"\uFE90", true},
        {"medial form", U"\u0640\u0628\u0640", U"\uFE92", true},
        {"final form before another letter", U"\u0640\u0628x", U"\uFE90x", true},
        {"initial and final across one tatweel", U"\u0628\u0640\u0628", U"\uFE91\uFE90", true},
        {"initial, medial and final", U"\u0628\u0640\u0628\u0640\u0628", U"\uFE91\uFE92\uFE90", true},
        {"final lam-alef", U"\u0628\u0640\u0644\u0627", U"\uFE91\uFEFC", true},
        {"zero width joiner joins too", U"\u0646\u200D", U"\uFEE7", true},
        {"a letter without the form stays", U"\u0627\u0640", U"\u0627\u0640", true},
    };
    IcuContext context;
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = utf8(c.input);
        // The outputs start with values a correct call cannot produce, so an output that was not
        // written shows up as -1.
        int64_t count = -1;
        int32_t tallyA = -1, tallyB = -1, inner = -1;
        // A successful call must leave the message buffer alone, which the marker text makes
        // visible.
        char message[128] = "untouched";
        GtObject* text = gtNormalizeLabel(context, "UTF-8", input.c_str(), c.keepJoiners, c.removeHarakat,
                                          c.keepOpenSurrounding, c.paragraphAsSpace, &count, &tallyA, &tallyB,
                                          &inner, message, sizeof message);
        // ASSERT leaves the test here, because the checks after it use the text.
        ASSERT_NE(text, nullptr) << message;
        EXPECT_EQ(textBytes(context, text), utf8(c.output));
        EXPECT_EQ(inner, c.innerParagraphs);
        // The reported count has to match the finished text, after deletions and compositions, and
        // not the input.
        EXPECT_EQ(count, gtTextClass(context)->characterCount(context, text));
        EXPECT_STREQ(message, "untouched");
        context.get()->objects->releaseObject(context, text);
    }
}

TEST(GtNormalize, CountsAndTallies)
{
    IcuContext context;
    struct Case {
        std::u32string input;
        int64_t characters;
        int32_t tallyA, tallyB;
    };
    // The character count is by cluster, so lam with alef counts as one. In the first row the
    // digit and the exclamation mark go into tallyA and the letter into neither tally, which gives
    // 3 characters and 2 and 0.
    const Case cases[] = {
        {U"a1!", 3, 2, 0},                  // a digit and a known character without a letter index
        {U"ab", 2, 0, 0},
        {U"\U000F0000\u0378", 2, 0, 2},     // private use and unassigned
        {U"e\u0301x", 2, 0, 0},             // characters are clusters
        {U"\u0644\u0627", 1, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string input = utf8(c.input);
        int64_t count = -1;
        int32_t tallyA = -1, tallyB = -1;
        // keepOpenSurrounding is on because U+F0000 would otherwise be deleted before the
        // counting, and its row could not reach two characters. The null outputs and the message
        // size of 0 show that these arguments are optional.
        GtObject* text = gtNormalizeLabelBytes(context, "UTF-8", input.data(), input.size(), false, false, true, false,
                                               &count, &tallyA, &tallyB, nullptr, nullptr, 0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(count, c.characters) << input;
        EXPECT_EQ(tallyA, c.tallyA) << input;
        EXPECT_EQ(tallyB, c.tallyB) << input;
        context.get()->objects->releaseObject(context, text);
    }
}

TEST(GtNormalize, EncodingsAndFailures)
{
    IcuContext context;
    char message[64];
    // The single byte E9 is é in windows-1252 but would be an incomplete sequence in UTF-8, so the
    // expected bytes prove that a conversion took place.
    GtObject* text = gtNormalizeLabelBytes(context, "windows-1252", "caf\xE9", 4, false, false, false, false, nullptr,
                                           nullptr, nullptr, nullptr, message, sizeof message);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textBytes(context, text), utf8(U"caf\u00E9"));
    context.get()->objects->releaseObject(context, text);

    struct Case {
        const char* encoding;
        std::string bytes;
        const char* message;
    };
    // An unknown encoding is reported before the bytes are looked at. For the UTF-8 rows, FF
    // cannot occur in that encoding at all, and E2 82 is a three-byte sequence without its last
    // byte.
    const Case cases[] = {
        {"no-such-encoding", "abc", "failed to create the unpTraits\n"},
        {"", "abc", "failed to create the unpTraits\n"},
        {"UTF-8", "a\xFF", "failed to set the string\n"},
        {"UTF-8", "\xE2\x82", "failed to set the string\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(gtNormalizeLabelBytes(context, c.encoding, c.bytes.data(), c.bytes.size(), false, false, false,
                                        false, nullptr, nullptr, nullptr, nullptr, message, sizeof message),
                  nullptr);
        EXPECT_STREQ(message, c.message);
    }

    // A short buffer gets the start of the message and its terminator, and
    // nothing past its end.
    char small[12];
    // The array is longer than the size passed below, and the fill makes a write past that size
    // visible.
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(gtNormalizeLabel(context, "nope", "abc", false, false, false, false, nullptr, nullptr, nullptr, nullptr,
                               small, 8),
              nullptr);
    // Of the 8 bytes allowed, 7 hold "failed " with its blank and the last one holds the
    // terminator.
    EXPECT_STREQ(small, "failed ");
    EXPECT_EQ(small[8], '#');
}

TEST(GtNormalize, FailedReplacementIsReported)
{
    FakeContext context;
    // ICU text objects do not allocate through the context, so the failure
    // comes from a replacement refused by a wrapped text class.
    static GtTextClassOperations refusing;
    static const GtObjectServices* base;
    // The original services are saved before the context is redirected. Read afterwards, base
    // would point to the replacement, and the fallback in classOperations would call itself
    // without end.
    base = context.get()->objects;
    // A full copy with just replace exchanged, so reading and iterating still work and the
    // normalizer gets as far as its first replacement.
    refusing = *static_cast<const GtTextClassOperations*>(base->classOperations(context, gtClassUnicodeText));
    refusing.replace = [](GtContext*, GtObject*, GtTextPosition*, GtTextPosition*, const int32_t*, uint32_t) {
        return false;
    };
    static GtObjectServices objects;
    objects = *base;
    // Requests for other classes go on to the original services.
    objects.classOperations = [](GtContext* c, int32_t id) -> const void* {
        return id == gtClassUnicodeText ? &refusing : base->classOperations(c, id);
    };
    context.get()->objects = &objects;
    struct Case {
        std::u32string input;
        const char* message;
    };
    // Each input needs one kind of replacement, so the message tells which step gave up. The
    // deletions of tatweel and of the opening mark go through replace as well.
    const Case cases[] = {
        {U"a\u00B6b", "failed to replace PILCROW SIGN\n"},
        {U"a  b", "failed to replace 2 SPACES\n"},
        {U"\u0640", "failed to delete ARABIC TATWEEL\n"},
        {U"\U000F0000", "failed to delete OPEN SURROUNDING\n"},
        {U"\u2460", "failed to replace circled digit\n"},
        {U"\u06F1", "failed to replace extended arabic DIGIT\n"},
        {U"\uFE8F", "failed to replace arabic isolated character\n"},
        {U"\uFEFB", "failed to replace arabic isolated ligature\n"},
    };
    for (const Case& c : cases) {
        const std::string input = utf8(c.input);
        char message[64] = "";
        EXPECT_EQ(gtNormalizeLabel(context, "UTF-8", input.c_str(), false, false, false, false, nullptr, nullptr,
                                   nullptr, nullptr, message, sizeof message),
                  nullptr);
        EXPECT_STREQ(message, c.message);
    }
    // Harakat are erased in place, which does not fail: the mark stays.
    char message[64] = "";
    // removeHarakat is on and the input ends in a fatha, yet the call returns a text although
    // replace still refuses.
    GtObject* text = gtNormalizeLabel(context, "UTF-8", utf8(U"\u0628\u064E").c_str(), false, true, false, false,
                                      nullptr, nullptr, nullptr, nullptr, message, sizeof message);
    ASSERT_NE(text, nullptr);
    context.get()->objects->releaseObject(context, text);
}

} // namespace
