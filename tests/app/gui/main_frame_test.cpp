/*
 * Drives the program's main window as a user would and checks what it then shows, holds and
 * stores. A test first puts in the store whatever the window must read at start, then calls
 * open(), acts through the frame, its menu commands or simulated input, and compares titles,
 * status fields, bars and views. Work the window leaves for its event loop is done only once
 * processEvents() has run, so that call stands between an action and its checks. The active kind
 * belongs to the process-wide extension registry, while the store and the ink files live in the
 * fixture's own folder. The later tests use the result tree fixture, where selection, time line
 * and drawn results must agree.
 */
#include "app/gui/quillane_frame.h"
#include "recognition/recognition_context.h"

#include "app/core/app_test_support.h"
#include "dialogs/common/command_ids.h"
#include "app/gui/frame_command_line.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_app.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "recognition/extension_registry.h"
#include "recognition/test_kind/test_kind.h"
#include "recognition/tree/recognition_tree.h"
#include "gui_kinds.h"
#include "gui_test_support.h"
#include "main_frame_fixture.h"
#include "result_tree_fixture.h"
#include "temp_folder.h"

#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <ctime>

using namespace quillane;

using qztest::MainFrameTest;
using qztest::ResultTreeTest;
using qztest::narrow;

TEST_F(MainFrameTest, NewFrameShowsAnUnnamedEmptyPage)
{
    QuillaneFrame& frame = open();
    EXPECT_EQ(narrow(frame.GetTitle()), "unnamed - Quillane");
    EXPECT_EQ(status(2), " ");
    EXPECT_EQ(status(4), "Page 1/1");
    EXPECT_EQ(status(5), "Stroke 0/0");
    EXPECT_EQ(frame.notebook()->GetSelection(), 1);
    EXPECT_EQ(narrow(frame.notebook()->GetPageText(0)), "Layout");
    EXPECT_EQ(narrow(frame.notebook()->GetPageText(1)), "Ink Edition");
    EXPECT_EQ(narrow(frame.notebook()->GetPageText(2)), "Recognition");
    EXPECT_EQ(frame.pageView(), frame.pageViewOf(FrameTab::InkEdition));
    EXPECT_EQ(frame.GetStatusBar()->GetFieldsCount(), 6);
    // The stored size is missing: 400 x 300.
    EXPECT_EQ(frame.GetSize(), wxSize(400, 300));
}

TEST_F(MainFrameTest, MenusAndToolsOfTheFirstKind)
{
    // Neither a stored kind nor "Text": the first registered kind, "Plain".
    QuillaneFrame& frame = open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Plain"));
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    EXPECT_EQ(narrow(bar->GetMenuLabel(4)), "T&ime");
    // The background item and its separator before Exit.
    wxMenu* file = bar->GetMenu(0);
    // The background item is located relative to Exit, so items added higher in the File menu do
    // not disturb the check: Exit - 1 is the separator and Exit - 2 the item.
    const int exit = file->GetMenuItems().IndexOf(item(ids::Exit));
    EXPECT_TRUE(file->FindItemByPosition(exit - 1)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(exit - 2)->GetId(), ids::LoadBackground);
    EXPECT_EQ(narrow(item(ids::Open)->GetItemLabel()), "&Open...\tCtrl+O");
    EXPECT_EQ(narrow(item(ids::Open)->GetHelp()), "Open an document");
    EXPECT_EQ(item(ids::BoxedFields), nullptr);
    wxToolBar* tools = frame.GetToolBar();
    // The kind choice and a separator, so that a narrow bar keeps the
    // choice; then 35 tools (the guide-line tool, not the guide-box one) and
    // 8 separators.
    EXPECT_EQ(tools->GetToolsCount(), 45u);
    // Offsets 4 and 5 from the first tool are the guide-box and guide-line tools. A kind has one
    // or the other, so here 4 must be absent and 5 present; the kind "Test" gives the reverse.
    EXPECT_EQ(tools->FindById(ids::FirstTool + 4), nullptr);
    EXPECT_NE(tools->FindById(ids::FirstTool + 5), nullptr);
    EXPECT_EQ(narrow(tools->FindById(ids::FileByIndex)->GetLabel()), "Open File n\u00B0");
    EXPECT_EQ(narrow(tools->GetToolShortHelp(ids::Open)), "Open a new document");
    ASSERT_NE(frame.kindChoice(), nullptr);
    EXPECT_EQ(tools->GetToolByPos(0)->GetControl(), frame.kindChoice());
    EXPECT_TRUE(tools->GetToolByPos(1)->IsSeparator());
    EXPECT_EQ(tools->GetToolByPos(2)->GetId(), ids::New);
    // Positions count from 0 and include separators and the choice, so 44 is the last of the 45
    // entries.
    EXPECT_EQ(tools->GetToolByPos(44)->GetId(), ids::LastPage);
    EXPECT_EQ(frame.kindChoice()->GetCount(), 2u);
    EXPECT_EQ(narrow(frame.kindChoice()->GetString(0)), "Plain");
    EXPECT_EQ(frame.kindChoice()->GetSelection(), 0);
    EXPECT_EQ(narrow(frame.kindChoice()->GetToolTipText()), "Choose active extension");
}

