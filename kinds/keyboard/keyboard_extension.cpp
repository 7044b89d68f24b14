/*
 * Gives the program one object through which it obtains every part of the keyboard kind. Each
 * method only forwards to a constructor or a function of the keyboard or text kind and keeps no
 * state, so one shared object can serve all callers.
 */
#include "kinds/keyboard/keyboard_extension.h"

#include "kinds/keyboard/keyboard_code_editor.h"
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "kinds/keyboard/keyboard_recognizer.h"
#include "kinds/text/text_extension.h"
#include "kinds/text/text_tree.h"
#include "recognition/extension_registry.h"

namespace quillane {

void KeyboardExtension::addPreferencePages(PreferencesDlg&) const {}

CodeEditor* KeyboardExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript,
                                                const Script& generalScript, const Script& sessionScript,
                                                const std::wstring& applicationDirectory) const
{
    return makeKeyboardCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> KeyboardExtension::createConfigurationParser() const
{
    return std::make_unique<KeyboardRecognitionConfigurationParser>();
}

RecognitionTree* KeyboardExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new TextRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> KeyboardExtension::createRecognizer(RecognitionContext& context) const
{
    return makeKeyboardRecognizer(context);
}

void KeyboardExtension::showResult(wxWindow* mainWindow, RecognitionResult& result) const
{
    showTextResult(mainWindow, result);
}

KeyboardExtension& keyboardExtension()
{
    // Made on the first call, so registration does not depend on the order in which other files
    // set up their statics.
    static KeyboardExtension extension;
    return extension;
}

void registerKeyboardExtension()
{
    // The registry receives a plain address, which stays valid after this call because the object
    // behind it is a static.
    ExtensionRegistry::instance().registerExtension(L"Keyboard", &keyboardExtension());
}

} // namespace quillane
