// The recognition run of the window, end to end: the test kinds over the
// real substitute engine, their results in the tree, what a failure leaves,
// the resources an active box asks for, and the View, page and time-line
// commands around them.
#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "dialogs/source_viewer.h"
#include "dialogs/time_tool_bar.h"
#include "engine/engine_fixture.h"
#include "recognition/recognition_context.h"
#include "recognition/tree/recognition_tree.h"
#include "dialog_expectations.h"
#include "gui_kinds.h"
#include "main_frame_fixture.h"
#include "outside_program.h"
#include "result_tree_fixture.h"

#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillane;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A field per name ("" for an unnamed one), each with one stroke.
std::wstring fields(std::initializer_list<const wchar_t*> names)
{
    std::wstring script;
    int i = 0;
    for (const wchar_t* name : names) {
        script += std::wstring(L"StartField ") + name + L"\n";
        script += L"AddStroke " + std::to_wstring(100 * i) + L" 100 " + std::to_wstring(100 * i + 50) + L" 150\n";
        ++i;
    }
    return script;
}

class RecognitionRunTest : public qztest::ResultTreeTest {
protected:
    RecognitionRunTest()
    {
        // "Plain", the first kind, with a tree that records its drawing.
        store_.store().Write("DravelinEngine", wxString::FromUTF8(qztest::engineLibraryPath()));
    }
    std::vector<std::string> topLevelTexts()
    {
        std::vector<std::string> texts;
        for (wxTreeItemId item = topLevel(0); item.IsOk(); item = tree().GetNextSibling(item))
            texts.push_back(qztest::narrow(tree().GetItemText(item)));
        return texts;
    }
    void select(const wxTreeItemId& item)
    {
        tree().SelectItem(item);
        qztest::processEvents();
    }
    void setPageScript(const std::wstring& text) { frame_->currentPage().script = Script::parse(text); }
    void run() { command(ids::Recognize); }
};

using D = qztest::RecordingTree::Drawn;

TEST_F(RecognitionRunTest, EachResultIsListedUnderItsFieldNameAndTheRecognitionTabShowsThem)
{
    setRecognitionPreferences(L"SetLevel 1");
    QuillaneFrame& frame = open();
    // The general script of this session is not what a run sends.
    frame.clearGeneralScript();
    setPageScript(fields({L"a", L"", L"b", L""}));
    run();
    EXPECT_THAT(topLevelTexts(), ElementsAre("[a]    summary", "[Field 2]    summary", "[b]    summary",
                                             "[Field 4]    summary"));
    EXPECT_EQ(frame.currentPage().scriptInk.script.begin()->toText(), L"SetLevel 1");
    EXPECT_EQ(frame.selectedTab(), FrameTab::Recognition);
    EXPECT_EQ(frame.timeLinePosition(), 4);
    EXPECT_EQ(status(5), "InputUnit 4/4");
    // The kind fills each item in.
    wxTreeItemIdValue cookie;
    EXPECT_TRUE(tree().GetFirstChild(topLevel(0), cookie).IsOk());

    // Selecting the third result moves the time line to it.
    select(topLevel(2));
    EXPECT_EQ(frame.timeLinePosition(), 2);
    EXPECT_EQ(frame.slider()->GetValue(), 2);
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, false}, {1, false}, {2, true}}));

    // With the tree shown, a run that brings another count of results
    // leaves the time line at their end (the toolkit selects the hidden root
    // of a tree it refills, which is no result).
    command(ids::ResultDetails);
    ASSERT_TRUE(tree().IsShown());
    setPageScript(fields({L"a", L"b", L"c"}));
    run();
    EXPECT_EQ(frame.timeLinePosition(), 3);
    EXPECT_EQ(status(5), "InputUnit 3/3");

    // A second run replaces the page's results and the tree's items; the
    // command line's run is the same run.
    setPageScript(fields({L"c"}));
    frame.recognizeNow();
    qztest::processEvents();
    EXPECT_THAT(topLevelTexts(), ElementsAre("[c]    summary"));
    EXPECT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    EXPECT_EQ(status(5), "InputUnit 1/1");
}

