// The batch conversion page under Xvfb: its rows, the preview and the button
// following the inputs, a conversion with its summary, and the progress
// dialog's abort question.
#include "recognition/engine_formats.h"
#include "app/core/app_test_support.h"
#include "app/gui/dialog_expectations.h"
#include "app/gui/gui_test_support.h"
#include "settings/application_directory.h"
#include "dialogs/conversion_progress_dialog.h"
#include "dialogs/conversion_summary_dialog.h"
#include "dialogs/format_conversion_page.h"
#include "dialogs/preferences/field_editors.h"
#include "document/writer_registry.h"
#include "temp_folder.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

// Copies the rows in display order, so a whole list can be compared at once.
std::vector<std::wstring> lines(const wxListBox& list)
{
    std::vector<std::wstring> texts;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.GetString(i).ToStdWstring());
    return texts;
}

class ConversionPageTest : public ::testing::Test {
protected:
    ConversionPageTest() : store_(folder_.path() / "settings.cfg"), owner_(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        // The page is the frame's only child and is stretched over its client area, so this size
        // decides the layout that the geometry checks measure.
        owner_->SetSize(600, 450);
        page_ = new FormatConversionPage(owner_);
        owner_->Show();
        qztest::processEvents();
    }
    ~ConversionPageTest() override
    {
        // Destroying the frame destroys the page with it, so page_ must not be deleted separately.
        owner_->Destroy();
        qztest::processEvents();
    }

    bool buttonEnabled()
    {
        // The enabled state normally follows in idle time; updating it here gives the state for
        // the current inputs at once.
        page_->convertButton()->UpdateWindowUI();
        return page_->convertButton()->IsEnabled();
    }
    void chooseFormat(int index)
    {
        wxChoice* choice = page_->formatChoice()->getChoice();
        // SetSelection sends no event, so the page would not notice the change. The event that a
        // user's choice would cause is built by hand, with the control as its source and the index
        // as its value.
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->ProcessWindowEvent(event);
    }
    std::vector<std::wstring> expectedPreview(const std::wstring& directory, const std::wstring& extension)
    {
        std::vector<std::wstring> expected;
        // Follows the order of the entries in the list, which may differ from the order in which
        // they were added. Stem drops the folder and the last extension, so /in/a.pnt gives a.
        for (const std::wstring& input : page_->inputList()->entries())
            expected.push_back(directory + L"/" + fs::path(input).stem().wstring() + L"." + extension);
        return expected;
    }
    void convert()
    {
        // The click goes straight to the button's handlers, without mouse input and whatever the
        // enabled state. It returns when the handling is over, so dialogs opened on the way fall
        // within the wxTEST_DIALOG around the call.
        wxCommandEvent click(wxEVT_BUTTON, page_->convertButton()->GetId());
        click.SetEventObject(page_->convertButton());
        page_->convertButton()->ProcessWindowEvent(click);
    }

    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    wxFrame* owner_;
    FormatConversionPage* page_;
};

} // namespace

TEST_F(ConversionPageTest, StartsEmptyWithTheFirstFormat)
{
    std::vector<std::string> texts;
    for (wxWindow* c : page_->GetChildren()) {
        // Only the labels placed directly on the page are collected, in the order of its children;
        // other controls are skipped.
        if (auto* text = dynamic_cast<wxStaticText*>(c))
            texts.push_back(text->GetLabel().ToStdString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Files to convert", "Output directory", "File format for outputs",
                                               "Preview output files"}));
    // The expected labels come from the registry, so a new output format needs no change here.
    const std::vector<std::wstring> labels = createAllWriters().labels();
    wxChoice* choice = page_->formatChoice()->getChoice();
    ASSERT_EQ(choice->GetCount(), labels.size());
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        EXPECT_EQ(choice->GetString(i).ToStdWstring(), labels[i]);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_TRUE(page_->inputList()->entries().empty());
    EXPECT_EQ(page_->outputDirectory()->getText(), L"");
    EXPECT_EQ(page_->previewList()->GetCount(), 0u);
    EXPECT_EQ(page_->convertButton()->GetLabel(), "Convert files");
    EXPECT_FALSE(buttonEnabled());
    // The preview takes the spare height; the button sits at the right.
    EXPECT_GT(page_->previewList()->GetSize().GetHeight(), page_->convertButton()->GetSize().GetHeight());
    EXPECT_GT(page_->convertButton()->GetPosition().x, page_->GetClientSize().GetWidth() / 2);
    // Nothing of the page reaches the settings.
    page_->inputList()->addChosen({L"/in/a.pnt"});
    EXPECT_FALSE(store_.store().HasEntry(""));
}

