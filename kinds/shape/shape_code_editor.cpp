/*
 * Builds the shape kind's script editor by filling the base editor's first main and first advanced
 * command panel with command widgets. The widgets are made in a free function that takes the
 * editor and both panels, so another editor can reuse them. The constructor adds them before it
 * calls fitToCommands, which therefore runs with the fields in place.
 */
#include "kinds/shape/shape_code_editor.h"

#include "dialogs/script_editor/code_fields.h"
#include "kinds/shape/shape_extension.h"
#include "recognition/script_vocabulary.h"

#include <memory>

namespace quillane {

ShapeCodeEditor::ShapeCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory)
{
    // Both panel lists must hold at least one panel here, since front() on an empty container is
    // undefined.
    addShapeCodeFields(*this, mainCommandPanels().front(), advancedCommandPanels().front());
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> ShapeCodeEditor::createConfigurationParser() const
{
    return makeShapeConfigurationParser();
}

void addShapeCodeFields(CodeEditor& editor, wxPanel* mainPanel, wxPanel* advancedPanel)
{
    // Takes the ids below 3; the fields added here continue from there, so a new one needs an id
    // outside 0 to 9.
    addFieldSetupCodeFields(editor, mainPanel);
    editor.addCodeField(std::make_unique<CodeField>(editor, mainPanel, 3, startFieldKeyword(), startFieldSyntax(), true));
    // The weight and the shape name are typed after the word.
    editor.addCodeField(std::make_unique<CodeField>(editor, advancedPanel, 4, setModelDetectionSensitivityKeyword(),
                                                    setModelDetectionSensitivitySyntax(), true));
    // The levels the script check accepts, starting where a field starts.
    const auto level = [&](int id, const std::wstring& command, const std::wstring& syntax) {
        // The three numbers are the lowest level, the highest level and the starting level.
        editor.addCodeField(std::make_unique<SpinCodeField>(editor, advancedPanel, id, command, syntax, 0, 100, 50));
    };
    level(5, setBeautifierAlignmentStrengthKeyword(), strengthRangeSyntax());
    level(6, setBeautifierCongruenceStrengthKeyword(), strengthRangeSyntax());
    level(7, setBeautifierConnectionStrengthKeyword(), strengthRangeSyntax());
    level(8, setRejectDetectionSensitivityKeyword(), levelRangeSyntax());
    level(9, setScratchOutDetectionSensitivityKeyword(), levelRangeSyntax());
}

} // namespace quillane
