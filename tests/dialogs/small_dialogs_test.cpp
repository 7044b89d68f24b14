// The main window's small dialogs, built for real under Xvfb.
#include "app/core/app_test_support.h"
#include "dialogs/common/command_ids.h"
#include "app/gui/gui_test_support.h"
#include "settings/config_access.h"
#include "dialogs/file_conversion_dialog.h"
#include "dialogs/format_conversion_page.h"
#include "dialogs/go_to_file_dialog.h"
#include "dialogs/guide_lines_viewer.h"
#include "dialogs/load_background_dialog.h"
#include "dialogs/result_viewer.h"
#include "dialogs/source_viewer.h"
#include "dialogs/stroke_viewer.h"
#include "dialogs/time_tool_bar.h"
#include "document/stroke_list.h"
#include "temp_folder.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::child;
using qztest::narrow;

namespace {

// The texts of the static texts of a window, in order.
std::vector<std::string> labels(wxWindow& window)
{
    // Looks at direct children only and keeps empty labels, so a label that has no text yet still
    // takes its place in the list.
    std::vector<std::string> texts;
    for (wxWindow* c : window.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(c))
            texts.push_back(narrow(text->GetLabel()));
    }
    return texts;
}

// A dialog owned by a frame that goes with the test.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() : store_(folder_.path() / "settings.cfg"), owner_(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        owner_->SetSize(800, 600);
        owner_->Show();
    }
    ~DialogTest() override
    {
        owner_->Destroy();
        qztest::processEvents();
    }
    // Presses OK as the user would: the dialog's own handlers run first.
    static void pressOk(wxDialog& dialog)
    {
        // ASSERT_NE returns from this helper only. A caller goes on after a missing button, with a
        // failure recorded.
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        // The event is made by hand and given to the button. As a command event it climbs to the
        // dialog if nothing on the way handles it, so no modal loop is needed.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
    }

    // Must stay ahead of store_, which is built from its path in the initializer list.
    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    wxFrame* owner_;
};

} // namespace

TEST_F(DialogTest, ResultViewerShowsTheTextSelected)
{
    // The run of 400 characters is there to be wider than the dialog, and the accented letter
    // checks that the text survives beyond ASCII.
    const std::wstring text = L"Result \u00E9 with a long line " + std::wstring(400, L'x') + L"\nsecond line";
    {
        // The inner block destroys this viewer before the setting is written, so each viewer is
        // checked under one state of the setting.
        ResultViewer viewer(owner_, L"Result (normalizedRecognitionScore=0.500000)", text, 11, L"DejaVu Sans");
        EXPECT_EQ(narrow(viewer.GetTitle()), "Result (normalizedRecognitionScore=0.500000)");
        EXPECT_EQ(viewer.GetSize(), wxSize(640, 420));
        EXPECT_TRUE(viewer.HasFlag(wxRESIZE_BORDER));
        EXPECT_EQ(narrow(viewer.GetName()), "dialog");
        auto* control = child<wxTextCtrl>(viewer, "text");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetValue().ToStdWstring(), text);
        EXPECT_FALSE(control->IsEditable());
        EXPECT_TRUE(control->IsMultiLine());
        // Both start at -1, so a call that left them alone could not pass for a selection from 0.
        long from = -1, to = -1;
        control->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, control->GetLastPosition());
        EXPECT_EQ(control->GetFont().GetPointSize(), 11);
        EXPECT_EQ(narrow(control->GetFont().GetFaceName()), "DejaVu Sans");
        // The setting is absent: long lines scroll sideways.
        EXPECT_TRUE(control->HasFlag(wxTE_DONTWRAP));
        // The text fills the dialog.
        EXPECT_EQ(control->GetSize(), viewer.GetClientSize());
    }
    // The flag is set between the two viewers. The second must lose the no-wrap style, which shows
    // that the setting is looked up for a newly built viewer.
    writeConfigFlag(store_.store(), "WrapLinesInRecognitionTextEditor", true);
    ResultViewer wrapped(owner_, L"r", L"text", 0, L"");
    EXPECT_FALSE(child<wxTextCtrl>(wrapped, "text")->HasFlag(wxTE_DONTWRAP));
}

