/*
 * Tests the in-memory Document and Page and the layout functions that measure script lines. A
 * Document owns its pages through pointers, and operations such as swap() and clear() act on a
 * page's name, box, script, strokes, scriptInk and recognition results together. A page's box is
 * fitted from general scripts, its own script, its strokes and the units of scriptInk; those units
 * exist only after rebuild() or assignSegmentation(), so tests that set the segmentation script
 * directly call rebuild() before fitting.
 */
#include "document/document.h"
#include "document/script_layout.h"
#include "recognition/recognition_context.h"
#include "recognition/recognizer.h"
#include "recording.h"

#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::RecordingPainter;
using quillane::testing::RecordingReceiver;

namespace {

// A recognition result that carries just a name, so a test can tell whose results a page holds.
// The name is widened character by character, which suits the plain ASCII names used here.
class NamedResult : public RecognitionResult {
public:
    explicit NamedResult(const std::string& name) : RecognitionResult({}, std::wstring(name.begin(), name.end()), {}) {}
    bool containsPoint(const Point&) const override { return false; }
    bool isEmpty() const override { return false; }
};

std::string resultName(const Page& page, std::size_t i)
{
    const std::wstring name = recognitionOf(page).resultName(static_cast<long long>(i));
    return std::string(name.begin(), name.end());
}

// Installs the main window's general scripts for one scope.
class GeneralScripts {
public:
    explicit GeneralScripts(std::vector<Script> scripts) : scripts_(std::move(scripts))
    {
        // The provider captures this and hands out pointers into scripts_, so the object must stay
        // in place and alive while layout code may call it. The destructor takes the provider out
        // before the scripts go.
        setLayoutScriptsProvider([this] {
            std::vector<const Script*> list;
            for (const Script& s : scripts_)
                list.push_back(&s);
            return list;
        });
    }
    ~GeneralScripts() { setLayoutScriptsProvider(nullptr); }

private:
    std::vector<Script> scripts_;
};

// Derives the parts of the page from name and x, so a part left behind by a swap is noticed. x
// should be a whole number, as the script texts use int(x). The segmentation stroke lies at (x, 0)
// and the page stroke at (x, x), which keeps the two apart.
Page& fill(Page& page, const std::string& name, float x)
{
    page.name = name;
    page.box = FloatBox(x, x, 1, 1);
    page.script = Script::parse(L"Line " + std::to_wstring(int(x)) + L"\n");
    page.strokes = StrokeList{Stroke{{x, x}}};
    page.scriptInk.script = Script::parse(L"AddStroke " + std::to_wstring(int(x)) + L" 0\n");
    // Setting the script does not fill units(); this call builds them from its lines.
    page.scriptInk.rebuild();
    recognitionOf(page).deliverResult(std::make_unique<NamedResult>(name));
    return page;
}

} // namespace

TEST(Document, PagesAreCreatedInsertedAndRemoved)
{
    Document empty(0);
    EXPECT_EQ(empty.pageCount(), 0u);
    EXPECT_TRUE(empty.name.empty());
    empty.insertPage(0);
    EXPECT_EQ(empty.pageCount(), 1u);

    Document doc(3);
    for (std::size_t i = 0; i < 3; ++i)
        doc.page(i).name = std::to_string(i);
    // From 0, 1, 2 the names become 0, "", 1, 2, then 0, "", 1, 2, "". Removing the first and
    // appending one leaves "", 1, 2, "", "".
    doc.insertPage(1);
    doc.insertPage(4);  // the page count appends
    doc.removePage(0);
    doc.appendPage();
    std::vector<std::string> names;
    for (const auto& page : doc.pages)
        names.push_back(page->name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "1", "2", "", ""}));
    EXPECT_TRUE(doc.page(0).box.isUnset());
    EXPECT_TRUE(doc.page(0).strokes.empty());
}