TEST_F(MainFrameTest, MenusAndToolsOfTheStoredKind)
{
    // The name is stored in lower case while the kind is registered as "Test": the stored name
    // must match regardless of case. It has to be written before open(), because the frame picks
    // its kind while it is being built.
    store_.store().Write("QuillaneExtension", "test");
    QuillaneFrame& frame = open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Test"));
    EXPECT_NE(item(ids::BoxedFields), nullptr);
    wxToolBar* tools = frame.GetToolBar();
    EXPECT_NE(tools->FindById(ids::FirstTool + 4), nullptr);
    EXPECT_EQ(tools->FindById(ids::FirstTool + 5), nullptr);
    EXPECT_EQ(frame.kindChoice()->GetSelection(), 1);
}

TEST_F(MainFrameTest, ChoosingAKindRebuildsTheBarsAndTabs)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    // Kept only to compare addresses later. The rebuild replaces the views, so this pointer must
    // not be followed afterwards.
    PageView* before = frame.pageView();
    wxChoice* choice = frame.kindChoice();
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(1);
    // SetSelection changes the choice without sending an event, so the one a user's pick would
    // cause is built by hand, with the index and the text of the chosen entry, and given to the
    // choice's own handler.
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(1);
    chosen.SetString(choice->GetString(1));
    choice->GetEventHandler()->ProcessEvent(chosen);
    qztest::processEvents();
    EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Test"));
    EXPECT_EQ(narrow(store_.store().Read("QuillaneExtension", "")), "Test");
    EXPECT_NE(frame.GetToolBar()->FindById(ids::FirstTool + 4), nullptr);
    EXPECT_NE(item(ids::BoxedFields), nullptr);
    // The tool bar was rebuilt and its choice with it, so the control is fetched again instead of
    // being reached through the old pointer.
    ASSERT_NE(frame.kindChoice(), nullptr);
    EXPECT_EQ(frame.kindChoice()->GetSelection(), 1);
    // New tabs with new views; the document and the file history stay.
    EXPECT_NE(frame.pageView(), before);
    EXPECT_EQ(frame.pageView(), frame.pageViewOf(FrameTab::InkEdition));
    EXPECT_EQ(frame.fileHistory().GetCount(), 1u);
    EXPECT_EQ(frame.session().currentPage().strokes.size(), 1u);
    // A name no kind bears changes nothing.
    EXPECT_FALSE(setCurrentExtensionName(L"Other"));
    EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Test"));
}

TEST_F(MainFrameTest, TheKindChoiceIsReachedInANarrowWindow)
{
    QuillaneFrame& frame = open();
    frame.SetSize(0, 0, 1024, 768);
    // Simulated keys and clicks travel through the window system and arrive some time later. Ten
    // rounds of 20 ms give them at least 200 ms, with events handled after each wait; a single
    // processEvents() could run before the input is there.
    const auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            wxMilliSleep(20);
            qztest::processEvents();
        }
    };
    settle();
    wxUIActionSimulator input;
    // The keyboard: the focused choice opens its list on Alt+Down, where
    // Down and Return take the next kind.
    wxChoice* choice = frame.kindChoice();
    ASSERT_NE(choice, nullptr);
    // Rests the pointer over the notebook, away from the choice, while the keyboard part runs.
    input.MouseMove(frame.notebook()->GetScreenRect().GetPosition() + wxPoint(100, 100));
    settle();
    choice->SetFocus();
    settle();
    input.Char(WXK_DOWN, wxMOD_ALT);
    settle();
    input.Char(WXK_DOWN);
    settle();
    input.Char(WXK_RETURN);
    settle();
    EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Test"));
    // The mouse: its list opens over the choice with the chosen kind under
    // the pointer, the first kind above it.
    choice = frame.kindChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetSelection(), 1);
    const wxRect shown = choice->GetScreenRect();
    // A choice cut off by the window's right edge could not be clicked, so its right side must lie
    // within the frame.
    EXPECT_LE(shown.GetRight(), frame.GetScreenRect().GetRight());
    input.MouseMove(shown.GetPosition() + wxPoint(shown.width / 2, shown.height / 2));
    settle();
    input.MouseClick();
    settle();
    // One choice height up from the centre reaches the row above. With a height of 30 the first
    // click is at y = 15 from the choice's top and this one at y = -15, on the first kind. It
    // relies on a list row being about as high as the choice.
    input.MouseMove(shown.GetPosition() + wxPoint(shown.width / 2, shown.height / 2 - shown.height));
    settle();
    input.MouseClick();
    settle();
    EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Plain"));
    ASSERT_NE(frame.kindChoice(), nullptr);
    EXPECT_EQ(frame.kindChoice()->GetSelection(), 0);
}

