/*
 * Ties the math kind to the rest of the program. The create methods build a new math object on
 * each call, and showResult opens a modal viewer for math results. registerMathExtension first
 * gives the LaTeX rendering its window feedback, then enters the one MathExtension in the
 * registry. The feedback and the extension are function-local statics, built on first use, so the
 * addresses handed out stay valid after registration returns.
 */
#include "kinds/math/math_extension.h"

#include "settings/settings.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "kinds/math/latex_rendering.h"
#include "kinds/math/math_code_editor.h"
#include "kinds/math/math_configuration_parser.h"
#include "kinds/math/math_preference_page.h"
#include "kinds/math/math_recognizer.h"
#include "kinds/math/math_result.h"
#include "kinds/math/math_result_viewer.h"
#include "kinds/math/math_tree.h"
#include "recognition/extension_registry.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace quillane {

namespace {

// The rendering's cursor and notices in the window; nothing without one.
class WindowRenderingFeedback : public LaTeXRenderingFeedback {
public:
    void beginBusy() override
    {
        // Busy cursor calls nest in wxWidgets, so each begin needs its end; both methods make the
        // same test to stay paired.
        if (shown())
            wxBeginBusyCursor();
    }
    void endBusy() override
    {
        if (shown())
            wxEndBusyCursor();
    }
    void showInstallHint(const std::wstring& text) override { show(text, wxICON_WARNING); }
    void showFailureNotice(const std::wstring& text) override { show(text, wxICON_ERROR); }

private:
    // wxTheApp is null before an application object exists, and a console application has one
    // without a GUI; in both cases the calls above do nothing.
    static bool shown() { return wxTheApp != nullptr && wxTheApp->IsGUI(); }
    static void show(const std::wstring& text, long icon)
    {
        if (shown())
            wxMessageBox(text, std::wstring(kLaTeXRenderingCaption), wxOK | icon, nullptr);
    }
};

} // namespace

void MathExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    dialog.addExtensionPage<DravelinMathPreferencePage>();
}

CodeEditor* MathExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                            const Script& sessionScript,
                                            const std::wstring& applicationDirectory) const
{
    return new MathCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> MathExtension::createConfigurationParser() const
{
    return std::make_unique<MathRecognitionConfigurationParser>();
}

RecognitionTree* MathExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new MathRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> MathExtension::createRecognizer(RecognitionContext& context) const
{
    return std::make_unique<MathRecognizer>(context);
}

void MathExtension::showResult(wxWindow* mainWindow, RecognitionResult& result) const
{
    const auto* math = dynamic_cast<const MathRecognitionResult*>(&result);
    if (math == nullptr)
        return;
    // The viewer can live on the stack because ShowModal returns only once the dialog is closed.
    MathResultViewer viewer(mainWindow, math->name(), math->label(), math->getMathML(), getTreeFontSize(),
                            getTreeFontName());
    viewer.ShowModal();
}

MathExtension& mathExtension()
{
    static MathExtension extension;
    return extension;
}

void registerMathExtension()
{
    // Only the address is passed on, so the object has to outlive this call.
    static WindowRenderingFeedback feedback;
    setLaTeXRenderingFeedback(&feedback);
    ExtensionRegistry::instance().registerExtension(L"Math", &mathExtension());
}

} // namespace quillane