TEST_F(RecognitionRunTest, AFailureShowsItsMessageAndKeepsWhatCameBeforeIt)
{
    QuillaneFrame& frame = open();
    setPageScript(fields({L"a", L"b", L"c"}) + L"AddResource missing-file.res\n");
    std::string shown;
    wxTEST_DIALOG(run(), qztest::ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                      shown = qztest::narrow(box.GetMessage());
                      EXPECT_EQ(qztest::narrow(box.GetCaption()), "Recognition Exception");
                      EXPECT_EQ(box.GetMessageDialogStyle() & wxICON_MASK, wxICON_ERROR);
                      return wxID_OK;
                  }));
    EXPECT_THAT(shown, HasSubstr("AddResource missing-file.res: "));
    // The tab stays; the two results delivered before stay in page and tree.
    EXPECT_EQ(frame.selectedTab(), FrameTab::InkEdition);
    EXPECT_THAT(topLevelTexts(), ElementsAre("[a]    summary", "[b]    summary"));
    EXPECT_EQ(recognitionOf(frame.currentPage()).resultCount(), 2u);
    frame.selectTab(FrameTab::Recognition);
    qztest::processEvents();
    EXPECT_EQ(status(5), "InputUnit 2/2");
    select(topLevel(1));
    EXPECT_EQ(frame.timeLinePosition(), 1);
}

TEST_F(RecognitionRunTest, AMissingEngineLibraryIsShownAndTheTreeStaysEmpty)
{
    store_.store().Write("DravelinEngine", "/nonexistent/libNoEngine.so");
    QuillaneFrame& frame = open();
    setPageScript(L"StartField a\nAddResource any.res\n");
    std::string shown;
    wxTEST_DIALOG(run(), qztest::ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                      shown = qztest::narrow(box.GetMessage());
                      return wxID_OK;
                  }));
    EXPECT_THAT(shown, HasSubstr("Cannot load /nonexistent/libNoEngine.so"));
    EXPECT_TRUE(topLevelTexts().empty());
    EXPECT_EQ(recognitionOf(frame.currentPage()).resultCount(), 0u);
}

TEST_F(RecognitionRunTest, ATreeThatFailsToListAResultLeavesPageAndTreeAlike)
{
    QuillaneFrame& frame = open();
    setPageScript(fields({L"a", L"b"}));
    tree().failFilling = true;
    wxTEST_DIALOG(run(), qztest::ExpectMessage(L"the tree failed", L"Recognition Exception"));
    // The page drops the result it could not list, and so does the tree.
    EXPECT_EQ(recognitionOf(frame.currentPage()).resultCount(), 0u);
    EXPECT_TRUE(topLevelTexts().empty());
    tree().failFilling = false;
    run();
    EXPECT_THAT(topLevelTexts(), ElementsAre("[a]    summary", "[b]    summary"));
}

// The tree is not refilled on a page change: its selection must not pick
// among another page's results.
TEST_F(RecognitionRunTest, TheTreeSelectionNeverActsOnAnotherPagesResults)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("two.qnf", 2, 2)));
    for (std::size_t page : {1u, 0u}) {
        frame.setCurrentPage(page);
        setPageScript(fields({L"a", L"b", L"c"}));
        run();
    }
    ASSERT_EQ(frame.currentPageIndex(), 0u);
    select(topLevel(0));
    EXPECT_EQ(frame.selectedResultIndex(), 0);
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, true}}));

    command(ids::NextPage);
    qztest::processEvents();
    ASSERT_EQ(frame.currentPageIndex(), 1u);
    EXPECT_EQ(frame.selectedResultIndex(), -1);
    EXPECT_FALSE(frame.resultTreeListsCurrentPage());
    // Every result of this page, none cut off by the other page's selection.
    EXPECT_EQ(drawnResults().size(), 3u);
    ASSERT_EQ(frame.timeLinePosition(), 0);
    select(topLevel(1));
    EXPECT_EQ(frame.timeLinePosition(), 0);
    EXPECT_EQ(drawnResults().size(), 3u);

    command(ids::PreviousPage);
    qztest::processEvents();
    EXPECT_EQ(frame.selectedResultIndex(), 1);
    // A deleted page takes its results along; the tree no longer counts.
    command(ids::DeletePage);
    qztest::processEvents();
    EXPECT_EQ(frame.selectedResultIndex(), -1);
    command(ids::Undo);
    qztest::processEvents();
    frame.setCurrentPage(0);
    EXPECT_EQ(frame.selectedResultIndex(), 1);
}