namespace {

// Reads the processor time used by all threads of the process, not the time of day, so a sleeping
// process hardly advances it. Only differences between two readings matter. 2 s and 500000000 ns
// give 2.5.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time the process spends while the toolkit's own loop runs for a
// while with nothing to do, as for a user who looks at the window.
double cpuWhileIdle(int milliseconds)
{
    // A loop of its own is run rather than processEvents(), because the point is how the toolkit
    // waits when no event is pending. The one-shot timer is what ends it: without the timer, Run()
    // would not return. Loop and timer are both local, so the captured reference stays valid for
    // as long as the timer can fire.
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    const double before = processCpuSeconds();
    end.StartOnce(milliseconds);
    loop.Run();
    return processCpuSeconds() - before;
}

} // namespace

TEST_F(MainFrameTest, AnIdleWindowSleeps)
{
    // A generous bound for a sanitized build on a loaded machine; a loop
    // that never sleeps takes most of the time.
    constexpr int kIdle = 3000;
    // 0.6 s of processor time in 3 s is a fifth of one core. A loop that spins would use close to
    // 3 s, far above the bound.
    constexpr double kMostCpu = 0.6;
    QuillaneFrame& frame = open();
    frame.SetSize(800, 600);
    qztest::processEvents();
    EXPECT_LT(cpuWhileIdle(kIdle), kMostCpu) << "no document";
    // The page has a box as well as a stroke, so both the Layout and the Ink Edition tab have
    // something to paint while they are measured.
    ASSERT_TRUE(frame.openFile(folder_.write("boxes.qnf", "StartPage\nAddActiveBox 0 0 400 300\nStartInputUnit CHAR\n"
                                                          "AddStroke\n10 10\n200 100\n300 30\n")));
    // Each tab is measured for the full 3 s. With the measurement before the file was opened, the
    // test takes at least 9 s.
    for (const FrameTab tab : {FrameTab::Layout, FrameTab::InkEdition}) {
        frame.selectTab(tab);
        qztest::processEvents();
        EXPECT_LT(cpuWhileIdle(kIdle), kMostCpu) << "tab " << static_cast<int>(tab);
    }
}

TEST_F(MainFrameTest, UpdateRulesReachItemsAndTools)
{
    QuillaneFrame& frame = open();
    // Enabled and checked states come from update handlers that normally run when the program is
    // idle. They are run explicitly here, and again after the file is opened, so that the checks
    // do not read old states.
    updateUi();
    wxToolBar* tools = frame.GetToolBar();
    for (const int id : {ids::FirstPage, ids::PreviousPage, ids::NextPage, ids::LastPage, ids::DeletePage, ids::Save}) {
        EXPECT_FALSE(item(id)->IsEnabled()) << id;
        // Not every command needs a tool, and asking the state of an absent one is pointless, so
        // an id without a tool passes this check.
        EXPECT_FALSE(tools->FindById(id) && tools->GetToolEnabled(id)) << id;
    }
    EXPECT_TRUE(item(ids::InsertPage)->IsEnabled());
    EXPECT_TRUE(item(ids::SaveAs)->IsEnabled());
    // One tool of the twelve is checked: the pencil.
    for (int id = ids::FirstTool; id <= ids::LastTool; ++id) {
        // Tools the active kind leaves out, such as the guide-box one under "Plain", are skipped.
        if (tools->FindById(id)) {
            EXPECT_EQ(tools->GetToolState(id), id == ids::FirstTool + 6) << id;
        }
    }
    EXPECT_TRUE(item(ids::FirstTool + 6)->IsChecked());
    EXPECT_FALSE(item(ids::FirstTool + 7)->IsChecked());
    EXPECT_TRUE(item(ids::ShowToolBar)->IsChecked());

    // Two pages with the first one shown: there is a next page and deleting leaves one behind, but
    // there is still no previous page.
    ASSERT_TRUE(frame.openFile(inkFile("pages.qnf", 3, 2)));
    updateUi();
    EXPECT_TRUE(item(ids::NextPage)->IsEnabled());
    EXPECT_TRUE(item(ids::DeletePage)->IsEnabled());
    EXPECT_TRUE(item(ids::StrokeViewer)->IsEnabled());
    EXPECT_FALSE(item(ids::PreviousPage)->IsEnabled());
}

