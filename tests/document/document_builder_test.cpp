/*
 * Plays event sequences into a DocumentBuilder and compares the document from finish() with the
 * expected pages. Points gather in an open stroke, strokes and commands go to the open page, and
 * the next startPage() or finish() completes that page. After a StartSegmentation command, later
 * commands go to the page's scriptInk instead of its script, while strokes are recorded in both
 * strokes and scriptInk. finish() returns a reference, so the tests keep the builder alive while
 * they read the result.
 */
#include "document/document_builder.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillane;
using quillane::testing::lineTexts;

namespace {

using Events = std::function<void(DocumentBuilder&)>;


} // namespace

TEST(DocumentBuilder, StrokesAndPages)
{
    // pages holds one stroke list per expected page, so a case states the page count too; a
    // builder that got no events still ends with one empty page.
    struct Case {
        const char* name;
        Events events;
        std::vector<StrokeList> pages;
    };
    const std::vector<Case> cases = {
        {"one stroke", [](DocumentBuilder& b) { b.startStroke(); b.addPoint(1, 2); b.addPoint(3, 4); b.endStroke(); },
         {StrokeList{Stroke{{1, 2}, {3, 4}}}}},
        {"a stroke is closed by the next start",
         [](DocumentBuilder& b) { b.startStroke(); b.addPoint(1, 1); b.startStroke(); b.addPoint(2, 2); },
         {StrokeList{Stroke{{1, 1}}, Stroke{{2, 2}}}}},
        {"points without a start", [](DocumentBuilder& b) { b.addPoint(1, 1); b.addPoint(2, 2); },
         {StrokeList{Stroke{{1, 1}, {2, 2}}}}},
        {"no stroke without points", [](DocumentBuilder& b) { b.startStroke(); b.endStroke(); b.endStroke(); },
         {StrokeList()}},
        {"a command closes the stroke",
         [](DocumentBuilder& b) { b.addPoint(1, 1); b.addCommand(L"X"); b.addPoint(2, 2); },
         {StrokeList{Stroke{{1, 1}}, Stroke{{2, 2}}}}},
        {"endPage does not close the stroke",
         [](DocumentBuilder& b) { b.addPoint(1, 1); b.endPage(); b.addPoint(2, 2); },
         {StrokeList{Stroke{{1, 1}, {2, 2}}}}},
        {"implicit first page",
         [](DocumentBuilder& b) { b.addPoint(1, 1); b.startPage(); b.addPoint(2, 2); },
         {StrokeList{Stroke{{1, 1}}}, StrokeList{Stroke{{2, 2}}}}},
        {"pages", [](DocumentBuilder& b) { b.startPage(); b.startPage(); b.addPoint(2, 2); b.endPage(); },
         {StrokeList(), StrokeList{Stroke{{2, 2}}}}},
        {"nothing", [](DocumentBuilder&) {}, {StrokeList()}},
    };
    for (const Case& c : cases) {
        DocumentBuilder builder;
        c.events(builder);
        const Document& doc = builder.finish();
        // Stops the test on a wrong count, since the loop below would otherwise index past the
        // last page.
        ASSERT_EQ(doc.pageCount(), c.pages.size()) << c.name;
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(doc.page(i).strokes, c.pages[i]) << c.name << " page " << i;
    }
}

// A page without a box takes the bounds of its ink: points (1, 2) and (3, 4) give x 1, y 2, width
// 2, height 2. The third page has a box set, so its point at (90, 90) does not widen it.
TEST(DocumentBuilder, BoxesAreFittedWhenAPageCloses)
{
    DocumentBuilder builder;
    builder.startStroke();
    builder.addPoint(1, 2);
    builder.addPoint(3, 4);
    builder.endStroke();
    builder.startPage();
    builder.setPageBox(0, 0, 100, -1);  // stored as given: no page box
    builder.startPage();
    builder.setPageBox(5, 5, 10, 10);
    builder.addPoint(90, 90);
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(doc.page(0).box, FloatBox(1, 2, 2, 2));
    EXPECT_EQ(doc.page(1).box, FloatBox(0, 0, 100, -1));
    EXPECT_EQ(doc.page(2).box, FloatBox(5, 5, 10, 10));

    DocumentBuilder nothing;
    EXPECT_TRUE(nothing.finish().page(0).box.isUnset());
}

// A trailing blank or lower case keeps StartSegmentation from switching modes: the line lands in
// the page script and scriptInk stays empty. That trailing blank is dropped, while the one after
// "SetMode  Text" is kept.
TEST(DocumentBuilder, AddressesAndCommands)
{
    DocumentBuilder builder;
    // This command comes before any startPage() and opens an unnamed page, so the addressed page
    // is the second one.
    builder.addCommand(L"AddActiveBox 0 0 10 10");
    builder.startPage(PageAddress{1, 2, 3, 4});
    builder.addCommand(L"SetMode  Text ");
    builder.addCommand(L"StartSegmentation ");
    builder.addCommand(L"startsegmentation");
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(doc.page(0).name, "");
    EXPECT_EQ(lineTexts(doc.page(0).script), std::vector<std::wstring>{L"AddActiveBox 0 0 10 10"});
    EXPECT_EQ(doc.page(0).box, FloatBox(0, 0, 10, 10));
    EXPECT_EQ(doc.page(1).name, "1.2.3.4");
    EXPECT_EQ(lineTexts(doc.page(1).script),
              (std::vector<std::wstring>{L"SetMode  Text ", L"StartSegmentation", L"startsegmentation"}));
    EXPECT_TRUE(doc.page(1).scriptInk.script.empty());
}

