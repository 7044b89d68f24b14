// The main window's Script command opening the active kind's editor and
// applying what the user keeps.
#include "app/gui/frame_script_editor.h"

#include "app/core/app_test_support.h"
#include "dialogs/common/command_ids.h"
#include "app/gui/quillane_frame.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "dialogs/script_editor/code_editor.h"
#include "gui_test_support.h"
#include "recognition/extension_registry.h"
#include "recognition/test_kind/test_kind.h"
#include "temp_folder.h"
#include "test_code_editor.h"

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using KindEditor = qztest::TestCodeEditor;

// Makes the editor of the active kind a KindEditor. EditAndLeave expects a dialog of exactly that
// type, so any other editor would not match it.
class EditingExtension : public qztest::TestExtension {
public:
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sample, const Script& general,
                                 const Script& session, const std::wstring& directory) const override
    {
        return new KindEditor(parent, sample, general, session, directory);
    }
};

// Stands for the user: edits the boxes, then leaves with the given button.
class EditAndLeave : public wxExpectModalBase<KindEditor> {
public:
    EditAndLeave(int button, std::wstring sample, std::wstring general)
        : button_(button), sample_(std::move(sample)), general_(std::move(general))
    {
    }

protected:
    int OnInvoked(KindEditor* editor) const override
    {
        // Read here because the editor can be reached only while it is open.
        seenResourceDirectory = editor->getCommandDirectory(L"AddResource");
        editor->scriptBox(sampleBox)->ChangeValue(sample_);
        editor->scriptBox(generalBox)->ChangeValue(general_);
        return button_;
    }

private:
    int button_;
    std::wstring sample_;
    std::wstring general_;

public:
    // Static so that the const OnInvoked can write it and the test can read it after the dialog
    // has closed.
    static inline std::wstring seenResourceDirectory;
};

class FrameScriptEditorTest : public ::testing::Test {
protected:
    FrameScriptEditorTest() : store_(folder_.path() / "settings.cfg")
    {
        // Both statics outlive the fixture. The registry is given the address of the extension,
        // and the registration runs once however many tests are built.
        static EditingExtension kind;
        static const bool registered = [] {
            ExtensionRegistry::instance().registerExtension(L"Edit", &kind);
            return true;
        }();
        (void)registered;
        ExtensionRegistry::instance().setActive(L"Edit");
        frame_ = new QuillaneFrame(store_.store());
    }
    ~FrameScriptEditorTest() override
    {
        // Destroying a top-level window only schedules its deletion. The events are processed
        // here, while the store handed to the frame still exists, because members go after this
        // body.
        frame_->Destroy();
        qztest::processEvents();
    }

    // Declared before store_, whose file path is taken from it, so it is also destroyed after the
    // store.
    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    QuillaneFrame* frame_ = nullptr;
};

} // namespace

TEST_F(FrameScriptEditorTest, OkAppliesThePageGeneralAndSessionScripts)
{
    setLastOpenedResDir(store_.store(), L"/res/last");
    frame_->currentPage().script = Script::parse(L"AddActiveBox 0 0 1 1\n");
    // The general script has to arrive twice, in the frame and in the saved preferences. The
    // page's script changes in the frame's current page.
    wxTEST_DIALOG(editScripts(*frame_), EditAndLeave(wxID_OK, L"AddActiveBox 0 0 2 2\n", L"AddResDir g\n"));
    EXPECT_EQ(EditAndLeave::seenResourceDirectory, L"/res/last");
    EXPECT_EQ(frame_->currentPage().script.toText(), L"AddActiveBox 0 0 2 2\n");
    EXPECT_EQ(frame_->generalScript().toText(), L"AddResDir g\n");
    EXPECT_EQ(getRecognitionPreferences(), L"AddResDir g\n");
}

TEST_F(FrameScriptEditorTest, CancelChangesNothing)
{
    frame_->currentPage().script = Script::parse(L"AddActiveBox 0 0 1 1\n");
    setRecognitionPreferences(L"# kept\n");
    // The boxes are edited to x and y before the dialog ends with Cancel, so there really are
    // changes to drop.
    wxTEST_DIALOG(editScripts(*frame_), EditAndLeave(wxID_CANCEL, L"x\n", L"y\n"));
    EXPECT_EQ(frame_->currentPage().script.toText(), L"AddActiveBox 0 0 1 1\n");
    EXPECT_EQ(getRecognitionPreferences(), L"# kept\n");
}