TEST_F(MainFrameTest, OpeningAFileShowsItsInkAndTimeLine)
{
    QuillaneFrame& frame = open();
    const std::wstring path = inkFile("page.qnf", 5);
    ASSERT_TRUE(frame.openFile(path));
    EXPECT_EQ(narrow(frame.GetTitle()), narrow(path) + " - Quillane");
    EXPECT_EQ(status(5), "Stroke 5/5");
    // The slider runs from 0 to the number of strokes, so 5 of 5 stands after the last stroke and
    // shows all the ink.
    EXPECT_EQ(frame.slider()->GetMax(), 5);
    EXPECT_EQ(frame.slider()->GetValue(), 5);
    EXPECT_EQ(narrow(frame.fileHistory().GetHistoryFile(0)), narrow(path));
    // Back to 3: it stays until the count changes.
    frame.setTimeLinePosition(3);
    // updateTitle() renews the status fields along with the title, so it is called after a direct
    // change of the position and before status() is read.
    frame.updateTitle();
    EXPECT_EQ(status(5), "Stroke 3/5");
    frame.selectTab(FrameTab::Layout);
    qztest::processEvents();
    EXPECT_EQ(frame.pageView(), frame.pageViewOf(FrameTab::Layout));
    // The last field counts what the chosen tab deals with: boxes on Layout, strokes on Ink
    // Edition. The file has strokes but no boxes, hence 0/0.
    EXPECT_EQ(status(5), "ActiveBox 0/0");
    frame.selectTab(FrameTab::InkEdition);
    qztest::processEvents();
    // The visit to Layout must not disturb the ink position: the stroke count is still 5, so 3 is
    // kept.
    EXPECT_EQ(status(5), "Stroke 3/5");
    frame.session().currentPage().strokes.append(Stroke{{1, 1}, {2, 2}});
    // The stroke was appended to the page behind the frame's back, so the time line must be told.
    // The count goes from 5 to 6, which drops the position 3 and moves it to the new end.
    frame.syncTimeLine();
    frame.updateTitle();
    EXPECT_EQ(status(5), "Stroke 6/6");
    frame.setModified(true);
    frame.updateTitle();
    EXPECT_EQ(narrow(frame.GetTitle()), narrow(path) + "* - Quillane");
}

TEST_F(MainFrameTest, StatusFieldsShowTheirWholeText)
{
    QuillaneFrame& frame = open();
    frame.SetSize(1024, 768);
    // 120 strokes and 12 pages give longer texts than a new window's "Stroke 0/0" and "Page 1/1",
    // so the fields have to grow beyond their first widths.
    ASSERT_TRUE(frame.openFile(inkFile("many.qnf", 120, 12)));
    frame.pageView()->setZoomFit(true);
    qztest::processEvents();
    frame.selectTab(FrameTab::Recognition);
    frame.selectTab(FrameTab::InkEdition);
    frame.updateTitle();
    ASSERT_EQ(status(5), "Stroke 120/120");
    ASSERT_EQ(status(4), "Page 1/12");
    // The zoom figure depends on the size of the view, so only the words before it are compared.
    ASSERT_EQ(status(3).substr(0, 5), "Zoom ");
    wxStatusBar* bar = frame.GetStatusBar();
    // A longer text than the first ones widens its field too.
    frame.showCursorPosition({-12345.678f, 23456.789f});
    // Whether a text is shortened is decided while the bar is drawn, so it is repainted at once
    // before the fields are asked.
    frame.Refresh();
    frame.Update();
    qztest::processEvents();
    // Field 0 is left out of the check; the measured ones are 1 to 5.
    for (int field = 1; field < bar->GetFieldsCount(); ++field) {
        EXPECT_FALSE(bar->GetField(field).IsEllipsized()) << status(field);
        wxRect area;
        ASSERT_TRUE(bar->GetFieldRect(field, area));
        EXPECT_GT(area.width, bar->GetTextExtent(bar->GetStatusText(field)).x) << status(field);
    }
}

