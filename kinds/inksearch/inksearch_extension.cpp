/*
 * Connects the ink search kind to the rest of the program: each method makes one of the kind's
 * parts, namely editor, parser, tree or recognizer. registerInkSearchExtension has to be called
 * before the registry can offer the kind.
 */
#include "kinds/inksearch/inksearch_extension.h"

#include "kinds/inksearch/inksearch_code_editor.h"
#include "kinds/inksearch/inksearch_configuration_parser.h"
#include "kinds/inksearch/inksearch_recognizer.h"
#include "kinds/inksearch/inksearch_tree.h"

#include "dialogs/preferences/preferences_dialog.h"
#include "recognition/extension_registry.h"

namespace quillane {

void InkSearchExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    dialog.addSdkPage();
}

CodeEditor* InkSearchExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript,
                                                 const Script& generalScript, const Script& sessionScript,
                                                 const std::wstring& applicationDirectory) const
{
    // A bare pointer in the wxWidgets manner, where a parent window deletes its children; the
    // parser and the recognizer are owned by the caller instead.
    return new InkSearchCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> InkSearchExtension::createConfigurationParser() const
{
    return std::make_unique<InkSearchRecognitionConfigurationParser>();
}

RecognitionTree* InkSearchExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new InkSearchRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> InkSearchExtension::createRecognizer(RecognitionContext& context) const
{
    return std::make_unique<InkSearchRecognizer>(context);
}

void InkSearchExtension::showResult(wxWindow*, RecognitionResult&) const {}

InkSearchExtension& inkSearchExtension()
{
    // Built at the first call and kept until the program ends, so the pointer given to the
    // registry stays valid and must not be deleted.
    static InkSearchExtension extension;
    return extension;
}

void registerInkSearchExtension()
{
    ExtensionRegistry::instance().registerExtension(L"InkSearch", &inkSearchExtension());
}

} // namespace quillane