TEST_F(RecognitionRunTest, ResourcesChosenForABoxAreWrittenRelativeToTheirResourceDirectory)
{
    const std::filesystem::path res = folder_.path() / "res";
    std::filesystem::create_directories(res / "text");
    std::filesystem::create_directories(folder_.path() / "res2");
    const std::wstring inside = folder_.write("res/text/en.res", "resource");
    const std::wstring outside = folder_.write("res2/x.res", "resource");
    store_.store().Write("ResourceDirectories", wxString::FromUTF8(res.string()));
    QuillaneFrame& frame = open();
    setPageScript(L"AddActiveBox 0 0 100 100\n");
    const ActiveBox box(0, 0, 100, 100);

    const auto choose = [&](const std::wstring& path, int answer) {
        wxTEST_DIALOG(frame.addResourcesToActiveBox(box),
                      qztest::ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                          EXPECT_EQ(qztest::narrow(dialog.GetMessage()), "Choose a file");
                          EXPECT_EQ(qztest::narrow(dialog.GetName()), "filedlg");
                          EXPECT_TRUE(dialog.HasFlag(wxFD_MULTIPLE));
                          if (answer == wxID_OK)
                              qztest::choosePath(dialog, path);
                          return answer;
                      }));
        qztest::processEvents();
    };
    choose(inside, wxID_CANCEL);
    EXPECT_EQ(frame.currentPage().script.size(), 1u);
    EXPECT_FALSE(frame.session().modified());

    choose(inside, wxID_OK);
    choose(outside, wxID_OK);
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : frame.currentPage().script)
        lines.push_back(line.toText());
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"AddResource text/en.res"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"AddResource " + outside), lines.end());
    EXPECT_TRUE(frame.session().modified());
    EXPECT_EQ(getLastOpenedResDir(store_.store()), std::filesystem::path(outside).parent_path().wstring());
}

// View, page and time-line commands.
TEST_F(RecognitionRunTest, ViewItemsShowAndHideTheWindowsParts)
{
    QuillaneFrame& frame = open();
    PageView* view = frame.pageView();
    const bool fit = view->zoomFit();
    command(ids::FitInWindow);
    EXPECT_EQ(view->zoomFit(), !fit);
    command(ids::FitInWindow);
    EXPECT_EQ(view->zoomFit(), fit);

    ASSERT_TRUE(frame.GetToolBar()->IsShown());
    command(ids::ShowToolBar);
    EXPECT_FALSE(frame.GetToolBar()->IsShown());
    command(ids::ShowToolBar);
    EXPECT_TRUE(frame.GetToolBar()->IsShown());

    const bool slider = frame.slider()->IsShown();
    command(ids::ShowTimeLine);
    EXPECT_EQ(frame.slider()->IsShown(), !slider);
    EXPECT_EQ(frame.timeToolBar()->IsShown(), !slider);
    command(ids::ShowTimeLine);
    EXPECT_EQ(frame.slider()->IsShown(), slider);
    EXPECT_EQ(frame.timeToolBar()->IsShown(), slider);

    const bool statusShown = frame.GetStatusBar()->IsShown();
    command(ids::ShowStatusBar);
    EXPECT_EQ(frame.GetStatusBar()->IsShown(), !statusShown);
    command(ids::ShowStatusBar);
    EXPECT_EQ(frame.GetStatusBar()->IsShown(), statusShown);

    // Source: nothing for a document without a file; the file's text for
    // an opened one.
    command(ids::Source);
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    bool shown = false;
    wxTEST_DIALOG(command(ids::Source), qztest::ExpectDialog<SourceViewer>([&](SourceViewer&) {
                      shown = true;
                      return wxID_OK;
                  }));
    EXPECT_TRUE(shown);
}

TEST_F(RecognitionRunTest, PageMovesStayWithinThePagesAndClearTheSelection)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("three.qnf", 2, 3)));
    frame.selectAll();
    ASSERT_TRUE(frame.hasStrokeSelection());
    struct Step {
        int id;
        std::size_t page;
    };
    // Previous on the first page and Next on the last do nothing, also when
    // the command comes while its item is greyed.
    for (const Step& step : {Step{ids::PreviousPage, 0}, Step{ids::LastPage, 2}, Step{ids::NextPage, 2},
                             Step{ids::PreviousPage, 1}, Step{ids::NextPage, 2}, Step{ids::FirstPage, 0}}) {
        command(step.id);
        EXPECT_EQ(frame.currentPageIndex(), step.page) << step.id;
    }
    EXPECT_FALSE(frame.hasStrokeSelection());
    EXPECT_EQ(status(4), "Page 1/3");
}

TEST_F(RecognitionRunTest, TimeLineMovesAndTheSlider)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 3)));
    ASSERT_EQ(frame.selectedTab(), FrameTab::InkEdition);
    ASSERT_EQ(frame.timeLinePosition(), 3);
    struct Step {
        int id;
        int position;
    };
    for (const Step& step : {Step{ids::TimeLineForward, 3}, Step{ids::TimeLineBackward, 2},
                             Step{ids::TimeLineBeginning, 0}, Step{ids::TimeLineBackward, 0},
                             Step{ids::TimeLineForward, 1}, Step{ids::TimeLineEnd, 3}}) {
        command(step.id);
        EXPECT_EQ(frame.timeLinePosition(), step.position) << step.id;
        EXPECT_EQ(frame.slider()->GetValue(), step.position) << step.id;
    }
    EXPECT_EQ(status(5), "Stroke 3/3");

    frame.slider()->SetValue(1);
    wxCommandEvent moved(wxEVT_SLIDER, ids::Slider);
    moved.SetInt(1);
    frame.slider()->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(frame.timeLinePosition(), 1);
    EXPECT_EQ(status(5), "Stroke 1/3");
}

