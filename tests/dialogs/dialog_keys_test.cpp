// The preferences and conversion dialogs as a user leaves them: shown
// modally, with real keys and clicks through the X server; and the
// conversion's summary and progress on the screen.
#include "app/core/app_test_support.h"
#include "app/gui/dialog_expectations.h"
#include "app/gui/gui_test_support.h"
#include "dialogs/conversion_progress_dialog.h"
#include "dialogs/conversion_summary_dialog.h"
#include "dialogs/file_conversion_dialog.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "real_input.h"
#include "temp_folder.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <functional>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Each test gets a fresh folder, settings store and visible owner window. Real keys and clicks
// need windows that are on the screen, so pending events are processed before a test starts.
class DialogKeysTest : public ::testing::Test {
protected:
    DialogKeysTest() : store_(folder_.path() / "settings.cfg"), owner_(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        owner_->Show();
        qztest::processEvents();
    }
    ~DialogKeysTest() override
    {
        // wxWidgets deletes a top-level window later, from its event processing. The call that
        // follows lets this happen while the store and the folder still exist.
        owner_->Destroy();
        qztest::processEvents();
    }

    // The steps run while the dialog is modal. They must have the edited value stored and the
    // dialog closed, since both are checked afterwards.
    void runOnEditedZoomPage(const std::function<void(PreferencesDlg&, PreferencePage&)>& steps);

    // The settings file lies in this folder, so the folder is declared before the store and
    // outlives it.
    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    wxFrame* owner_;
};

// Types a digit at the end of the zoom factor as a user does; what the field
// then holds.
wxString editZoomFactor(PreferencesDlg& dialog)
{
    // ADD_FAILURE is used below because the ASSERT macros need a function returning void. The
    // empty string then also fails the caller's check for the typed digit.
    auto* editor = dynamic_cast<StringFieldEditor*>(dialog.page(2)->editors().at(1));
    if (editor == nullptr) {
        ADD_FAILURE() << "no zoom factor field";
        return wxString();
    }
    qztest::clickOn(editor->getTextCtrl());
    // The click gives the field the focus but puts the caret wherever it lands; End makes sure
    // that the digit is appended.
    qztest::pressKey(WXK_END);
    qztest::typeText("5");
    return editor->getTextCtrl()->GetValue();
}

wxRect screenArea(wxWindow* window)
{
    // A window on no display gives wxNOT_FOUND, which would be no valid index; the first display
    // is taken instead.
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
}

} // namespace

// The preferences on the zoom page, its factor edited by keys, then the
// steps; the dialog ends with Cancel having stored what was typed.
void DialogKeysTest::runOnEditedZoomPage(const std::function<void(PreferencesDlg&, PreferencePage&)>& steps)
{
    PreferencesDlg dialog(owner_, "Quillane Preferences");
    dialog.treebook()->SetSelection(2);
    PreferencePage& zoom = *dialog.page(2);
    // Declared outside the steps, so the typed text can be compared with the store after the modal
    // loop has ended.
    wxString typed;
    const int result = qztest::runModalSteps(dialog, [&] {
        typed = editZoomFactor(dialog);
        ASSERT_TRUE(zoom.isModified());
        steps(dialog, zoom);
        // The dialog may close only after further events, so the wait gives it time. It is
        // bounded, and the expectation after it reports a dialog still open.
        qztest::waitFor([&] { return !dialog.IsModal(); }, 1000);
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(typed.EndsWith("5"));
    // The typed text ends in 5, so the empty default of a missing entry cannot match it.
    EXPECT_EQ(store_.store().Read("ZoomFactor", ""), typed);
}

TEST_F(DialogKeysTest, EscapeClosesThePreferencesAfterApply)
{
    runOnEditedZoomPage([](PreferencesDlg&, PreferencePage& zoom) {
        // The state of a button normally follows in idle time. Updating it here lets the click
        // meet the state that belongs to the edited page.
        zoom.applyButton()->UpdateWindowUI();
        qztest::clickOn(zoom.applyButton());
        // With nothing left to save, Escape has to close without a question; no answer is prepared
        // for one here.
        ASSERT_FALSE(zoom.isModified());
        qztest::pressKey(WXK_ESCAPE);
    });
}

TEST_F(DialogKeysTest, EscapeOnAnEditedPageAsksFirst)
{
    runOnEditedZoomPage([](PreferencesDlg& dialog, PreferencePage& zoom) {
        const auto question = [](int answer) {
            return qztest::ExpectMessage(L"Do you want to save your changes for the current page ?",
                                         L"Unsaved modifications", answer, wxICON_QUESTION, false);
        };
        // Cancel answers the question only: the dialog stays open and the edit is kept. The second
        // Escape is answered with OK, which saves and closes, and the shared checks then find the
        // value in the store.
        wxTEST_DIALOG(qztest::pressKey(WXK_ESCAPE), question(wxID_CANCEL));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_TRUE(zoom.isModified());
        wxTEST_DIALOG(qztest::pressKey(WXK_ESCAPE), question(wxID_OK));
    });
}

TEST_F(DialogKeysTest, TheConversionDialogClosesByItsButtonAndByEscape)
{
    for (const bool byKey : {true, false}) {
        FileConversionDialog dialog(owner_, wxID_ANY, "Ink File Conversion", wxDefaultPosition, wxSize(600, 450));
        auto* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CLOSE));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetLabelText(), "Close");
        const int result = qztest::runModalSteps(dialog, [&] {
            // Wherever the focus is: here in the list of files.
            qztest::clickOn(dialog.notebook(), wxPoint(60, 60));
            if (byKey)
                qztest::pressKey(WXK_ESCAPE);
            else
                qztest::clickOn(close);
            qztest::waitFor([&] { return !dialog.IsModal(); }, 1000);
            EXPECT_FALSE(dialog.IsModal()) << byKey;
        });
        // Escape ends the dialog with the same result as the button.
        EXPECT_EQ(result, wxID_CLOSE);
    }
}