TEST_F(DialogTest, SourceViewerShowsTheFileAndSurvivesWhatItCannotShow)
{
    const std::wstring path = folder_.write("page.qnf", "StartPage\nAddStroke\n1 2\n");
    {
        SourceViewer viewer(owner_, path);
        EXPECT_EQ(viewer.GetTitle().ToStdWstring(), path);
        EXPECT_EQ(viewer.GetSize(), wxSize(490, 620));
        EXPECT_TRUE(viewer.HasFlag(wxRESIZE_BORDER));
        // Asks for an icon of exactly 16 pixels, so a larger one that could be scaled down does
        // not satisfy it.
        EXPECT_TRUE(viewer.GetIcons().GetIconOfExactSize(16).IsOk());
        auto* text = child<wxTextCtrl>(viewer, "text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(narrow(text->GetValue()), "StartPage\nAddStroke\n1 2\n");
        EXPECT_FALSE(text->IsEditable());
        EXPECT_TRUE(text->HasFlag(wxTE_DONTWRAP));
        // No buttons.
        EXPECT_EQ(viewer.FindWindow(wxID_OK), nullptr);
    }
    std::string binary;
    // 37 is odd, so its multiples modulo 256 run through every byte value before they repeat. The
    // 4096 steps give each value 16 times, zero bytes included.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(i * 37));
    {
        // 0xFF can never occur in UTF-8 and becomes U+FFFD, while the two bytes after it form one
        // letter. Four bytes thus give three characters. Only these are compared, since the bytes
        // that follow start with a zero.
        SourceViewer viewer(owner_, folder_.write("binary.notes", "a\xFF\xC3\xA9" + binary));
        EXPECT_EQ(child<wxTextCtrl>(viewer, "text")->GetValue().Left(3).ToStdWstring(), L"a\uFFFD\u00E9");
    }
    // A file that cannot be read: the failure goes to the log.
    const wxLogNull quiet;
    // One path does not exist and the other is a folder. In both cases the viewer is still built,
    // with an empty text.
    for (const std::wstring& other : {folder_.path().wstring() + L"/missing", folder_.path().wstring()}) {
        SourceViewer viewer(owner_, other);
        EXPECT_EQ(child<wxTextCtrl>(viewer, "text")->GetValue(), "");
    }
}

TEST_F(DialogTest, SourceViewerShowsTheStartOfALargeFile)
{
    // Lines of 100 bytes, and a character of two bytes across the limit in
    // a file of one line.
    std::string lines;
    // Grows in whole lines of 100 bytes until it is at least three times the limit, so the cut
    // falls well inside the file.
    while (lines.size() < 3 * SourceViewer::shownBytes)
        lines += std::string(99, 'x') + "\n";
    // One byte short of the limit: the first byte of the next character is the last one within it,
    // and the second byte falls outside.
    std::string one(SourceViewer::shownBytes - 1, 'y');
    one += "\xC3\xA9" + std::string(1000, 'z');
    const struct {
        const char* name;
        const std::string& bytes;
        // The number of bytes expected before the notice. With line breaks it is the limit rounded
        // down to a whole line, so a limit of 1050 would give 1000. Without any, only the split
        // character is left out.
        std::size_t shown;
    } cases[] = {
        {"lines.qnf", lines, SourceViewer::shownBytes / 100 * 100},
        {"one.qnf", one, SourceViewer::shownBytes - 1},
    };
    for (const auto& c : cases) {
        SourceViewer viewer(owner_, folder_.write(c.name, c.bytes));
        const std::wstring text = child<wxTextCtrl>(viewer, "text")->GetValue().ToStdWstring();
        // The notice counts bytes of the file, not characters, and begins with a line break of its
        // own.
        const std::wstring notice = L"\n[The rest of the file is not shown: " + std::to_wstring(c.shown) + L" of "
                                    + std::to_wstring(c.bytes.size()) + L" bytes are shown.]\n";
        // Everything before the cut is ASCII in both cases, so characters and bytes count the
        // same. This is an ASSERT because substr below would throw on a shorter text.
        ASSERT_EQ(text.size(), c.shown + notice.size()) << c.name;
        EXPECT_EQ(text.substr(c.shown), notice) << c.name;
        // Half a character at the cut would have shown up as U+FFFD.
        EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos) << c.name;
    }
    // A file of exactly the size is shown whole.
    const std::string whole(SourceViewer::shownBytes, 'w');
    SourceViewer viewer(owner_, folder_.write("whole.qnf", whole));
    // Equal sizes also mean that no notice was added: the limit itself still counts as fitting.
    EXPECT_EQ(child<wxTextCtrl>(viewer, "text")->GetValue().size(), whole.size());
}