TEST_F(MainFrameTest, AFileThatCannotBeReadChangesNothing)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("good.qnf", 2)));
    const std::wstring bad = folder_.write("bad.unknownformat", "nothing");
    // The expected message box is answered with OK by the test. Without this the modal box would
    // wait for a user and the test would hang.
    wxTEST_DIALOG(EXPECT_FALSE(frame.openFile(bad)),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Cannot read this file!"));
    EXPECT_EQ(frame.session().currentPage().strokes.size(), 2u);
    EXPECT_EQ(frame.fileHistory().GetCount(), 1u);
}

TEST_F(MainFrameTest, RebuildKeepsTheFileHistoryAndMakesNewViews)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    ASSERT_TRUE(frame.openFile(inkFile("b.qnf", 1)));
    PageView* old = frame.pageView();
    old->setBackgroundSize(10, 10);
    frame.rebuildForExtension();
    qztest::processEvents();
    EXPECT_NE(frame.pageView(), nullptr);
    EXPECT_EQ(frame.pageView(), frame.pageViewOf(FrameTab::InkEdition));
    EXPECT_EQ(frame.fileHistory().GetCount(), 2u);
    EXPECT_EQ(frame.GetMenuBar()->GetMenuCount(), 7u);
    EXPECT_NE(item(ids::RecentFile1), nullptr);
    EXPECT_EQ(frame.GetToolBar()->GetToolsCount(), 45u);
    // Undo and redo labels follow the new Edit menu.
    EXPECT_EQ(frame.commandProcessor().GetEditMenu(), frame.GetMenuBar()->GetMenu(1));
}

TEST_F(MainFrameTest, EachRecentFileIsListedOnceAndOpensWhatItNames)
{
    QuillaneFrame& first = open();
    for (const char* name : {"a.qnf", "b.qnf", "c.qnf"})
        ASSERT_TRUE(first.openFile(inkFile(name, 1)));
    // The history comes back from the store with the next window.
    close();
    QuillaneFrame& frame = open();
    // The recent files' items of the File menu: id and label.
    const auto recent = [&] {
        // The items are read from the current menu bar at each call, because opening a file
        // reorders them and a rebuild replaces the bar itself.
        std::vector<std::pair<int, std::string>> items;
        for (const wxMenuItem* entry : frame.GetMenuBar()->GetMenu(0)->GetMenuItems()) {
            if (entry->GetId() >= ids::RecentFile1 && entry->GetId() < ids::RecentFile1 + ids::RecentFileCount)
                items.emplace_back(entry->GetId(), narrow(entry->GetItemLabelText()));
        }
        return items;
    };
    const auto names = [](const std::vector<std::pair<int, std::string>>& items) {
        std::vector<std::string> texts;
        for (const auto& [id, label] : items)
            texts.push_back(label.substr(label.find_last_of("/ ") + 1));
        return texts;
    };
    // Clicks the item whose label ends in the name.
    const auto click = [&](const std::string& name) {
        // recent() returns its own list of ids and labels, so the command may reorder the menu
        // while this loop still holds an entry.
        for (const auto& [id, label] : recent()) {
            if (label.size() >= name.size() && label.compare(label.size() - name.size(), name.size(), name) == 0) {
                command(id);
                return;
            }
        }
        ADD_FAILURE() << "no item " << name;
    };
    EXPECT_EQ(names(recent()), (std::vector<std::string>{"c.qnf", "b.qnf", "a.qnf"}));
    click("a.qnf");
    EXPECT_EQ(frame.session().path(), (folder_.path() / "a.qnf").wstring());
    // The opened file moves to the front and the others keep their order: c, b, a becomes a, c, b.
    // Opening b next gives b, a, c. A second entry for the same file would make the list longer
    // than three.
    EXPECT_EQ(names(recent()), (std::vector<std::string>{"a.qnf", "c.qnf", "b.qnf"}));
    click("b.qnf");
    EXPECT_EQ(frame.session().path(), (folder_.path() / "b.qnf").wstring());
    // A rebuilt menu bar lists them once too.
    frame.rebuildForExtension();
    qztest::processEvents();
    EXPECT_EQ(names(recent()), (std::vector<std::string>{"b.qnf", "a.qnf", "c.qnf"}));
}