namespace {

// The slider's pixels on the screen, as raw RGB.
std::string sliderPixels(wxSlider& slider, const std::filesystem::path& file)
{
    const wxRect area = slider.GetScreenRect();
    const qztest::ProgramRun grab = qztest::runProgram(
        {"import", "-window", "root", "-crop",
         std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
             std::to_string(area.y),
         "-depth", "8", "rgb:" + file.string()});
    EXPECT_EQ(grab.status, 0) << grab.output;
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The toolkit drew the knob one move behind when the page and the status
// text changed in the same event: what the screen shows after each move is
// what it shows once the slider is drawn again.
TEST_F(RecognitionRunTest, TheSliderIsDrawnWhereTheTimeLineIs)
{
    QuillaneFrame& frame = open();
    frame.SetSize(900, 700);
    ASSERT_TRUE(frame.openFile(inkFile("six.qnf", 6)));
    ASSERT_EQ(frame.selectedTab(), FrameTab::InkEdition);
    // The theme's fades between a control's states end first.
    const auto settle = [] {
        for (int i = 0; i < 50; ++i) {
            qztest::processEvents();
            wxMilliSleep(10);
        }
    };
    settle();
    wxSlider& slider = *frame.slider();
    for (int step = 1; step <= 3; ++step) {
        command(ids::TimeLineBackward);
        settle();
        ASSERT_EQ(slider.GetValue(), 6 - step);
        const std::string shown = sliderPixels(slider, folder_.path() / "shown.rgb");
        slider.Refresh();
        slider.Update();
        settle();
        const std::string drawnAgain = sliderPixels(slider, folder_.path() / "again.rgb");
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown == drawnAgain) << "step " << step;
    }
}

TEST_F(RecognitionRunTest, OnTheRecognitionTabUpAndDownWalkTheShownTree)
{
    QuillaneFrame& frame = open();
    setPageScript(fields({L"a", L"b", L"c"}));
    run();
    command(ids::ResultDetails);
    qztest::processEvents();
    ASSERT_TRUE(tree().IsShown());
    // Nothing selected (the toolkit selects the hidden root of a shown tree
    // then): the time line's ends.
    tree().Unselect();
    qztest::processEvents();
    ASSERT_EQ(tree().selectedResultIndex(), -1);
    command(ids::TimeLineBeginning);
    EXPECT_EQ(frame.timeLinePosition(), 0);
    command(ids::TimeLineEnd);
    EXPECT_EQ(frame.timeLinePosition(), 3);

    select(topLevel(0));
    command(ids::TimeLineEnd);
    qztest::processEvents();
    EXPECT_EQ(tree().GetSelection(), topLevel(1));
    EXPECT_EQ(frame.timeLinePosition(), 1);
    // An expanded item's children come before its next sibling.
    tree().Expand(topLevel(1));
    command(ids::TimeLineEnd);
    qztest::processEvents();
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree().GetSelection(), tree().GetFirstChild(topLevel(1), cookie));
    command(ids::TimeLineBeginning);
    command(ids::TimeLineBeginning);
    qztest::processEvents();
    EXPECT_EQ(tree().GetSelection(), topLevel(0));
    EXPECT_EQ(frame.timeLinePosition(), 0);
    // Nothing above the first item.
    command(ids::TimeLineBeginning);
    EXPECT_EQ(tree().GetSelection(), topLevel(0));
}

TEST_F(RecognitionRunTest, EachTabAdaptsTheTool)
{
    QuillaneFrame& frame = open();
    const auto choose = [&](PageTool tool) { command(ids::FirstTool + static_cast<int>(tool)); };
    const auto tab = [&](FrameTab t) {
        frame.selectTab(t);
        qztest::processEvents();
        return frame.pageView()->tool();
    };
    // Each tab's view keeps its own tool; a tab adapts its view's tool.
    choose(PageTool::Eraser);
    EXPECT_EQ(tab(FrameTab::Layout), PageTool::AddActiveBox);
    choose(PageTool::ZoomIn);
    EXPECT_EQ(tab(FrameTab::InkEdition), PageTool::Eraser);
    EXPECT_EQ(tab(FrameTab::Layout), PageTool::ZoomIn);
    EXPECT_EQ(tab(FrameTab::InkEdition), PageTool::Eraser);
    choose(PageTool::AddGuideLine);
    tab(FrameTab::Layout);
    EXPECT_EQ(tab(FrameTab::InkEdition), PageTool::Pencil);

    frame.SetStatusText("busy", 0);
    EXPECT_EQ(tab(FrameTab::Recognition), PageTool::Selector);
    EXPECT_EQ(status(0), "");
}

} // namespace
