// The kind "Keyboard" as the program reaches it, under Xvfb: registered under
// its name, its capabilities, the keyboard's editor, parser and recognizer,
// the text kind's result tree and result viewer, and no preference page.
#include "kinds/keyboard/keyboard_code_editor.h"
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "kinds/keyboard/keyboard_extension.h"
#include "kinds/keyboard/keyboard_recognizer.h"
#include "kinds/text/text_result.h"
#include "kinds/text/text_tree.h"

#include "app/gui/dialog_expectations.h"
#include "settings/config_store.h"
#include "dialogs/result_viewer.h"
#include "recognition/extension_registry.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"
#include "toolkit_tests.h"

#include <wx/fileconf.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Gives each test a settings store in a temporary folder and a main window to serve as parent for
// the windows that the extension creates.
class KeyboardExtensionTest : public ::testing::Test {
protected:
    KeyboardExtensionTest()
    {
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        setSettingsStore(store_.get());
        frame_ = new wxFrame(nullptr, wxID_ANY, "main");
    }
    // Destroy() may put off the deletion of a top-level window, so the events are processed before
    // the store is withdrawn. The frame thus goes while the settings are still there.
    ~KeyboardExtensionTest() override
    {
        frame_->Destroy();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }

    qztest::TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
    // A plain pointer, since wxWidgets deletes the frame after Destroy().
    wxFrame* frame_ = nullptr;
};

// A result of another kind.
class OtherResult : public RecognitionResult {
public:
    // Carries no strokes and nothing from the text kind; what matters is that it isn't a
    // TextRecognitionResult.
    OtherResult() : RecognitionResult({}, L"other", L"label") {}
    bool containsPoint(const Point&) const override { return false; }
    bool isEmpty() const override { return true; }
};

} // namespace

TEST_F(KeyboardExtensionTest, IsRegisteredAsKeyboardWithItsCapabilities)
{
    registerKeyboardExtension();
    // Compares addresses: the registry must hand out the very object that keyboardExtension()
    // returns.
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Keyboard"), &keyboardExtension());
    const QuillaneExtension& kind = keyboardExtension();
    // Both lists pair up by position, so the fifth value, true, belongs to
    // showsNormalizedScores(). A new capability has to go to the same place in both.
    EXPECT_EQ((std::vector<bool>{kind.unnamedFlag6(), kind.supportsBoxedFields(), kind.unnamedFlag8(),
                                 kind.unnamedFlag9(), kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                 kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(), kind.supportsGuideBoxes(),
                                 kind.supportsGuideLines()}),
              (std::vector<bool>{true, false, true, false, true, true, false, false, false, false}));
}

TEST_F(KeyboardExtensionTest, HandsOutTheKeyboardsPiecesAndTheTextKindsTree)
{
    const QuillaneExtension& kind = keyboardExtension();
    EXPECT_NE(dynamic_cast<KeyboardRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    EXPECT_NE(dynamic_cast<KeyboardRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    // Owned by the test and destroyed at the end of its body, before the fixture destroys the
    // parent frame.
    const std::unique_ptr<CodeEditor> editor(kind.createCodeEditor(frame_, Script(), Script(), Script(), L"/app"));
    EXPECT_NE(dynamic_cast<KeyboardCodeEditor*>(editor.get()), nullptr);
    // Not deleted here: the tree is a child window of the frame and goes with it.
    RecognitionTree* tree = kind.createRecognitionTree(frame_, 161);
    EXPECT_NE(dynamic_cast<TextRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(dynamic_cast<wxWindow*>(tree)->GetParent(), frame_);
}

TEST_F(KeyboardExtensionTest, ShowsTextResultsInTheTextViewerAndNothingElse)
{
    const QuillaneExtension& kind = keyboardExtension();
    OtherResult other;
    kind.showResult(frame_, other);  // a dialog would fail the test

    // Built with an empty engine handle and a null pointer, so no engine is needed; the title then
    // shows a score of zero.
    TextRecognitionResult typed({}, EngineHandle(), L"typing", nullptr, true);
    std::wstring title;
    // The hook takes the place of the modal loop, so nobody has to close the viewer: the lambda
    // gets the dialog, and its wxID_OK becomes the dialog's answer. The title is copied out there
    // for the comparison after the call.
    wxTEST_DIALOG(kind.showResult(frame_, typed), qztest::ExpectDialog<ResultViewer>([&title](ResultViewer& viewer) {
                      title = viewer.GetTitle().ToStdWstring();
                      return wxID_OK;
                  }));
    EXPECT_EQ(title, L"typing (normalizedRecognitionScore=0.000000)");
}
