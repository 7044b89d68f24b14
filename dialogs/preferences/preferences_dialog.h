// The modal preferences dialog: a tree of preference pages beside the page on
// show, "&OK" and "&Cancel" below. "User interface" with "Recognition tree"
// and "Zoom" are always there; the engine page "Dravelin Builder" comes first
// once a kind adds pages, which go beneath it. A page's edits are written on
// leaving it (after asking), by its "&Apply", and by "&OK" for the page on
// show.
#pragma once

#include "dialogs/preferences/preference_page.h"

#include <wx/dialog.h>

#include <string>

class wxBookCtrlEvent;
class wxKeyEvent;
class wxTreebook;

namespace quillane {

class DravelinSDKPreferencePage;

class PreferencesDlg : public wxDialog {
public:
    PreferencesDlg(wxWindow* parent, const wxString& title);
    ~PreferencesDlg() override;

    // Puts the engine page first and selects it, once.
    void addSdkPage();

    // A page of the type beneath the engine page, unless a page of its
    // title is there already.
    template <class Page>
    void addExtensionPage()
    {
        if (!book_)
            return;
        addSdkPage();
        placeExtensionPage(new Page(bookParent()));
    }

    wxTreebook* treebook() const { return book_; }
    PreferencePage* page(std::size_t index) const;
    PreferencePage* selectedPage() const;

private:
    wxWindow* bookParent() const;
    void placeExtensionPage(PreferencePage* page);
    void onOk(wxCommandEvent& event);
    void onPageChanging(wxBookCtrlEvent& event);
    void onCharHook(wxKeyEvent& event);
    // Asks whether to write the page's changes, and writes them on OK;
    // false when the user stays on the page.
    bool leavePage(PreferencePage& page);
    void onPageChanged(wxBookCtrlEvent& event);

    wxTreebook* book_ = nullptr;
    DravelinSDKPreferencePage* sdkPage_ = nullptr;
};

} // namespace quillane
