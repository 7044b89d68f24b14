// The program's own preference pages: the engine page "Dravelin Builder",
// the grouping page "User interface" and its sub-pages "Recognition tree"
// and "Zoom". Each is built whole by its constructor, showing the values
// stored at that moment.
#pragma once

#include "dialogs/preferences/preference_page.h"

#include <optional>

namespace quillane {

class FileFieldEditor;

class DravelinSDKPreferencePage : public PreferencePage {
public:
    explicit DravelinSDKPreferencePage(wxWindow* parent);

protected:
    void beforeStore(FieldEditor* editor) override;
    void afterStore(FieldEditor* editor) override;

private:
    FileFieldEditor* engine_;
    // The engine library stored before the row stores its own; none when
    // the key was absent.
    std::optional<wxString> storedEngine_;
};

class UIPreferencePage : public PreferencePage {
public:
    explicit UIPreferencePage(wxWindow* parent);
};

class RecognitionTreePreferencePage : public PreferencePage {
public:
    explicit RecognitionTreePreferencePage(wxWindow* parent);
};

class ZoomPreferencePage : public PreferencePage {
public:
    explicit ZoomPreferencePage(wxWindow* parent);
};

} // namespace quillane