TEST(Document, SwapAndClear)
{
    Document a(2), b(1);
    a.name = "a";
    b.name = "b";
    // The address identifies the page object, so finding it in b proves that the pages changed
    // owner.
    Page* firstOfA = a.pages[0].get();
    a.swap(b);
    EXPECT_EQ(a.name, "b");
    EXPECT_EQ(b.name, "a");
    EXPECT_EQ(a.pageCount(), 1u);
    EXPECT_EQ(b.pages[0].get(), firstOfA);  // nothing copied
    b.clear();
    EXPECT_EQ(b.pageCount(), 0u);
    EXPECT_TRUE(b.name.empty());
}

// Strokes are added page by page up to the shorter count: with 1 page here and 3 there, the last
// two are ignored and no page is created. Scripts and boxes of the other document are not taken
// over.
TEST(Document, AppendInkOfAddsStrokesToCommonPages)
{
    struct Case {
        int pagesHere, pagesThere;
    };
    for (const Case& c : std::vector<Case>{{1, 3}, {3, 1}, {2, 2}, {0, 2}, {2, 0}}) {
        Document here(c.pagesHere), there(c.pagesThere);
        for (int i = 0; i < c.pagesHere; ++i)
            here.page(i).strokes.append(Stroke{{0, float(i)}});
        for (int i = 0; i < c.pagesThere; ++i) {
            there.page(i).strokes = StrokeList{Stroke{{1, float(i)}}, Stroke{{2, float(i)}}};
            there.page(i).script = Script::parse(L"Kept there\n");
            there.page(i).box = FloatBox(0, 0, 5, 5);
        }
        here.appendInkOf(there);
        ASSERT_EQ(here.pageCount(), std::size_t(c.pagesHere));
        for (int i = 0; i < c.pagesHere; ++i) {
            StrokeList expected{Stroke{{0, float(i)}}};
            if (i < c.pagesThere)
                expected.insert(expected.end(), there.page(i).strokes.begin(), there.page(i).strokes.end());
            EXPECT_EQ(here.page(i).strokes, expected) << c.pagesHere << "/" << c.pagesThere << " page " << i;
            EXPECT_TRUE(here.page(i).script.empty());
            EXPECT_TRUE(here.page(i).box.isUnset());
        }
    }

    // Here the list being read is also the one that grows. The two strokes must be added once,
    // giving four.
    Document self(1);
    self.page(0).strokes = StrokeList{Stroke{{1, 1}}, Stroke{{2, 2}}};
    self.appendInkOf(self);
    EXPECT_EQ(self.page(0).strokes, (StrokeList{Stroke{{1, 1}}, Stroke{{2, 2}}, Stroke{{1, 1}}, Stroke{{2, 2}}}));
}

TEST(Page, SwapExchangesContentNamesIncluded)
{
    Page a, b;
    fill(a, "1.2.3.4", 1);
    fill(b, "5.6.7.8", 2);

    a.swap(b);
    EXPECT_EQ(a.name, "5.6.7.8");  // page deletion and its undo rely on names moving too
    EXPECT_EQ(b.name, "1.2.3.4");
    EXPECT_EQ(a.box, FloatBox(2, 2, 1, 1));
    EXPECT_EQ(a.script.toText(), L"Line 2\n");
    EXPECT_EQ(a.strokes, (StrokeList{Stroke{{2, 2}}}));
    EXPECT_EQ(a.scriptInk.script.toText(), L"AddStroke 2 0\n");
    ASSERT_EQ(a.scriptInk.units().size(), 1u);
    EXPECT_EQ(a.scriptInk.units()[0].strokes, (StrokeList{Stroke{{2, 0}}}));
    ASSERT_EQ(recognitionOf(a).resultCount(), 1u);
    EXPECT_EQ(resultName(a, 0), "5.6.7.8");
    EXPECT_EQ(resultName(b, 0), "1.2.3.4");

    // Deleting a page and undoing it: the deleted content and name come back.
    Document doc(2);
    fill(doc.page(1), "9.9.9.9", 9);
    Page kept;
    // Moves the content out of the document before the page is removed, leaving an empty page to
    // delete. Undo inserts a fresh page and swaps the content back in.
    kept.swap(doc.page(1));
    doc.removePage(1);
    doc.insertPage(1);
    doc.page(1).swap(kept);
    EXPECT_EQ(doc.page(1).name, "9.9.9.9");
    EXPECT_EQ(doc.page(1).strokes, (StrokeList{Stroke{{9, 9}}}));
}

