// The layout lines drawn through a recording painter: the colours of the tabs
// and of the time line, ruled lines across the current active box, candidate
// and symbol texts, and counts from a file that would stall the paint.
#include "app/tools/layout_drawing.h"
#include "document/recording.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;
namespace rec = quillane::testing;
using rec::pointText;

namespace {

std::vector<std::string> draw(const std::wstring& page, const LayoutDrawing& how, const std::wstring& general = L"")
{
    const Script generalScript = Script::parse(general);
    const Script session;
    rec::RecordingPainter painter;
    drawLayout({&generalScript, &session}, Script::parse(page), painter, how);
    return painter.calls;
}

std::vector<std::string> pens(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const std::string& c) {
        return c.rfind("pen", 0) == 0;
    });
    return out;
}

std::string line(Point a, Point b)
{
    return "line " + pointText(a) + " " + pointText(b);
}

TEST(LayoutDrawing, ColoursFollowTheTabAndTheTimeLine)
{
    const std::wstring page = L"AddActiveBox 0 0 100 100\nSetGuideBox 10 10 20 20\nSetGuideLines 1 50 10\n"
                              L"AddCharacter 0 0 10 10 a 0.5\n";
    const int all = 0x7fffffff;
    const struct {
        LayoutDrawing how;
        std::vector<std::string> pens;
    } cases[] = {
        // Layout at position 0: boxes and symbols red, guide boxes never.
        {{0, true, true}, {"pen dd0000 1 dotted", "pen 0 1 solid", "pen 999999 1 solid", "pen dd0000 1 solid",
                           "pen 0 1 solid"}},
        {{3, true, true}, {"pen 0 1 dotted", "pen 0 1 solid", "pen 999999 1 solid", "pen 5500 1 solid",
                           "pen 0 1 solid"}},
        {{all, true, false}, {"pen 999999 1 dotted", "pen 999999 1 solid", "pen 999999 1 solid",
                              "pen 999999 1 solid", "pen 0 1 solid"}},
        // Recognition: no boxes or guide lines, the symbols grey.
        {{all, false, false}, {"pen 999999 1 solid", "pen 0 1 solid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how.position);
        // The general script comes first, grey, and the pen is restored
        // after each script.
        std::vector<std::string> expected = {"pen 999999 1 dotted", "pen 0 1 solid", "pen 0 1 solid"};
        if (!c.how.drawBoxes)
            expected = {"pen 0 1 solid", "pen 0 1 solid"};
        expected.insert(expected.end(), c.pens.begin(), c.pens.end());
        EXPECT_EQ(pens(draw(page, c.how, L"AddActiveBox 500 500 10 10")), expected);
    }
}

TEST(LayoutDrawing, GuideLinesRuleTheCurrentActiveBox)
{
    const std::vector<std::string> calls =
        draw(L"AddActiveBox 10 10 200 300\nSetGuideLines 3 100 50 20\n", {});
    const std::vector<std::string> expected = {
        line({10, 100}, {210, 100}), line({10, 80}, {210, 80}),   line({10, 150}, {210, 150}),
        line({10, 130}, {210, 130}), line({10, 200}, {210, 200}), line({10, 180}, {210, 180})};
    std::vector<std::string> lines;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lines), [](const std::string& c) {
        return c.rfind("line", 0) == 0;
    });
    EXPECT_EQ(lines, expected);

    // Before any box nothing; a box of the general script carries over; a box
    // of negative size or missing numbers is no box.
    const auto count = [](const std::vector<std::string>& calls) {
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("line", 0) == 0; });
    };
    EXPECT_EQ(count(draw(L"SetGuideLines 1 100 50\n", {})), 0);
    EXPECT_EQ(count(draw(L"SetGuideLines 1 100 50\n", {}, L"AddActiveBox 0 0 10 10")), 2);
    EXPECT_EQ(count(draw(L"AddActiveBox 0 0 -1 10\nAddActiveBox 0 0 10\nSetGuideLines 1 100 50\n", {})), 0);
    EXPECT_EQ(pens(draw(L"AddActiveBox 0 0 -1 10\n", {})).size(), 3u);  // the restores only
    // Counts from a file are bounded.
    EXPECT_LE(count(draw(L"AddActiveBox 0 0 10 10\nSetGuideLines 4000000000 1 1\nAddStaff 4000000000 1 1\n", {})),
              3000);
}

TEST(LayoutDrawing, CandidatesAndSymbolsAreWrittenInTheirBoxes)
{
    const std::vector<std::string> calls =
        draw(L"AddCharacter 0 0 50 100 a 0.9 b 0.1\nAddKey 0 0 50 100 0 \\n 0.5\n"
             L"AddLedgerLine 0 0 50 100\nAddDots 2 0 0 50 100\n",
             {});
    const std::vector<std::string> expected = {
        "text " + pointText({10, 10}) + " 'a' 0.9\n", "text " + pointText({10, 30}) + " 'b' 0.1\n",
        "text " + pointText({10, 10}) + " '\\n' 0.5\n", "text " + pointText({10, 10}) + " Ledger line",
        "text " + pointText({10, 10}) + " 2"};
    std::vector<std::string> texts;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(texts), [](const std::string& c) {
        return c.rfind("text", 0) == 0;
    });
    EXPECT_EQ(texts, expected);
    // Staves rule the current box whatever drawBoxes says.
    const std::vector<std::string> staff = draw(L"AddActiveBox 0 0 100 100\nAddStaff 2 10 5\n", {0, false, false});
    EXPECT_NE(std::find(staff.begin(), staff.end(), line({0, 15}, {100, 15})), staff.end());
}

} // namespace