TEST_F(MainFrameTest, ClosingWritesTheWindowSettings)
{
    // Written before open() so that the window starts with its status bar hidden; closing must
    // then store 0 for it and not a default.
    writeConfigFlag(store_.store(), "ShowStatusBar", false);
    QuillaneFrame& frame = open();
    EXPECT_FALSE(frame.GetStatusBar()->IsShown());
    frame.pageView()->setZoomFit(true);
    frame.SetSize(500, 400);
    qztest::processEvents();
    // Closing destroys the frame and writes its settings, so from here the reference is dead and
    // the results are read from the store.
    close();
    wxConfigBase& s = store_.store();
    EXPECT_EQ(s.Read("width", 0L), 500);
    EXPECT_EQ(s.Read("height", 0L), 400);
    EXPECT_TRUE(s.HasEntry("x"));
    EXPECT_EQ(narrow(s.Read("Maximize", "")), "0");
    EXPECT_EQ(narrow(s.Read("ShowToolBar", "")), "1");
    EXPECT_EQ(narrow(s.Read("ShowSliderBar", "")), "1");
    EXPECT_EQ(narrow(s.Read("ShowStatusBar", "")), "0");
    // The views store theirs in tab order: the Recognition view's stays.
    EXPECT_EQ(narrow(s.Read("ZoomFit", "")), "0");

    // The stored size comes back; the position is not applied.
    QuillaneFrame& again = open();
    EXPECT_EQ(again.GetSize(), wxSize(500, 400));
}

TEST_F(MainFrameTest, ScriptTextGoesBeforeThePageScript)
{
    QuillaneFrame& frame = open();
    frame.session().currentPage().script.append(ScriptLine::fromText(L"Old"));
    // The bar separates script lines: "A|B" becomes two, put in front of "Old" in their own order.
    // A plain insertion of each at the front would give B, A, Old.
    frame.addScriptText(L"A|B", false);
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : frame.session().currentPage().script)
        lines.push_back(line.toText());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"A", L"B", L"Old"}));
    frame.generalScript().append(ScriptLine::fromText(L"AddResDir x"));
    frame.clearGeneralScript();
    EXPECT_TRUE(frame.generalScript().empty());
}

TEST_F(MainFrameTest, CommandLineRequestsReachTheWindow)
{
    QuillaneFrame& frame = open();
    const std::wstring ink = inkFile("page.qnf", 2);
    const std::string image = (folder_.path() / "back.png").string();
    ASSERT_TRUE(qztest::quadrantImage(8).SaveFile(image, wxBITMAP_TYPE_PNG));
    // The program's own name comes first, as in a real argument list. The image after -b is
    // followed by its width and height in millimetres, and the script's bar separates two lines.
    const std::vector<std::wstring> args = {L"quillane", ink, L"--script", L"SetMode Text|AddResDir a/b", L"-b",
                                            std::wstring(image.begin(), image.end()), L"10", L"20", L"-fb"};
    const CommandLineFiles files = commandLineFiles();
    const CommandLine line = readCommandLine(args, files);
    FrameCommandLine target(frame);
    runCommandLine(args, line, files, target);
    EXPECT_EQ(frame.session().path(), ink);
    std::vector<std::wstring> lines;
    for (const ScriptLine& l : frame.session().currentPage().script)
        lines.push_back(l.toText());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"SetMode Text", L"AddResDir a/b"}));
    EXPECT_TRUE(frame.pageView()->background().IsOk());
    EXPECT_TRUE(frame.pageView()->fitBackground());
    // 10 x 20 millimetres: 100 x 200 page units join the content box.
    EXPECT_EQ(frame.pageView()->viewport().contentBox(frame.currentPage(), {}, {true, 100, 200}).width, 150.0f);

    // An unknown option is said in a box; a missing file in another.
    const std::vector<std::wstring> bad = {L"quillane", L"-x", L"missing.qnf"};
    // The boxes must appear in this order, the option's before the file's. Each is answered with
    // OK, and the document opened earlier stays.
    wxTEST_DIALOG(runCommandLine(bad, readCommandLine(bad, files), files, target),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Unrecognized option : -x"),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Impossible to load this file"));
    EXPECT_EQ(frame.session().path(), ink);
}

TEST_F(MainFrameTest, DroppingFilesOpensTheFirst)
{
    QuillaneFrame& frame = open();
    QuillaneDropTarget drop(&frame);
    // An empty drop is accepted but opens nothing, so the path stays empty.
    EXPECT_TRUE(drop.OnDropFiles(0, 0, wxArrayString()));
    EXPECT_EQ(frame.session().path(), L"");
    wxArrayString files;
    // The two files differ in their number of strokes, 3 and 1, so the page itself tells which one
    // was opened.
    files.Add(inkFile("first.qnf", 3));
    files.Add(inkFile("second.qnf", 1));
    EXPECT_TRUE(drop.OnDropFiles(0, 0, files));
    EXPECT_EQ(frame.session().path(), files[0].ToStdWstring());
    EXPECT_EQ(frame.session().currentPage().strokes.size(), 3u);
    EXPECT_TRUE(frame.pageView()->zoomFit());
    EXPECT_EQ(status(5), "Stroke 3/3");
}