// Clearing must reach the built units and the recognition results as well, not just the scripts
// they came from.
TEST(Page, ClearEmptiesWhatSwapExchanges)
{
    Page page;
    fill(page, "1.1.1.1", 3);
    page.clear();
    EXPECT_TRUE(page.box.isUnset());
    EXPECT_TRUE(page.script.empty());
    EXPECT_TRUE(page.strokes.empty());
    EXPECT_TRUE(page.scriptInk.script.empty());
    EXPECT_TRUE(page.scriptInk.units().empty());
    EXPECT_EQ(recognitionOf(page).resultCount(), 0u);
    EXPECT_TRUE(page.name.empty());
}

// Numbers are written without padding, and an address of four zeros still gives a name rather than
// an empty one.
TEST(Page, SetAddressWritesFourDecimalNumbers)
{
    struct Case {
        PageAddress address;
        std::string name;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4}, "1.2.3.4"},
        {{65535, 0, 0, 1}, "65535.0.0.1"},
        {{0, 0, 0, 0}, "0.0.0.0"},
        {{10, 200, 3000, 40000}, "10.200.3000.40000"},
    };
    for (const Case& c : cases) {
        Page page;
        page.setAddress(c.address);
        EXPECT_EQ(page.name, c.name);
    }
}

TEST(Page, FitBoxToContent)
{
    struct Case {
        const char* name;
        FloatBox box;
        std::wstring script;
        StrokeList strokes;
        std::wstring segmentation;
        FloatBox expected;
    };
    // In the "layout lines" case the active box spans 10 to 15 and the first character 0 to 2,
    // which together give 0 0 15 15. The character without candidates, the box of negative width
    // and the AddKey line add nothing. In the last case the guide box 0 0 2 2 and the segmentation
    // stroke at (4, 4) give 0 0 4 4.
    const std::vector<Case> cases = {
        {"set box is kept", {0, 0, 1, 1}, L"", StrokeList{Stroke{{50, 50}}}, L"", {0, 0, 1, 1}},
        {"nothing to fit", {}, L"", {}, L"", {}},
        {"unset box with negative height stays", {3, 3, 5, -2}, L"", {}, L"", {3, 3, 5, -2}},
        {"one point", {}, L"", StrokeList{Stroke{{3, 4}}}, L"", {3, 4, 0, 0}},
        {"empty strokes add nothing", {}, L"", StrokeList(2), L"", {}},
        {"layout lines", {}, L"AddActiveBox 10 10 5 5\naddcharacter 0 0 2 2 a 0.5\nAddCharacter -5 0 1 1\n"
                              L"AddActiveBox 0 0 -1 4\nAddKey 90 90 1 1 0 a 1\n",
         {}, L"", {0, 0, 15, 15}},
        {"segmentation units", {}, L"", StrokeList{Stroke{{1, 1}}}, L"SetGuideBox 0 0 2 2\nAddStroke 4 4\n",
         {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        Page page;
        page.box = c.box;
        page.script = Script::parse(c.script);
        page.strokes = c.strokes;
        page.scriptInk.script = Script::parse(c.segmentation);
        page.scriptInk.rebuild();
        // Taken before the fit, which may change the box. The two agree for an unset box; for a
        // set one contentBox() may be larger, so it is not compared.
        const FloatBox content = page.contentBox();
        page.fitBoxToContent();
        EXPECT_EQ(page.box, c.expected) << c.name;
        if (c.box.isUnset()) {
            EXPECT_EQ(content, c.expected) << c.name;
        }
    }
}

// contentBox() widens a copy of the set box by the ink and leaves the page's own box alone.
TEST(Page, ContentBoxStartsFromTheSetBox)
{
    Page page;
    page.box = FloatBox(0, 0, 1, 1);
    page.strokes = StrokeList{Stroke{{5, 5}}};
    EXPECT_EQ(page.contentBox(), FloatBox(0, 0, 5, 5));
    EXPECT_EQ(page.box, FloatBox(0, 0, 1, 1));
}

TEST(Page, FitBoxIncludesTheMainWindowsGeneralScripts)
{
    Page page;
    page.strokes = StrokeList{Stroke{{3, 4}}};
    {
        // The general box reaches from 0 to 1 and the general character from 8 to 9, with the
        // stroke at (3, 4) between them, hence 0 0 9 9. The fitted box stays after the scripts are
        // taken out.
        GeneralScripts general({Script::parse(L"AddActiveBox 0 0 1 1\n"), Script::parse(L"AddCharacter 8 8 1 1 x 1\n")});
        page.fitBoxToContent();
    }
    EXPECT_EQ(page.box, FloatBox(0, 0, 9, 9));
}

// The order is page start, box, script lines, strokes, page end. An unset box is not sent, nor are
// the name and the segmentation script, so a receiver cannot rebuild those from the events. A
// stroke without points is still sent as a start and an end.
TEST(Page, SendToReplaysBoxScriptAndStrokes)
{
    Page page;
    page.name = "1.2.3.4";
    page.script = Script::parse(L"AddActiveBox 0 0 5 5\nEndField\n");
    page.strokes = StrokeList{Stroke{{1, 2}}, Stroke()};
    page.scriptInk.script = Script::parse(L"AddStroke 1 2\n");
    RecordingReceiver unboxed;
    page.sendTo(unboxed);
    EXPECT_EQ(unboxed.events,
              (std::vector<std::string>{"startPage", "addCommand AddActiveBox 0 0 5 5", "addCommand EndField",
                                        "startStroke", "addPoint 1 2", "endStroke", "startStroke", "endStroke",
                                        "endPage"}));

    RecordingReceiver receiver;
    Document doc(0);
    doc.pages.push_back(std::make_unique<Page>());
    doc.pages.back()->box = FloatBox(0.5f, 1, 2, 3);
    doc.appendPage();
    doc.sendTo(receiver);
    EXPECT_EQ(receiver.events,
              (std::vector<std::string>{"startPage", "setPageBox 0.5 1 2 3", "endPage", "startPage", "endPage"}));
}

TEST(Page, DrawBoxOnlyWhenSet)
{
    Page page;
    RecordingPainter unset;
    page.drawBox(unset);
    EXPECT_TRUE(unset.calls.empty());

    page.box = FloatBox(1, 2, 3, 4);
    RecordingPainter painter;
    page.drawBox(painter);
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen bbbbbb 1 solid", "box 1 2 3 4"}));
}

TEST(Page, AssignSegmentationUsesThePageStrokes)
{
    Page page;
    page.strokes = StrokeList{Stroke{{1, 1}}, Stroke{{20, 20}}};
    // The active box line gathers the page strokes inside it: stroke 0 at (1, 1) lies within 0 0
    // 10 10, the one at (20, 20) does not. The line is replaced by an AddStroke2 line with the
    // stroke's number and points, and the units are built without a further call.
    page.assignSegmentation(Script::parse(L"StartInputUnit AUTO\nAddActiveBox 0 0 10 10\n"));
    EXPECT_EQ(page.scriptInk.script.toText(), L"StartInputUnit AUTO\nAddStroke2 0 1 1\n");
    ASSERT_EQ(page.scriptInk.units().size(), 1u);
    EXPECT_EQ(page.scriptInk.units()[0].type, L"INK");
}

// The given lines go first, then the segmentation script, then an EndField that the script itself
// does not hold. No rebuild() is needed, since the lines come from the script and not from its
// units.
TEST(Page, RunRecognitionSendsTheSegmentationScript)
{
    class Collecting : public Recognizer {
    public:
        using Recognizer::Recognizer;
        std::vector<std::wstring> lines;
        bool processLine(const ScriptLine& line) override
        {
            lines.push_back(line.toText());
            return true;
        }
    };
    Page page;
    page.scriptInk.script = Script::parse(L"StartField\nAddStroke 1 1\n");
    Collecting recognizer(recognitionOf(page));
    runRecognition(page, &recognizer, {ScriptLine::fromText(L"SetMode Text")}, nullptr);
    EXPECT_EQ(recognizer.lines, (std::vector<std::wstring>{L"SetMode Text", L"StartField", L"AddStroke 1 1", L"EndField"}));
}

// A line that cannot be read in full is skipped without an error: a missing number, a negative
// size, no candidates or a probability of 0. Command names match in either case, but an underscore
// makes a different command. Boxes are joined by their edges, so 1 1 2 2 and 5 5 1 1 reach from 1
// to 6 and give 1 1 5 5.
TEST(ScriptLayout, LayoutBoxOfActiveBoxesAndCharacters)
{
    struct Case {
        const char* name;
        std::wstring script;
        bool includeActiveBoxes;
        FloatBox expected;
    };
    const std::vector<Case> cases = {
        {"no layout lines", L"SetGuideBox 0 0 9 9\nAddKey 0 0 1 1 0 a 1\n", true, {}},
        {"active boxes", L"AddActiveBox 1 1 2 2\nADDACTIVEBOX 5 5 1 1\n", true, {1, 1, 5, 5}},
        {"active boxes left out", L"AddActiveBox 1 1 2 2\n", false, {}},
        {"negative active box", L"AddActiveBox 1 1 -2 2\n", true, {}},
        {"unreadable active box", L"AddActiveBox 1 1 2\n", true, {}},
        {"characters", L"AddCharacter 2 2 1 1 a 0.5 b 0.5\nAddActiveBox 0 0 1 1\n", false, {2, 2, 1, 1}},
        {"character without candidates", L"AddCharacter 2 2 1 1\n", true, {}},
        {"character with a bad probability", L"AddCharacter 2 2 1 1 a 0\n", true, {}},
        {"negative character box", L"AddCharacter 2 2 -1 1 a 1\n", true, {}},
        {"underscored command", L"Add_Character 2 2 1 1 a 1\n", true, {}},
        {"blank-led arguments", L"AddActiveBox   3 3 1 1  \n", true, {3, 3, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutBox(Script::parse(c.script), c.includeActiveBoxes), c.expected) << c.name;
}

TEST(ScriptLayout, GeneralScriptsGoFirstAndOnlyWhileInstalled)
{
    const Script page = Script::parse(L"AddActiveBox 10 10 1 1\n");
    {
        GeneralScripts general({Script::parse(L"AddActiveBox 0 0 1 1\n"), Script()});
        // Joining 0 0 1 1 with 10 10 1 1 gives an edge at 11; the empty general script adds
        // nothing.
        EXPECT_EQ(layoutBox(page, true), FloatBox(0, 0, 11, 11));
    }
    EXPECT_EQ(layoutBox(page, true), FloatBox(10, 10, 1, 1));
}

// Read with a decimal comma, "0.5" would break off after the 0 and the line would not give this
// box.
TEST(ScriptLayout, NumbersAreReadTheClassicWayWhateverTheLocale)
{
    quillane::testing::GlobalCommaLocale comma;
    EXPECT_EQ(layoutBox(Script::parse(L"AddActiveBox 0.5 0 1.5 1\n"), true), FloatBox(0.5f, 0, 1.5f, 1));
}

// Blanks inside a line are kept and an empty line is sent as an empty command. The newline at the
// very end closes that line and does not start another.
TEST(ScriptLayout, SendScriptLines)
{
    RecordingReceiver receiver;
    sendScriptLines(Script::parse(L"A\nB  c\n\n"), receiver);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"addCommand A", "addCommand B  c", "addCommand "}));
}