// StartSegmentation is recorded in neither script; it marks where commands change over from script
// to scriptInk. The stroke after it is kept twice, as points and as an AddStroke line.
TEST(DocumentBuilder, SegmentationModeRecordsCommandsAndStrokes)
{
    DocumentBuilder builder;
    builder.addCommand(L"AddActiveBox 0 0 1 1");
    builder.addCommand(L"StartSegmentation");
    builder.addCommand(L"StartInputUnit AUTO");
    builder.startStroke();
    builder.addPoint(0.5f, 1);
    builder.addPoint(2, 3);
    builder.endStroke();
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.page(0);
    EXPECT_EQ(lineTexts(page.script), std::vector<std::wstring>{L"AddActiveBox 0 0 1 1"});
    EXPECT_EQ(page.strokes, (StrokeList{Stroke{{0.5f, 1}, {2, 3}}}));
    EXPECT_EQ(lineTexts(page.scriptInk.script),
              (std::vector<std::wstring>{L"StartInputUnit AUTO", L"AddStroke 0.5 1 2 3"}));
    ASSERT_EQ(page.scriptInk.units().size(), 1u);
    EXPECT_EQ(page.scriptInk.units()[0].type, L"INK");
}

// The mode lasts across pages, and StartSegmentation opens no page: three startPage() calls give
// three pages. On the second page the command closes the open stroke, so AddStroke comes before
// SetGuideBox.
TEST(DocumentBuilder, SegmentationGoesToThePageItWasReceivedOn)
{
    DocumentBuilder builder;
    builder.addCommand(L"StartSegmentation");
    builder.startPage();
    builder.addCommand(L"SetGuideBox 0 0 50 50");
    builder.addPoint(1, 1);
    builder.startPage();
    builder.addPoint(2, 2);
    builder.addCommand(L"SetGuideBox 0 0 60 60");
    builder.startPage();
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(lineTexts(doc.page(0).scriptInk.script),
              (std::vector<std::wstring>{L"SetGuideBox 0 0 50 50", L"AddStroke 1 1"}));
    EXPECT_EQ(doc.page(0).box, FloatBox(0, 0, 50, 50));  // units are rebuilt before the box is fitted
    EXPECT_EQ(lineTexts(doc.page(1).scriptInk.script),
              (std::vector<std::wstring>{L"AddStroke 2 2", L"SetGuideBox 0 0 60 60"}));
    EXPECT_EQ(doc.page(1).box, FloatBox(0, 0, 60, 60));
    EXPECT_TRUE(doc.page(2).scriptInk.script.empty());
}

// The box is fitted while the units are still empty, so it covers just the point (1, 1), and the
// guide box appears in the unit alone. The same lines on a page closed by startPage() give the
// page the box 0 0 50 50.
TEST(DocumentBuilder, FinishFitsTheLastPageBeforeItsUnitsAreRebuilt)
{
    DocumentBuilder builder;
    builder.addCommand(L"StartSegmentation");
    builder.addCommand(L"SetGuideBox 0 0 50 50");
    builder.addPoint(1, 1);
    const Document& doc = builder.finish();
    const Page& page = doc.page(0);
    EXPECT_EQ(page.box, FloatBox(1, 1, 0, 0));
    ASSERT_EQ(page.scriptInk.units().size(), 1u);
    EXPECT_EQ(page.scriptInk.units()[0].box, FloatBox(0, 0, 50, 50));
}

// Lines carry six significant digits, so 1234.5678 becomes 1234.57: the text can be less exact
// than the point it was made from. The points arrive without a start and form one stroke, hence
// one line.
TEST(DocumentBuilder, StrokeLinesUseTheStreamsNumberFormatInTheClassicLocale)
{
    quillane::testing::GlobalCommaLocale comma;
    DocumentBuilder builder;
    builder.addCommand(L"StartSegmentation");
    const float points[][2] = {{0.5f, 100}, {1234.5678f, 0.00001f}, {1234567.0f, -3.25f}};
    for (const auto& p : points)
        builder.addPoint(p[0], p[1]);
    const Document& doc = builder.finish();
    EXPECT_EQ(lineTexts(doc.page(0).scriptInk.script),
              std::vector<std::wstring>{L"AddStroke 0.5 100 1234.57 1e-05 1.23457e+06 -3.25"});
}

TEST(DocumentBuilder, ReplaysADocumentIntoAnEqualOne)
{
    Document original(2);
    original.page(0).box = FloatBox(0, 0, 20, 20);
    original.page(0).script = Script::parse(L"AddActiveBox 1 1 5 5\n");
    original.page(0).strokes = StrokeList{Stroke{{1, 2}, {3, 4}}};
    original.page(1).strokes = StrokeList{Stroke{{7, 7}}};

    DocumentBuilder builder;
    original.sendTo(builder);
    Document copy;
    // swap() takes the content out of the builder's own document. The first page keeps the box it
    // was sent with, although its ink spans less.
    copy.swap(builder.finish());
    ASSERT_EQ(copy.pageCount(), 2u);
    EXPECT_EQ(copy.page(0).box, FloatBox(0, 0, 20, 20));
    EXPECT_EQ(copy.page(0).script, original.page(0).script);
    EXPECT_EQ(copy.page(0).strokes, original.page(0).strokes);
    EXPECT_EQ(copy.page(1).strokes, original.page(1).strokes);
    EXPECT_EQ(copy.page(1).box, FloatBox(7, 7, 0, 0));  // fitted on the way
}