TEST(HelpFile, LiesTwoFoldersAboveTheProgram)
{
    // The path is put together as text and its ".." parts are kept. Followed, they lead from
    // /opt/q/bin/lin-x64 up to /opt/q and then into Quillane.
    EXPECT_EQ(helpFilePath(L"/opt/q/bin/lin-x64"), L"/opt/q/bin/lin-x64/../../Quillane/Quillane.chm");
}

TEST_F(MainFrameTest, RecognitionTabNamesTheResultAtTheTimeLine)
{
    QuillaneFrame& frame = open();
    RecognitionContext& context = recognitionOf(frame.session().currentPage());
    for (const wchar_t* name : {L"first", L"second"})
        context.deliverResult(std::make_unique<qztest::TestResult>(std::vector<StrokeList>{}, name, L"label"));
    frame.selectTab(FrameTab::Recognition);
    qztest::processEvents();
    // With two results the time line starts at its end, 2. Results are indexed from 0, so no
    // result has that index and the name field is empty; at position 1 it names the second result.
    EXPECT_EQ(status(5), "InputUnit 2/2");
    EXPECT_EQ(status(1), "");
    frame.setTimeLinePosition(1);
    frame.updateTitle();
    EXPECT_EQ(status(5), "InputUnit 1/2");
    EXPECT_EQ(status(1), "second");
}

TEST_F(ResultTreeTest, ShownBesideTheRecognitionTabWithTheResultDetails)
{
    QuillaneFrame& frame = open();
    frame.SetSize(800, 600);
    qztest::processEvents();
    // This reference holds for the whole test because nothing here rebuilds the window; a change
    // of kind would replace the tree.
    RecognitionTree& made = tree();
    EXPECT_EQ(made.GetId(), ids::ResultTree);
    EXPECT_EQ(made.GetParent(), &frame);
    EXPECT_EQ(narrow(made.GetItemText(made.GetRootItem())), "Recognition result");
    EXPECT_EQ(made.GetChildrenCount(made.GetRootItem()), 0u);
    EXPECT_FALSE(made.IsShown());

    // The details are off: the Recognition tab alone does not show it.
    selectTab(FrameTab::Recognition);
    EXPECT_FALSE(made.IsShown());
    command(ids::ResultDetails);
    EXPECT_TRUE(frame.resultDetailsShown());
    ASSERT_TRUE(made.IsShown());
    // Notebook and tree share the width.
    EXPECT_NEAR(made.GetSize().x, frame.notebook()->GetSize().x, 2);
    EXPECT_GT(made.GetSize().y, 100);

    selectTab(FrameTab::Layout);
    EXPECT_FALSE(made.IsShown());
    EXPECT_GT(frame.notebook()->GetSize().x, 700);
    selectTab(FrameTab::Recognition);
    EXPECT_TRUE(made.IsShown());
    command(ids::ResultDetails);
    EXPECT_FALSE(made.IsShown());

    // Switched on from another tab: the Recognition tab comes with it.
    selectTab(FrameTab::InkEdition);
    command(ids::ResultDetails);
    EXPECT_EQ(frame.selectedTab(), FrameTab::Recognition);
    EXPECT_TRUE(made.IsShown());
    // Switched off there: nothing until that tab is left.
    selectTab(FrameTab::InkEdition);
    command(ids::ResultDetails);
    EXPECT_EQ(frame.selectedTab(), FrameTab::InkEdition);
    EXPECT_FALSE(made.IsShown());
    selectTab(FrameTab::Recognition);
    EXPECT_FALSE(made.IsShown());
}

TEST_F(ResultTreeTest, EachKindBringsItsOwnTree)
{
    QuillaneFrame& frame = open();
    RecognitionTree* first = frame.resultTree();
    ASSERT_NE(first, nullptr);
    frame.rebuildForExtension();
    ASSERT_NE(frame.resultTree(), nullptr);
    EXPECT_NE(frame.resultTree(), first);
    // Looking it up by id must find the new tree: one left behind under the frame with the same id
    // could be found in its place.
    EXPECT_EQ(frame.FindWindow(ids::ResultTree), frame.resultTree());
    // A kind without a tree: none, and the Recognition tab still paints.
    ASSERT_TRUE(setCurrentExtensionName(L"Test"));
    qztest::processEvents();
    EXPECT_EQ(frame.resultTree(), nullptr);
    EXPECT_EQ(frame.FindWindow(ids::ResultTree), nullptr);
    // Gives the page a result, so that painting the tab has one to deal with although there is no
    // tree.
    recognitionOf(frame.session().currentPage()).deliverResult(
        std::make_unique<qztest::TestResult>(std::vector<StrokeList>{}, L"a", L"label"));
    selectTab(FrameTab::Recognition);
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    // Neither this painting nor the update handlers after it have a value to compare; what counts
    // is that both get through without a tree.
    frame.pageViewOf(FrameTab::Recognition)->renderTo(dc);
    updateUi();
}

