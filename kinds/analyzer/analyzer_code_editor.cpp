#include "kinds/analyzer/analyzer_code_editor.h"

#include "dialogs/script_editor/code_fields.h"
#include "kinds/analyzer/analyzer_field.h"
#include "kinds/shape/shape_code_editor.h"
#include "kinds/text/text_code_editor.h"
#include "recognition/script_vocabulary.h"
#include "recognition/word_lists.h"

#include <algorithm>
#include <memory>

namespace quillane {

namespace {

// Hides the widgets from the first one on whose command is in the list.
void hideCommands(CodeEditor& editor, std::size_t first, const std::vector<std::wstring>& commands)
{
    const auto& fields = editor.codeFields();
    for (std::size_t i = first; i < fields.size(); ++i)
        if (std::find(commands.begin(), commands.end(), fields[i]->getCommand()) != commands.end())
            fields[i]->hide();
}

} // namespace

const std::vector<std::wstring>& analyzerEditorTabs()
{
    static const std::vector<std::wstring> tabs{L"Analyzer", L"Text", L"Shape"};
    return tabs;
}

AnalyzerCodeEditor::AnalyzerCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                       const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory, &analyzerEditorTabs())
{
    addAnalyzerCodeFields(*this, mainCommandPanels()[0], advancedCommandPanels()[0]);
    const std::size_t textFirst = codeFields().size();
    addTextCodeFields(*this, mainCommandPanels()[1], advancedCommandPanels()[1]);
    const std::size_t shapeFirst = codeFields().size();
    addShapeCodeFields(*this, mainCommandPanels()[2], advancedCommandPanels()[2]);
    // The analyzer takes its box, strokes and field start on its own tab; the
    // text options it does not pass on are left out.
    hideCommands(*this, textFirst,
                 {addActiveBoxKeyword(), addCharacterKeyword(), addStringKeyword(), addString2Keyword(),
                  addStrokeKeyword(), enableOutOfLexiconKeyword(), enableRotatedTextKeyword(),
                  enableTransliterationKeyword(), enableTaggerKeyword(), endInputUnitKeyword(),
                  setDetectionSensitivityKeyword(), setGuideBoxKeyword(), setGuideLinesKeyword(),
                  setGlyphDistortionKeyword(), setSpellingDistortionKeyword(), startFieldKeyword(),
                  startInputUnitKeyword()});
    // hideCommands walks to the end, so the shape pass must not reach back
    // into the text tab: it starts at the shape widgets.
    hideCommands(*this, shapeFirst, {addActiveBoxKeyword(), startFieldKeyword()});
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> AnalyzerCodeEditor::createConfigurationParser() const
{
    return std::make_unique<AnalyzerRecognitionConfigurationParser>();
}

void addAnalyzerCodeFields(CodeEditor& editor, wxPanel* mainPanel, wxPanel* advancedPanel)
{
    addFieldSetupCodeFields(editor, mainPanel);
    editor.addCodeField(std::make_unique<CodeField>(editor, mainPanel, 3, startFieldKeyword(), startFieldSyntax(), true));
    editor.addCodeField(std::make_unique<ChoiceComboField>(editor, advancedPanel, 4, setAnalyzerProcessingLevelKeyword(),
                                                           analyzerProcessingLevelSyntax(),
                                                           analyzerProcessingLevelNames()));
    editor.addCodeField(std::make_unique<CodeField>(editor, advancedPanel, 5, setCoordinateResolutionKeyword(),
                                                    setCoordinateResolutionSyntax(), true));
}

} // namespace quillane