TEST_F(DialogKeysTest, ASummaryOfManyFailuresFitsTheScreenWithEveryLine)
{
    ConversionSummary summary;
    summary.total = 200;
    for (int i = 0; i < 200; ++i)
        summary.errors.push_back(L"Cannot read file /in/file" + std::to_wstring(i) + L".pnt: The file does not exist.");
    const SummaryMessage message = summaryMessage(summary);
    ConversionSummaryDialog dialog(owner_, message);
    EXPECT_EQ(dialog.GetTitle(), "Error");
    const int result = qztest::runModalSteps(dialog, [&] {
        const wxRect screen = screenArea(&dialog);
        // The position and size are checked inside the modal run, when the dialog has been laid
        // out and shown.
        EXPECT_TRUE(screen.Contains(dialog.GetScreenRect())) << dialog.GetSize().y;
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(screen.Contains(ok->GetScreenRect()));
        EXPECT_EQ(dialog.text()->GetValue().ToStdWstring(), message.text);
        // The heading, 200 errors and the empty line after the last line break make 202.
        EXPECT_EQ(dialog.text()->GetNumberOfLines(), 202);
        // Every line can be taken.
        dialog.text()->SelectAll();
        EXPECT_TRUE(dialog.text()->CanCopy());
        EXPECT_FALSE(dialog.text()->IsEditable());
        qztest::clickOn(ok);
        qztest::waitFor([&] { return !dialog.IsModal(); }, 1000);
    });
    EXPECT_EQ(result, wxID_OK);
}

TEST_F(DialogKeysTest, TheProgressKeepsItsWidthForALongPath)
{
    ConversionProgressDialog progress(3);
    wxProgressDialog& dialog = progress.dialog();
    EXPECT_TRUE(progress.proceed(0, L"Convert page /in/a.pnt to /out/a.qnf"));
    qztest::processEvents();
    std::wstring deep = L"/in";
    for (int i = 0; i < 40; ++i)
        deep += L"/folder" + std::to_wstring(i);
    const std::wstring longer = L"Convert page " + deep + L"/b.pnt to /out/b.qnf";
    EXPECT_TRUE(progress.proceed(1, longer));
    qztest::processEvents();
    // The width is taken after the first long message, so growing from the short one is allowed.
    // The next message holds the deep path twice and must not widen the dialog any further.
    const int width = dialog.GetSize().x;
    EXPECT_TRUE(progress.proceed(2, L"Convert page " + deep + deep + L"/c.pnt to /out/c.qnf"));
    qztest::processEvents();
    EXPECT_EQ(dialog.GetSize().x, width);
    EXPECT_LT(width, 700);
    // The start and the end of the path stay.
    const std::wstring shown = dialog.GetMessage().ToStdWstring();
    // The message is shortened in the middle: the first folder and the output must both remain
    // readable.
    EXPECT_TRUE(shown.starts_with(L"Convert page /in/folder0")) << shown;
    EXPECT_TRUE(shown.ends_with(L"/c.pnt to /out/c.qnf")) << shown;
}
