/*
 * Connects the shape kind to the program by building its editor, parser, tree and recognizer on
 * request and entering one shared extension object in the registry. The extension keeps no state
 * of its own, so each create call yields an independent object.
 */
#include "kinds/shape/shape_extension.h"

#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "kinds/shape/shape_code_editor.h"
#include "kinds/shape/shape_field.h"
#include "kinds/shape/shape_recognizer.h"
#include "kinds/shape/shape_tree.h"
#include "recognition/extension_registry.h"

namespace quillane {

void ShapeExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    // The engine page is the kind's only page.
    dialog.addExtensionPage<DravelinSDKPreferencePage>();
}

CodeEditor* ShapeExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript,
                                             const Script& generalScript, const Script& sessionScript,
                                             const std::wstring& applicationDirectory) const
{
    return new ShapeCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

// A free function, so that a parser can be had without going through the extension object;
// createConfigurationParser uses it too.
std::unique_ptr<RecognitionConfigurationParser> makeShapeConfigurationParser()
{
    return std::make_unique<ShapeRecognitionConfigurationParser>();
}

std::unique_ptr<RecognitionConfigurationParser> ShapeExtension::createConfigurationParser() const
{
    return makeShapeConfigurationParser();
}

RecognitionTree* ShapeExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new ShapeRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> ShapeExtension::createRecognizer(RecognitionContext& context) const
{
    return makeShapeRecognizer(context);
}

void ShapeExtension::showResult(wxWindow*, RecognitionResult&) const {}

ShapeExtension& shapeExtension()
{
    // Built on the first call and kept until the program ends, so the address given to the
    // registry stays valid however early registration runs.
    static ShapeExtension extension;
    return extension;
}

void registerShapeExtension()
{
    ExtensionRegistry::instance().registerExtension(L"Shape", &shapeExtension());
}

} // namespace quillane