TEST_F(ConversionPageTest, PreviewFollowsInputsDirectoryAndFormat)
{
    // The index of a format in the choice is also its index here: choosing entry 2 must give
    // extensions[2].
    const std::vector<std::wstring> extensions = createAllWriters().extensions();
    page_->inputList()->addChosen({L"/in/a.pnt", L"/in/b.unp", L"/in/c"});
    // No output directory is set yet, so the preview falls back on the application's directory.
    EXPECT_EQ(lines(*page_->previewList()), expectedPreview(getApplicationDirectory(), extensions[0]));
    EXPECT_TRUE(buttonEnabled());

    page_->outputDirectory()->setText(L"/out");
    EXPECT_EQ(lines(*page_->previewList()), expectedPreview(L"/out", extensions[0]));
    chooseFormat(2);
    EXPECT_EQ(lines(*page_->previewList()), expectedPreview(L"/out", extensions[2]));

    // An input edited in place: the preview follows once the edit is done.
    wxListCtrl* list = page_->inputList()->getListCtrl();
    // wxWidgets sends this event before the control takes the new text. The test keeps that order:
    // first the event, then the text, then the pending events, so a preview computed directly in
    // the handler would still show the old name.
    wxListEvent edit(wxEVT_LIST_END_LABEL_EDIT, list->GetId());
    edit.SetEventObject(list);
    edit.m_itemIndex = 1;
    list->ProcessWindowEvent(edit);
    list->SetItemText(1, "/elsewhere/renamed.ink");
    qztest::processEvents();
    EXPECT_EQ(lines(*page_->previewList())[1], L"/out/renamed." + extensions[2]);

    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page_->inputList()->removeSelected();
    EXPECT_EQ(lines(*page_->previewList()), expectedPreview(L"/out", extensions[2]));
    EXPECT_EQ(page_->previewList()->GetCount(), 2u);
    // Row 0 is removed each time because the remaining row moves up; after two rounds the list is
    // empty.
    for (int i = 0; i < 2; ++i) {
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        page_->inputList()->removeSelected();
    }
    EXPECT_EQ(page_->previewList()->GetCount(), 0u);
    EXPECT_FALSE(buttonEnabled());
}

TEST_F(ConversionPageTest, ConvertsAndSummarisesTheFailures)
{
    const std::wstring good = folder_.write("good.unp", ".PEN_DOWN\n1 2\n3 4\n.PEN_UP\n");
    const std::wstring bad = folder_.write("bad.pnt", "not a pen file");
    fs::create_directory(folder_.path() / "out");
    page_->inputList()->addChosen({good});
    page_->outputDirectory()->setText((folder_.path() / "out").wstring());
    // Read before converting, so the check afterwards shows that the file was written exactly
    // where the preview announced it.
    const std::vector<std::wstring> preview = lines(*page_->previewList());
    wxTEST_DIALOG(convert(), qztest::ExpectMessage(L"All conversions succeeded", L"Conversions succeeded", wxID_OK,
                                                   wxICON_INFORMATION));
    EXPECT_TRUE(fs::exists(preview[0]));

    // The good file stays in the list and is converted a second time. Its output from the first
    // run is simply replaced, so the summary names the bad file alone.
    page_->inputList()->addChosen({bad});
    const std::wstring failures = L"Following errors occurred\nCannot read file " + bad
                                  + L": The file is damaged or not in the format of its extension.\n";
    wxTEST_DIALOG(convert(), qztest::ExpectDialog<ConversionSummaryDialog>([&](ConversionSummaryDialog& summary) {
                      EXPECT_EQ(summary.GetTitle(), "Error");
                      EXPECT_EQ(summary.text()->GetValue().ToStdWstring(), failures);
                      // The returned value closes the summary as its OK button would.
                      return wxID_OK;
                  }));
    // The same set can be converted again.
    EXPECT_EQ(page_->inputList()->entries(), (std::vector<std::wstring>{bad, good}));
    EXPECT_EQ(page_->outputDirectory()->getText(), (folder_.path() / "out").wstring());
    EXPECT_EQ(page_->previewList()->GetCount(), 2u);
    EXPECT_TRUE(buttonEnabled());
}

TEST_F(ConversionPageTest, AbortAsksBeforeStopping)
{
    ConversionProgressDialog progress(3);
    wxProgressDialog& dialog = progress.dialog();
    EXPECT_EQ(dialog.GetTitle(), "Progress information");
    EXPECT_EQ(dialog.GetRange(), 3);
    EXPECT_TRUE(progress.proceed(0, L"Convert page /in/a.pnt to /out/a.qnf"));
    EXPECT_EQ(dialog.GetMessage(), "Convert page /in/a.pnt to /out/a.qnf");
    // The bar shows the files already finished: 0 when the first one is announced, 1 with the
    // second.
    EXPECT_EQ(dialog.GetValue(), 0);
    // Pressing abort asks nothing yet; the question comes with the next call of proceed, which is
    // why the answers are prepared around those calls.
    const auto pressAbort = [&] {
        wxWindow* abort = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(abort, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(abort);
        abort->ProcessWindowEvent(click);
    };
    const qztest::ExpectMessage question(L"Do you really want to cancel ?", L"Progress dialog question", wxID_NO,
                                         wxICON_QUESTION, false);
    pressAbort();
    // Starts as false, so the true expected below can only come from proceed.
    bool goesOn = false;
    wxTEST_DIALOG(goesOn = progress.proceed(1, L"Convert page /in/b.pnt to /out/b.qnf"), question);
    EXPECT_TRUE(goesOn);
    // After No the dialog must leave its cancelled state, otherwise the next file would be taken
    // as aborted without a new press.
    EXPECT_FALSE(dialog.WasCancelled());
    EXPECT_EQ(dialog.GetValue(), 1);
    pressAbort();
    // The same question answered with Yes makes proceed return false, the answer on which the
    // conversion stops.
    wxTEST_DIALOG(goesOn = progress.proceed(2, L"Convert page /in/c.pnt to /out/c.qnf"),
                  qztest::ExpectMessage(L"Do you really want to cancel ?", L"Progress dialog question", wxID_YES,
                                        wxICON_QUESTION, false));
    EXPECT_FALSE(goesOn);
}
