// The music kind's own windows: the viewer of a result's MusicXML text and
// the kind's page in the preferences dialog, whose three settings steer the
// score rendering (settings/settings.h reads them).
#pragma once

#include "dialogs/preferences/preference_page.h"

#include <wx/dialog.h>

#include <string>

namespace quillane {

// One tab, "MusicXML", with the text; 640 x 420 pixels, resizable.
class MusicResultViewer : public wxDialog {
public:
    MusicResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& text, int fontSize,
                      const std::wstring& faceName);
};

// "Dravelin Music": "RenderMusic", "MuseScoreExecutable" and
// "MusicTemporaryDirectory".
class DravelinMusicPreferencePage : public PreferencePage {
public:
    explicit DravelinMusicPreferencePage(wxWindow* parent);
};

// "MuseScore executable path (<ext>)|*<ext>|All (*.*)|*.*".
std::wstring museScoreExecutableFilter();

} // namespace quillane
