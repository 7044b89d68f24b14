/*
 * Provides a resizable dialog that shows MusicXML text in a notebook page, and a preference page
 * for rendering music through MuseScore. The two classes don't call each other; the preference
 * page takes its executable file filter from museScoreExecutableFilter.
 */
#include "kinds/music/music_viewer.h"

#include "settings/platform_names.h"
#include "settings/settings.h"
#include "dialogs/escape_closes.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/result_viewer.h"
#include "document/utf8_text.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quillane {

MusicResultViewer::MusicResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& text,
                                     int fontSize, const std::wstring& faceName)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(640, 420),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    // The text control is created with the notebook as its parent, as wxNotebook requires of its
    // pages.
    notebook->AddPage(createResultTextCtrl(notebook, text, fontSize, faceName), "MusicXML", true);
    // Proportion 1 with wxEXPAND makes the notebook take up all the space when the dialog is
    // resized.
    sizer->Add(notebook, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
    CentreOnParent(wxBOTH);
    closeOnEscape(*this);
}

std::wstring museScoreExecutableFilter()
{
    const std::wstring ext = widenUtf8(executableExtension());
    // wxWidgets reads this as pairs of description and pattern split by "|". With ".exe" the first
    // pair is "MuseScore executable path (.exe)" and "*.exe".
    return L"MuseScore executable path (" + ext + L")|*" + ext + L"|All (*.*)|*.*";
}

DravelinMusicPreferencePage::DravelinMusicPreferencePage(wxWindow* parent) : PreferencePage(parent, L"Dravelin Music")
{
    addFieldEditor(new BooleanFieldEditor(this, L"RenderMusic", L"Render music result as image", false));
    addFieldEditor(new FileFieldEditor(this, L"MuseScoreExecutable", L"MuseScore executable path",
                                       defaultMuseScoreExecutable(), museScoreExecutableFilter(), false));
    addFieldEditor(new DirectoryFieldEditor(this, L"MusicTemporaryDirectory", L"Music temporary directory",
                                            defaultTemporaryDirectory(), true));
    addApplyButtons();
}

} // namespace quillane
