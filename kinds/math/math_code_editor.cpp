/*
 * Fills the common script editor with one widget for each math command offered here, then lets the
 * editor fit itself to them. The widgets take their keywords from the shared script vocabulary, as
 * does the configuration parser created here, so a command's spelling stays the same in both.
 */
#include "kinds/math/math_code_editor.h"

#include "dialogs/script_editor/code_fields.h"
#include "kinds/math/math_configuration_parser.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

MathCodeEditor::MathCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                               const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory)
{
    // Both panel lists come from the base class and must already hold a panel here, since front()
    // on an empty vector is undefined.
    wxPanel* main = mainCommandPanels().front();
    wxPanel* advanced = advancedCommandPanels().front();
    const std::vector<std::wstring>& directories = resourceDirectories();
    addCodeField(std::make_unique<ChoiceListField>(*this, main, 0, addActiveBoxKeyword(), boxSyntax(),
                                                   std::vector<std::wstring>{L"-500 -500 10000 10000"}));
    addCodeField(std::make_unique<FileChooserField>(*this, main, 1, addResourceKeyword(), nameSyntax(),
                                                    L"Resources files (*.res)|*.res|All (*.*)|*.*", directories));
    // With no resource directory the chooser gets an empty string, because front() may not be
    // called on an empty list; otherwise it gets the first directory.
    addCodeField(std::make_unique<DirChooserField>(*this, main, 2, addResDirKeyword(), dirSyntax(),
                                                   directories.empty() ? std::wstring() : directories.front()));
    addCodeField(std::make_unique<CodeField>(*this, main, 3, startFieldKeyword(), startFieldSyntax(), true));
    // The numbering runs on across the panels: 0 to 3 on the main one, 4 to 6 on the advanced one.
    addCodeField(std::make_unique<CodeField>(*this, advanced, 4, addCharacterKeyword(), addCharacterSyntax(), true));
    addCodeField(std::make_unique<SpinCodeField>(*this, advanced, 5, setScratchOutDetectionSensitivityKeyword(),
                                                 L"x where x between 0 and 100", 0, 100, 50));
    addCodeField(std::make_unique<SpinCodeField>(*this, advanced, 6, setUserMathNodeLimitKeyword(),
                                                 setUserMathNodeLimitSyntax(), 0, 65535, 1024));
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> MathCodeEditor::createConfigurationParser() const
{
    return std::make_unique<MathRecognitionConfigurationParser>();
}

} // namespace quillane
