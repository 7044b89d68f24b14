/*
 * Answers the program's requests for the analyzer kind with newly made objects and shows a
 * finished result as a picture in a modal viewer. The picture is rendered first, then looked for
 * on disk, since the viewer opens only on an existing PNG. One shared extension object serves the
 * registry, which is given its address.
 */
#include "kinds/analyzer/analyzer_extension.h"

#include "dialogs/preferences/preferences_dialog.h"
#include "kinds/analyzer/analyzer_code_editor.h"
#include "kinds/analyzer/analyzer_field.h"
#include "kinds/analyzer/analyzer_image.h"
#include "kinds/analyzer/analyzer_preference_page.h"
#include "kinds/analyzer/analyzer_recognizer.h"
#include "kinds/analyzer/analyzer_result.h"
#include "kinds/analyzer/analyzer_tree.h"
#include "kinds/analyzer/analyzer_viewer.h"
#include "recognition/extension_registry.h"

#include <wx/msgdlg.h>

#include <system_error>

namespace quillane {

void AnalyzerExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    dialog.addExtensionPage<DravelinAnalyzerPreferencePage>();
}

CodeEditor* AnalyzerExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript,
                                                const Script& generalScript, const Script& sessionScript,
                                                const std::wstring& applicationDirectory) const
{
    return new AnalyzerCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> AnalyzerExtension::createConfigurationParser() const
{
    return std::make_unique<AnalyzerRecognitionConfigurationParser>();
}

RecognitionTree* AnalyzerExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new AnalyzerRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> AnalyzerExtension::createRecognizer(RecognitionContext& context) const
{
    return std::make_unique<AnalyzerRecognizer>(context);
}

void AnalyzerExtension::showResult(wxWindow* mainWindow, RecognitionResult& result) const
{
    // The pointer form of the cast yields null for a result of another kind, where the reference
    // form would throw.
    const auto* analyzer = dynamic_cast<const AnalyzerRecognitionResult*>(&result);
    if (analyzer == nullptr)
        return;
    const std::wstring name = analyzer->name();
    // A render that returns false ends the call with no message from here; the warning below is
    // for one that returned true yet left no PNG.
    if (!analyzer->renderImage())
        return;
    const std::filesystem::path svg = getAnalyzerSvgFileName();
    const std::filesystem::path png = getAnalyzerPngFileName();
    std::error_code error;
    // An empty path means there is no image folder. With the error code passed in, a missing or
    // unreadable file counts as absent instead of throwing.
    if (!png.empty() && std::filesystem::is_regular_file(png, error)) {
        AnalyzerResultViewer viewer(mainWindow, name, svg, png);
        // Blocks until the viewer is closed, so the viewer can live on the stack.
        viewer.ShowModal();
        return;
    }
    wxMessageBox("SVG to PNG conversion failed", "No PNG to display", wxOK | wxICON_WARNING);
}

AnalyzerExtension& analyzerExtension()
{
    // Built on the first call and kept until the program ends, so the address handed to the
    // registry outlives every window.
    static AnalyzerExtension extension;
    return extension;
}

void registerAnalyzerExtension()
{
    ExtensionRegistry::instance().registerExtension(L"Analyzer", &analyzerExtension());
}

} // namespace quillane
