// Expected modal dialogs of the window tests (wxTEST_DIALOG): a message box
// checked for its text, caption, icon and parent, and any dialog of a type
// handed to a function that plays the user.
#pragma once

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace qztest {

class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    // icon: wxICON_ERROR, wxICON_WARNING, ...; parented: whether the box is
    // asked for over the window.
    ExpectMessage(const std::wstring& text, const std::wstring& caption, int answer = wxID_OK,
                  long icon = wxICON_ERROR, bool parented = true)
        : text_(text), caption_(caption), answer_(answer), icon_(icon), parented_(parented)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage().ToStdWstring(), text_);
        EXPECT_EQ(dialog->GetCaption().ToStdWstring(), caption_);
        EXPECT_EQ(dialog->GetMessageDialogStyle() & wxICON_MASK, icon_) << dialog->GetMessage();
        // A box asked for without parent still gets the active window as its
        // parent from the toolkit, so only a box over the window is checked.
        if (parented_) {
            EXPECT_NE(dialog->GetParent(), nullptr) << dialog->GetMessage();
        }
        return answer_;
    }

private:
    std::wstring text_;
    std::wstring caption_;
    int answer_;
    long icon_;
    bool parented_;
};

// The dialog is handed to the function, which returns what ShowModal gives.
template <class Dialog>
class ExpectDialog : public wxExpectModalBase<Dialog, ExpectDialog<Dialog>> {
public:
    explicit ExpectDialog(std::function<int(Dialog&)> user) : user_(std::move(user)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return user_(*dialog); }

private:
    std::function<int(Dialog&)> user_;
};

// Chooses the path (the one path of a dialog of several) in a file dialog
// that is not shown. The toolkit selects a
// file to open only once it has listed the file's folder, which happens in
// the event loop: the events run until the dialog reports the path (or for a
// few seconds at most).
inline void choosePath(wxFileDialog& dialog, const std::wstring& path)
{
    // A dialog of several files answers with its list only.
    const auto chosen = [&dialog] {
        if (!dialog.HasFlag(wxFD_MULTIPLE))
            return dialog.GetPath().ToStdWstring();
        wxArrayString paths;
        dialog.GetPaths(paths);
        return paths.size() == 1 ? paths[0].ToStdWstring() : std::wstring();
    };
    dialog.SetPath(path);
    for (int i = 0; i < 300 && chosen() != path; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

} // namespace qztest
