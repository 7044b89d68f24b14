// The clipboard text of strokes: written exactly as other programs read it,
// and read from whatever text the clipboard holds. The texts double as seeds
// of the clipboard fuzz target.
#include "app/core/clipboard_text.h"
#include "fuzz_seeds.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillane;

namespace {

// The seed is registered before the text is parsed, so refused texts reach the fuzz target as well
// as accepted ones.
std::optional<StrokeList> read(const std::string& text)
{
    qztest::fuzzSeed("clipboard_strokes", text);
    return readStrokesClipboardText(text);
}

TEST(ClipboardText, StrokesAreWrittenAsDefaultStreamNumbers)
{
    EXPECT_EQ(strokesClipboardText({}), "0\n");
    EXPECT_EQ(strokesClipboardText({Stroke{{10, 20}, {30, 40.5f}}, Stroke{{5, 5}}}), "2\n2\n10 20\n30 40.5\n1\n5 5\n");
    // Numbers keep six significant digits, so 1234.567 is written as 1234.57 and does not read
    // back exactly. A stroke without points is only its count, 0.
    EXPECT_EQ(strokesClipboardText({Stroke{{1234.567f, 1e6f}, {-0.25f, 1e-5f}}, Stroke{}}),
              "2\n2\n1234.57 1e+06\n-0.25 1e-05\n0\n");
}

TEST(ClipboardText, AnyWhiteSpaceSeparatesTheNumbers)
{
    const StrokeList expected{Stroke{{10, 20}, {30, 40.5f}}, Stroke{{5, 5}}};
    for (const char* text : {"2\n2\n10 20\n30 40.5\n1\n5 5\n", "2 2 10 20 30 40.5 1 5 5", "  2\t2\r\n10\t20 30 40.5\n\n1 5 5  ",
                             "2\n2\n1e1 2e1\n3e1 40.50\n1\n+5 5\n"}) {
        EXPECT_EQ(read(text), expected) << text;
    }
    EXPECT_EQ(read("1\n0\n"), StrokeList{Stroke{}});
    EXPECT_EQ(read("0"), StrokeList{});
}

// Counts must match what follows: "2\n1\n5 5\n" announces two strokes and holds one. 1e39 is
// beyond the range of a float, and the byte order mark in the last text is not white space.
TEST(ClipboardText, ATextThatIsNotStrokesGivesNone)
{
    for (const char* text : {"", "hello world", "-1\n", "1\n-2\n", "2\n1\n5 5\n", "1\n1\n5\n", "1\n1\n5 x\n",
                             "1\n1\n1e39 0\n", "1\n1\nnan 0\n", "1\n1\ninf 0\n", "99999999999\n",
                             "2147483647\n1\n0 0\n", "1.5\n1\n0 0\n", "\xef\xbb\xbf" "1\n1\n0 0\n"}) {
        EXPECT_FALSE(read(text)) << text;
    }
}

TEST(ClipboardText, AHugeTextIsRefusedUnread)
{
    std::string text = "1\n0\n";
    // Trailing blanks pad the valid text to exactly the limit, which is still accepted; one more
    // character is refused.
    text.resize(kMaxClipboardStrokesText, ' ');
    EXPECT_TRUE(readStrokesClipboardText(text));
    text.push_back(' ');
    EXPECT_FALSE(readStrokesClipboardText(text));
}

} // namespace