TEST_F(DialogTest, DialogsWithoutCancelCloseOnEscape)
{
    const std::wstring path = folder_.write("page.qnf", "StartPage\n");
    StrokeList strokes;
    // One stroke is enough to make index 0 valid for the stroke viewer below.
    strokes.append(Stroke{{0, 0}, {10, 10}});
    ResultViewer result(owner_, L"Result", L"text", 0, L"");
    SourceViewer source(owner_, path);
    StrokeViewer stroke(owner_, strokes, 0);
    GuideLinesViewer guideLines(owner_, strokes);
    // The list type is spelled out because the four pointers have different types, from which no
    // common element type could be deduced.
    for (wxDialog* dialog : std::initializer_list<wxDialog*>{&result, &source, &stroke, &guideLines}) {
        // The result has to be wxID_CANCEL although the dialog offers no button with that id.
        EXPECT_EQ(qztest::escapeEnds(*dialog), wxID_CANCEL) << narrow(dialog->GetTitle());
        EXPECT_FALSE(dialog->IsShown());
    }
}

TEST_F(DialogTest, GoToFileKeepsTheIndexInTheList)
{
    // Opens at index 3 of 5. Indexes count from 1 here, in the label as well as in the spin's
    // range.
    GoToFileDialog dialog(owner_, 3, 5, 1234, "Open File By Index", wxPoint(7, 7), wxSize(220, 113));
    EXPECT_EQ(narrow(dialog.GetTitle()), "Open File By Index");
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(labels(dialog), std::vector<std::string>{"File index [1...5]"});
    auto* spin = child<wxSpinCtrl>(dialog, "wxSpinCtrl");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 5);
    EXPECT_EQ(dialog.getIndex(), 3);
    // getIndex follows the spin at once, without OK having been pressed.
    spin->SetValue(5);
    EXPECT_EQ(dialog.getIndex(), 5);
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
    // The given size, or more where the controls need it.
    EXPECT_GE(dialog.GetSize().x, 220);
    EXPECT_GE(dialog.GetSize().y, 113);
    // The client area leaves out the title bar and borders, so this is the check that no control
    // is cut off.
    EXPECT_GE(dialog.GetClientSize().y, dialog.GetSizer()->GetMinSize().y);

    // With a single file the range is 1 to 1. Both 2 and 0 are pulled back to 1, so getIndex
    // cannot leave the list.
    GoToFileDialog one(owner_, 1, 1, wxID_ANY, "Open File By Index", wxDefaultPosition, wxSize(220, 113));
    auto* only = child<wxSpinCtrl>(one, "wxSpinCtrl");
    only->SetValue(2);
    EXPECT_EQ(one.getIndex(), 1);
    only->SetValue(0);
    EXPECT_EQ(one.getIndex(), 1);
}

TEST_F(DialogTest, LoadBackgroundReportsWhatItChose)
{
    const std::string image = (folder_.path() / "back.png").string();
    // A real PNG of 8 by 8 pixels, the size that the information label has to report further down.
    ASSERT_TRUE(qztest::quadrantImage(8).SaveFile(image, wxBITMAP_TYPE_PNG));
    const std::wstring text = folder_.write("notes.txt", "not an image");

    {
        LoadBackgroundDialog dialog(owner_, "Load a background file", wxDefaultPosition, wxSize(471, 160));
        EXPECT_EQ(narrow(dialog.GetTitle()), "Load a background file");
        // The last, empty label is the information text, which has nothing to say until a file is
        // chosen.
        EXPECT_EQ(labels(dialog),
                  (std::vector<std::string>{"background file", "page width (mm)", "page height (mm)", ""}));
        EXPECT_EQ(dialog.getImagePath(), L"");
        // Still 0 although the spin already shows 210: the getters report what OK stored, not what
        // the controls hold.
        EXPECT_EQ(dialog.getPageWidth(), 0);
        // OK without a file: the empty path and the spins' values.
        pressOk(dialog);
        EXPECT_EQ(dialog.getImagePath(), L"");
        EXPECT_EQ(dialog.getPageWidth(), 210);
        EXPECT_EQ(dialog.getPageHeight(), 297);
    }

    LoadBackgroundDialog dialog(owner_, "Load a background file", wxDefaultPosition, wxSize(471, 160));
    auto* picker = child<wxFilePickerCtrl>(dialog, "filepicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->HasTextCtrl());
    auto* information = child<wxStaticText>(dialog, "information");
    // SetPath sends no event, so the change event is made by hand. Without it the dialog would not
    // learn of the file, and its information label would stay as it was.
    const auto choose = [&](const wxString& path) {
        picker->SetPath(path);
        wxFileDirPickerEvent changed(wxEVT_FILEPICKER_CHANGED, picker, picker->GetId(), path);
        picker->GetEventHandler()->ProcessEvent(changed);
    };
    choose(wxString::FromUTF8(image));
    EXPECT_EQ(narrow(information->GetLabel()), "Image size : 8x8");
    choose(text);
    // Choosing a second file has to replace the size reported for the first one.
    EXPECT_EQ(narrow(information->GetLabel()), "This file can't be loaded as a background image");
    // Collected in the order of the dialog's children. The width comes first and the height
    // second, as the values read after OK confirm.
    std::vector<wxSpinCtrl*> spins;
    for (wxWindow* c : dialog.GetChildren()) {
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(c))
            spins.push_back(spin);
    }
    ASSERT_EQ(spins.size(), 2u);
    for (wxSpinCtrl* spin : spins) {
        EXPECT_EQ(spin->GetMin(), 0);
        EXPECT_EQ(spin->GetMax(), 10000);
    }
    spins[0]->SetValue(100);
    // Above the maximum of 10000, so the spin holds 10000 and that is the height reported below.
    // The width of 100 is within range and comes back unchanged.
    spins[1]->SetValue(20000);
    pressOk(dialog);
    // A file that is no image is still the answer.
    EXPECT_EQ(dialog.getImagePath(), text);
    EXPECT_EQ(dialog.getPageWidth(), 100);
    EXPECT_EQ(dialog.getPageHeight(), 10000);
}

