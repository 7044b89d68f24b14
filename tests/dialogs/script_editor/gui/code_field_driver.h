// Plays the user on a kind's script editor: its command widgets described
// one line each, so that a test lists them as a table, and the clicks,
// spinners, check boxes and choosers that write commands into the script.
// The settings the editor reads come from a store of the test's own.
#pragma once

#include "settings/config_store.h"
#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/code_fields.h"
#include "dialogs/script_editor/view_code_error_ctrl.h"
#include "recognition/quillane_extension.h"
#include "temp_folder.h"
#include "tests/app/gui/dialog_expectations.h"
#include "toolkit_tests.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qztest {

// A settings store in a folder of the test's own, in use while it lives.
class EditorSettings {
public:
    EditorSettings()
    {
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        quillane::setSettingsStore(store_.get());
    }
    ~EditorSettings() { quillane::setSettingsStore(nullptr); }
    EditorSettings(const EditorSettings&) = delete;
    EditorSettings& operator=(const EditorSettings&) = delete;

    wxFileConfig& store() { return *store_; }
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
};

// The window that follows the widget's link in its row.
inline wxWindow* afterLink(const quillane::CodeField& field)
{
    const wxWindowList& children = field.panel()->GetChildren();
    auto link = std::find(children.begin(), children.end(), field.link());
    return link == children.end() || ++link == children.end() ? nullptr : *link;
}

// "<id> <main|advanced> <command> |<syntax>|", then what the widget offers:
// "shown" for a plain command whose syntax stands beside it, the ready
// arguments of a choice list, "spin <min>..<max> = <initial>", "check on" or
// "check off", "file" or "dir at |<where it opens>|" for the choosers.
inline std::string describe(const quillane::CodeEditor& editor, const quillane::CodeField& field)
{
    const auto& main = editor.mainCommandPanels();
    std::string text = std::to_string(field.link()->GetId()) + " "
                       + (std::find(main.begin(), main.end(), field.panel()) != main.end() ? "main" : "advanced")
                       + " " + wxString(field.getCommand()).ToStdString() + " |"
                       + wxString(field.syntax()).ToStdString() + "|";
    if (const auto* list = dynamic_cast<const quillane::ChoiceListField*>(&field)) {
        for (const wxGenericHyperlinkCtrl* choice : list->links())
            text += " [" + choice->GetLabel().ToStdString() + "]";
    } else if (const auto* spin = dynamic_cast<const quillane::SpinCodeField*>(&field)) {
        text += " spin " + std::to_string(spin->spin()->GetMin()) + ".." + std::to_string(spin->spin()->GetMax())
                + " = " + std::to_string(spin->spin()->GetValue());
    } else if (const auto* check = dynamic_cast<const quillane::BooleanCodeField*>(&field)) {
        text += check->checkBox()->GetValue() ? " check on" : " check off";
    } else if (dynamic_cast<const quillane::FileChooserField*>(&field) != nullptr) {
        text += " file";
    } else if (const auto* directory = dynamic_cast<const quillane::DirChooserField*>(&field)) {
        text += " dir at |" + wxString(directory->initialDirectory()).ToStdString() + "|";
    } else if (const auto* label = dynamic_cast<const wxStaticText*>(afterLink(field))) {
        if (label->GetLabel().ToStdWstring() == field.syntax())
            text += " shown";
    }
    return text;
}

inline std::vector<std::string> describeFields(const quillane::CodeEditor& editor)
{
    std::vector<std::string> lines;
    for (const auto& field : editor.codeFields())
        lines.push_back(describe(editor, *field));
    return lines;
}

template <class Field = quillane::CodeField>
Field& fieldOf(const quillane::CodeEditor& editor, const std::wstring& command)
{
    for (const auto& field : editor.codeFields())
        if (field->getCommand() == command)
            return dynamic_cast<Field&>(*field);
    ADD_FAILURE() << "no widget for the command";
    throw std::out_of_range("no widget");
}

inline void click(wxGenericHyperlinkCtrl* link)
{
    wxHyperlinkEvent event(link, link->GetId(), link->GetURL());
    link->ProcessWindowEvent(event);
}

// The "..." button of a chooser, pressed: the dialog it opens is for the
// test's wxTEST_DIALOG to answer.
inline void pressChooser(const quillane::CodeField& field)
{
    auto* button = dynamic_cast<wxButton*>(afterLink(field));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// The spinner set as the user would: the control keeps it in its range.
inline void turn(quillane::SpinCodeField& field, int value)
{
    field.spin()->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, field.spin()->GetId());
    event.SetEventObject(field.spin());
    event.SetPosition(field.spin()->GetValue());
    field.spin()->ProcessWindowEvent(event);
}

inline void toggle(quillane::BooleanCodeField& field)
{
    field.checkBox()->SetValue(!field.checkBox()->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, field.checkBox()->GetId());
    event.SetEventObject(field.checkBox());
    field.checkBox()->ProcessWindowEvent(event);
}

inline std::wstring boxText(const quillane::CodeEditor& editor, int box)
{
    return editor.scriptBox(box)->GetValue().ToStdWstring();
}

// A kind's editor as the main window asks for it, over a store of the
// test's own that names no resource directory until the test gives one (the
// default one may lie beside the build).
class KindEditorTest : public ::testing::Test {
protected:
    KindEditorTest() { settings.store().Write("ResourceDirectories", "/nowhere/at/all"); }
    ~KindEditorTest() override
    {
        editor_.reset();
        processEvents();
    }

    // With empty scripts.
    quillane::CodeEditor& open(const quillane::QuillaneExtension& kind)
    {
        editor_.reset(kind.createCodeEditor(nullptr, quillane::Script(), quillane::Script(), quillane::Script(),
                                            L"/app"));
        return *editor_;
    }
    // The folder "res" with these files, named the one resource directory.
    std::wstring resources(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::filesystem::create_directories(settings.folder().path() / "res");
        for (const auto& [name, bytes] : files)
            settings.folder().write("res/" + name, bytes);
        const std::wstring directory = (settings.folder().path() / "res").wstring();
        settings.store().Write("ResourceDirectories", wxString(directory));
        return directory;
    }
    // The texts of the live check's messages, the scripts checked now.
    std::vector<std::wstring> messages() const
    {
        editor_->validateScripts();
        std::vector<std::wstring> texts;
        for (const quillane::ParseMessage& message : editor_->errorList()->messages())
            texts.push_back(message.text);
        return texts;
    }
    // The file chooser of the command, answered with the path.
    void choose(const std::wstring& command, const std::wstring& path)
    {
        wxTEST_DIALOG(pressChooser(fieldOf(*editor_, command)), ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                          // Files without a dot stay in sight under "All".
                          EXPECT_EQ(dialog.GetWildcard(), "Resources files (*.res)|*.res|All (*.*)|*");
                          choosePath(dialog, path);
                          return wxID_OK;
                      }));
    }
    std::wstring sampleText() const { return boxText(*editor_, quillane::sampleBox); }

    EditorSettings settings;
    std::unique_ptr<quillane::CodeEditor> editor_;
};

} // namespace qztest
