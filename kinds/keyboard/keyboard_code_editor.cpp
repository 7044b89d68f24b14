/*
 * Fills the three tabs by calling the add functions of the keyboard and text kinds in turn. The
 * widget count taken before each of the two text calls marks where the widgets of that call begin,
 * and the slices cut there become textFields_ and predictionFields_. Hiding works on the finished
 * text slice, and the fit to the commands comes after it.
 */
#include "kinds/keyboard/keyboard_code_editor.h"

#include "kinds/keyboard/keyboard_code_fields.h"
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "kinds/text/text_code_editor.h"

namespace quillane {

namespace {

const std::vector<std::wstring>& keyboardEditorTabNames()
{
    // The base constructor receives the address of this list, and being static the list outlives
    // every editor.
    static const std::vector<std::wstring> names{L"Keyboard", L"Text", L"Prediction"};
    return names;
}

// The text widgets that the "Keyboard" tab replaces or that a keyboard
// script does not use.
const std::vector<std::wstring>& hiddenTextCommands()
{
    static const std::vector<std::wstring> words{
        L"AddActiveBox",    L"AddCharacter",   L"AddResDir",        L"AddResource",
        L"AddString",       L"AddString2",     L"AddStroke",        L"EnableRotatedText",
        L"EnableTagger",    L"EndInputUnit",   L"SetDetectionSensitivity",
        L"SetGuideBox",     L"SetGuideLines",  L"SetGlyphDistortion", L"SetSpellingDistortion",
        L"StartField",      L"StartInputUnit"};
    return words;
}

// The editor's widgets from the index on.
std::vector<CodeField*> fieldsFrom(const CodeEditor& editor, std::size_t first)
{
    // An index equal to the widget count gives an empty list.
    std::vector<CodeField*> fields;
    for (std::size_t k = first; k < editor.codeFields().size(); ++k)
        fields.push_back(editor.codeFields()[k].get());
    return fields;
}

} // namespace

KeyboardCodeEditor::KeyboardCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                       const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory, &keyboardEditorTabNames())
{
    addKeyboardCodeFields(*this, mainCommandPanels().at(0), resourceDirectories());
    const std::size_t textFirst = codeFields().size();
    addTextCodeFields(*this, mainCommandPanels().at(1), advancedCommandPanels().at(1));
    // Must run before the prediction widgets are added, because the slice reaches to the end of
    // the list and would take them in as well.
    textFields_ = fieldsFrom(*this, textFirst);
    const std::size_t predictionFirst = codeFields().size();
    addPredictionCodeFields(*this, advancedCommandPanels().at(2));
    predictionFields_ = fieldsFrom(*this, predictionFirst);
    // Only the text slice is searched, so a widget of the "Keyboard" tab stays visible even when
    // its command word is in the list.
    hideCodeFields(textFields_, hiddenTextCommands());
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> KeyboardCodeEditor::createConfigurationParser() const
{
    return std::make_unique<KeyboardRecognitionConfigurationParser>();
}

KeyboardCodeEditor* makeKeyboardCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                           const Script& sessionScript, const std::wstring& applicationDirectory)
{
    return new KeyboardCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

} // namespace quillane