TEST_F(ResultTreeTest, SelectedResultMovesTheTimeLineAndIsDrawnLast)
{
    QuillaneFrame& frame = open();
    deliverResults({L"first", L"second", L"third"});
    EXPECT_EQ(narrow(tree().GetItemText(topLevel(0))), "[first]    summary");
    selectTab(FrameTab::Recognition);
    EXPECT_EQ(status(5), "InputUnit 3/3");
    using D = qztest::RecordingTree::Drawn;
    // Nothing selected: every result, none at the time line's end.
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, false}, {1, false}, {2, false}}));

    // An item inside the second result: the time line goes to it, later
    // results are left out and it is the one highlighted.
    wxTreeItemIdValue cookie;
    tree().SelectItem(tree().GetFirstChild(topLevel(1), cookie));
    qztest::processEvents();
    EXPECT_EQ(frame.timeLinePosition(), 1);
    EXPECT_EQ(frame.slider()->GetValue(), 1);
    EXPECT_EQ(status(5), "InputUnit 1/3");
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, false}, {1, true}}));

    tree().SelectItem(topLevel(0));
    qztest::processEvents();
    EXPECT_EQ(frame.timeLinePosition(), 0);
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, true}}));

    // The tree of results no longer on the page: the page's results alone.
    RecognitionContext other;
    // Swapping with an empty context takes the results off the page, while the tree still lists
    // three. Selecting the third must therefore not move the time line to 2, which would point at
    // a result the page no longer has.
    recognitionOf(frame.session().currentPage()).swapResults(other);
    tree().SelectItem(topLevel(2));
    qztest::processEvents();
    EXPECT_EQ(frame.timeLinePosition(), 0);
    EXPECT_EQ(drawnResults(), (std::vector<D>{}));
}

TEST_F(ResultTreeTest, TwoResultsOfTheSameNameAreToldApart)
{
    QuillaneFrame& frame = open();
    deliverResults({L"same", L"same"});
    selectTab(FrameTab::Recognition);
    // The names are equal, so only the place in the tree can lead to index 1. A search by name
    // would stop at the first result and give 0.
    tree().SelectItem(topLevel(1));
    qztest::processEvents();
    EXPECT_EQ(frame.timeLinePosition(), 1);
    using D = qztest::RecordingTree::Drawn;
    EXPECT_EQ(drawnResults(), (std::vector<D>{{0, false}, {1, true}}));
}

TEST_F(ResultTreeTest, OpeningAFileEmptiesTheTree)
{
    QuillaneFrame& frame = open();
    // Filled first, so that the empty tree and the index -1, which stands for no selected result,
    // are the effect of opening the file.
    deliverResults({L"first"});
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    EXPECT_EQ(tree().GetChildrenCount(tree().GetRootItem()), 0u);
    EXPECT_EQ(tree().selectedResultIndex(), -1);
}

TEST_F(ResultTreeTest, KeysExpandOrCollapseTheSelectedItemAndItsSiblings)
{
    QuillaneFrame& frame = open();
    deliverResults({L"first", L"second"});
    // The second item is selected but the first is checked too: the keys act on the whole level
    // and not on the selection alone.
    tree().SelectItem(topLevel(1));
    const auto press = [&](int key) {
        // The tree's key event carries the plain key event inside it. It is handed straight to the
        // frame, whose handler reads the key and works on the tree, so the tree does not need the
        // keyboard focus.
        wxKeyEvent keyEvent(wxEVT_KEY_DOWN);
        keyEvent.m_keyCode = key;
        wxTreeEvent event(wxEVT_TREE_KEY_DOWN, &tree());
        event.SetKeyEvent(keyEvent);
        frame.GetEventHandler()->ProcessEvent(event);
    };
    press('E');
    EXPECT_TRUE(tree().IsExpanded(topLevel(0)));
    EXPECT_TRUE(tree().IsExpanded(topLevel(1)));
    // A key with no meaning here must leave the items as they are, still expanded from the E
    // before it.
    press('X');
    EXPECT_TRUE(tree().IsExpanded(topLevel(0)));
    press('C');
    EXPECT_FALSE(tree().IsExpanded(topLevel(0)));
    EXPECT_FALSE(tree().IsExpanded(topLevel(1)));
}