TEST_F(DialogTest, FileConversionHoldsTheConversionPage)
{
    FileConversionDialog dialog(owner_, 77, "Ink File Conversion", wxPoint(3, 3), wxSize(600, 450));
    EXPECT_EQ(narrow(dialog.GetTitle()), "Ink File Conversion");
    EXPECT_EQ(dialog.GetSize(), wxSize(600, 450));
    EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
    auto* notebook = child<wxNotebook>(dialog, "notebook");
    ASSERT_NE(notebook, nullptr);
    // Stops here on a wrong count, since the checks below use page 0.
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(narrow(notebook->GetPageText(0)), "Format conversion");
    EXPECT_NE(dynamic_cast<FormatConversionPage*>(notebook->GetPage(0)), nullptr);
    EXPECT_EQ(notebook->GetSelection(), 0);
    // FindWindow searches nested children too, so these two checks cover the conversion page as
    // well as the dialog around it.
    EXPECT_EQ(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
}

TEST_F(DialogTest, TimeToolBarLeavesItsToolsToItsWindow)
{
    // Never deleted here: the bar is a child of owner_ and goes with it.
    auto* bar = new TimeToolBar(owner_);
    EXPECT_EQ(narrow(bar->GetName()), "toolbar");
    EXPECT_TRUE(bar->HasFlag(wxTB_NODIVIDER));
    // The loop below looks up four positions and uses each tool without a null check, so a wrong
    // count has to stop the test.
    ASSERT_EQ(bar->GetToolsCount(), 4u);
    const struct {
        int id;
        const char* label;
        const char* help;
    } tools[] = {
        {ids::TimeLineBeginning, "Beginning", "Go to the beginning of ink"},
        {ids::TimeLineBackward, "Backward", "Go backward"},
        {ids::TimeLineForward, "Forward", "Go forward"},
        {ids::TimeLineEnd, "End", "Go to the end of ink"},
    };
    // Tools are fetched by position rather than by id, which makes their order part of the check.
    for (std::size_t i = 0; i < 4; ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(narrow(tool->GetLabel()), tools[i].label);
        EXPECT_EQ(narrow(tool->GetShortHelp()), tools[i].help);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 16));
    }
    std::vector<int> clicked;
    // Bound to the frame and not to the bar, so it sees only what the bar lets through.
    owner_->Bind(wxEVT_TOOL, [&](wxCommandEvent& event) { clicked.push_back(event.GetId()); });
    wxCommandEvent click(wxEVT_TOOL, ids::TimeLineForward);
    click.SetEventObject(bar);
    // The event starts at the bar and climbs to its parent because nothing handles it on the way.
    // Exactly one entry in clicked means that the bar neither kept the event nor sent a second
    // one.
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(clicked, std::vector<int>{ids::TimeLineForward});
}
