/*
 * Builds the tree of preference pages and decides when edits are checked and written. Leaving a
 * modified page raises the changing event, in which the user either has the edits written or
 * stays; once the move is done, the changed event validates the page now on show. OK therefore has
 * just the page on show left to write. Pages of the kinds hang below the engine page, which has to
 * be in the book before them.
 */
#include "dialogs/preferences/preferences_dialog.h"

#include "dialogs/preferences/preference_pages.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/treebook.h>

namespace quillane {

PreferencesDlg::PreferencesDlg(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxPoint(200, 200), wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               "dialog")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    book_ = new wxTreebook(this, wxID_ANY);
    book_->AddPage(new UIPreferencePage(book_), "User interface", true);
    book_->AddSubPage(new RecognitionTreePreferencePage(book_), "Recognition tree", true);
    book_->AddSubPage(new ZoomPreferencePage(book_), "Zoom", true);
    // Each page was added as the selected one, so the selection is brought back to the first page
    // here.
    book_->SetSelection(0);
    top->Add(book_, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    ok->Bind(wxEVT_BUTTON, &PreferencesDlg::onOk, this);
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    // Bound after the book is filled, so that the selections made above raise no questions. This
    // is also why the first page is validated by hand below.
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &PreferencesDlg::onPageChanging, this);
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &PreferencesDlg::onPageChanged, this);
    Bind(wxEVT_CHAR_HOOK, &PreferencesDlg::onCharHook, this);
    if (PreferencePage* first = page(0))
        first->validateAll();
}

PreferencesDlg::~PreferencesDlg()
{
    // The book is a child window, deleted by the base class after this part of the object is gone.
    // No event of its teardown may reach the handlers by then.
    book_->Unbind(wxEVT_TREEBOOK_PAGE_CHANGING, &PreferencesDlg::onPageChanging, this);
    book_->Unbind(wxEVT_TREEBOOK_PAGE_CHANGED, &PreferencesDlg::onPageChanged, this);
}

wxWindow* PreferencesDlg::bookParent() const
{
    return book_;
}

PreferencePage* PreferencesDlg::page(std::size_t index) const
{
    if (index >= book_->GetPageCount())
        return nullptr;
    // Gives null for a page of another class as well as for an index out of range, so callers test
    // the result.
    return dynamic_cast<PreferencePage*>(book_->GetPage(index));
}

PreferencePage* PreferencesDlg::selectedPage() const
{
    const int selection = book_->GetSelection();
    return selection == wxNOT_FOUND ? nullptr : page(static_cast<std::size_t>(selection));
}

void PreferencesDlg::addSdkPage()
{
    if (sdkPage_)
        return;
    sdkPage_ = new DravelinSDKPreferencePage(book_);
    // Inserting at 0 moves the other pages up by one, so page indexes taken earlier no longer
    // hold.
    book_->InsertPage(0, sdkPage_, wxString(sdkPage_->getTitle()), true);
}

void PreferencesDlg::placeExtensionPage(PreferencePage* newPage)
{
    const wxString title(newPage->getTitle());
    // Needs sdkPage_ to be set, which addExtensionPage sees to by calling addSdkPage first.
    const wxString sdkTitle(sdkPage_->getTitle());
    bool present = false;
    int sdkPosition = wxNOT_FOUND;
    for (std::size_t i = 0; i < book_->GetPageCount(); ++i) {
        const wxString label = book_->GetPageText(i);
        if (label == title && book_->GetPage(i) != newPage)
            present = true;
        if (label == sdkTitle)
            sdkPosition = static_cast<int>(i);
    }
    if (present || sdkPosition == wxNOT_FOUND) {
        // The page was created as a child of the book, so it would linger there unseen if it were
        // merely dropped.
        newPage->Destroy();
        return;
    }
    // The toolkit appends it as the engine page's last sub-page.
    book_->InsertSubPage(static_cast<std::size_t>(sdkPosition), newPage, title, false);
    // The kinds' pages are seen without unfolding the engine page first.
    book_->ExpandNode(static_cast<std::size_t>(sdkPosition));
    Fit();
}

void PreferencesDlg::onOk(wxCommandEvent& event)
{
    if (PreferencePage* shown = selectedPage())
        shown->apply();
    // The skipped event goes on to the dialog's own handling of wxID_OK, which closes it after the
    // edits are written.
    event.Skip();
}

void PreferencesDlg::onPageChanging(wxBookCtrlEvent& event)
{
    const int leaving = event.GetOldSelection();
    PreferencePage* left = leaving == wxNOT_FOUND ? nullptr : page(static_cast<std::size_t>(leaving));
    // The question comes up only for a modified page; the veto keeps the selection where it was.
    if (left && left->isModified() && !leavePage(*left))
        event.Veto();
}

bool PreferencesDlg::leavePage(PreferencePage& page)
{
    const int answer = wxMessageBox("Do you want to save your changes for the current page ?", "Unsaved modifications",
                                    wxOK | wxCANCEL | wxICON_QUESTION, nullptr);
    if (answer != wxOK)
        return false;
    page.apply();
    return true;
}

// Escape closes the dialog wherever the focus is, a disabled button
// included, asking first about the changes of the page on show.
void PreferencesDlg::onCharHook(wxKeyEvent& event)
{
    // Escape with a modifier key held is passed on like any other key.
    if (event.GetKeyCode() != WXK_ESCAPE || event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
        return;
    }
    PreferencePage* shown = selectedPage();
    if (shown && shown->isModified() && !leavePage(*shown))
        return;
    EndDialog(wxID_CANCEL);
}

void PreferencesDlg::onPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    const int selection = event.GetSelection();
    if (PreferencePage* shown = selection == wxNOT_FOUND ? nullptr : page(static_cast<std::size_t>(selection)))
        shown->validateAll();
}

} // namespace quillane
