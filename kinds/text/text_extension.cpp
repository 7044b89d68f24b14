/*
 * Supplies the program with the parts of the text kind through one shared extension object, whose
 * address goes to the registry. Editor, parser, tree and recognizer are built new on each request,
 * and none of them is kept here. Showing a result takes two steps: the result is first turned into
 * a title and a text, and a modal viewer opens only if that gave something.
 */
#include "kinds/text/text_extension.h"

#include "settings/settings.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/result_viewer.h"
#include "document/number_text.h"
#include "kinds/text/text_code_editor.h"
#include "kinds/text/text_configuration_parser.h"
#include "kinds/text/text_recognizer.h"
#include "kinds/text/text_result.h"
#include "kinds/text/text_tree.h"
#include "recognition/extension_registry.h"

namespace quillane {

void TextExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    // The engine page is the kind's only page.
    dialog.addExtensionPage<DravelinSDKPreferencePage>();
}

// A raw pointer, unlike the parser and the recognizer: in wxWidgets a child window is destroyed by
// its parent.
CodeEditor* TextExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                            const Script& sessionScript,
                                            const std::wstring& applicationDirectory) const
{
    return new TextCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> TextExtension::createConfigurationParser() const
{
    return std::make_unique<TextRecognitionConfigurationParser>();
}

RecognitionTree* TextExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new TextRecognitionTree(parent, id);
}

std::unique_ptr<TextRecognizer> makeTextRecognizer(RecognitionContext& context)
{
    return std::make_unique<TextRecognizer>(context);
}

std::unique_ptr<Recognizer> TextExtension::createRecognizer(RecognitionContext& context) const
{
    return makeTextRecognizer(context);
}

std::optional<TextResultView> textResultView(const RecognitionResult& result)
{
    // The pointer form of the cast gives null for a result of another kind, where the reference
    // form would throw.
    const auto* text = dynamic_cast<const TextRecognitionResult*>(&result);
    if (text == nullptr)
        return std::nullopt;
    return TextResultView{text->name() + L" (normalizedRecognitionScore=" + formatFixed(text->normalizedScore()) + L")",
                          text->label()};
}

void showTextResult(wxWindow* mainWindow, const RecognitionResult& result)
{
    const std::optional<TextResultView> view = textResultView(result);
    if (!view)
        return;
    ResultViewer viewer(mainWindow, view->title, view->text, getTreeFontSize(), recognitionTreeFontName());
    // ShowModal returns only once the dialog is closed, so the viewer can live on the stack.
    viewer.ShowModal();
}

void TextExtension::showResult(wxWindow* mainWindow, RecognitionResult& result) const
{
    showTextResult(mainWindow, result);
}

TextExtension& textExtension()
{
    // Built at the first call and alive until the program ends, so the address that registration
    // passes on stays valid.
    static TextExtension extension;
    return extension;
}

void registerTextExtension()
{
    ExtensionRegistry::instance().registerExtension(L"Text", &textExtension());
}

} // namespace quillane
