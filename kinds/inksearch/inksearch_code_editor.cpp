/*
 * Fills the ink search script editor with its command widgets and supplies the parser for its
 * check. The base class comes first and provides the panels; the constructor then puts the query
 * and sensitivity commands on the first main panel and the tuning commands on the first advanced
 * one, handing each field over to the base. The keywords of the queries and settings come from the
 * same functions that the configuration parser calls, so both name a command alike.
 */
#include "kinds/inksearch/inksearch_code_editor.h"

#include "dialogs/script_editor/code_fields.h"
#include "kinds/inksearch/inksearch_configuration_parser.h"
#include "recognition/script_vocabulary.h"

#include <memory>

namespace quillane {

InkSearchCodeEditor::InkSearchCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                         const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory)
{
    wxPanel* main = mainCommandPanels().front();
    wxPanel* advanced = advancedCommandPanels().front();
    const auto add = [this](std::unique_ptr<CodeField> field) { addCodeField(std::move(field)); };
    // The check boxes and spinners start at the field's defaults.
    addFieldSetupCodeFields(*this, main);
    add(std::make_unique<BooleanCodeField>(*this, main, 3, accentuationSensitivityKeyword(), trueFalseSyntax(), true));
    add(std::make_unique<CodeField>(*this, main, 4, booleanQueryKeyword(), querySyntax(), true));
    add(std::make_unique<BooleanCodeField>(*this, main, 5, caseSensitivityKeyword(), trueFalseSyntax(), true));
    add(std::make_unique<BooleanCodeField>(*this, main, 6, interpretWildcardsKeyword(), trueFalseSyntax(), false));
    add(std::make_unique<CodeField>(*this, main, 7, startFieldKeyword(), startFieldSyntax(), true));
    add(std::make_unique<CodeField>(*this, main, 8, stringQueryKeyword(), stringSyntax(), true));
    // setVocabularyQuery looks the name up in the resource directories, so the chooser is given
    // them too.
    add(std::make_unique<FileChooserField>(*this, main, 9, vocabularyQueryKeyword(), vocabularySyntax(),
                                           resourceFileFilter(), resourceDirectories()));
    // The bounds 0 to 100 are those that setFindScoreThreshold accepts, and 0 to 255 below are
    // those of setIndexAccuracyCompromise; change them together.
    add(std::make_unique<SpinCodeField>(*this, advanced, 10, setFindScoreThresholdKeyword(),
                                        findScoreThresholdSyntax(), 0, 100, 30));
    add(std::make_unique<SpinCodeField>(*this, advanced, 11, setIndexAccuracyCompromiseKeyword(),
                                        speedQualityCompromiseSyntax(), 0, 255, 128));
    add(std::make_unique<BooleanCodeField>(*this, advanced, 12, slimIndexingKeyword(), trueFalseSyntax(), false));
    // Comes last, when all the fields have been added.
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> InkSearchCodeEditor::createConfigurationParser() const
{
    return std::make_unique<InkSearchRecognitionConfigurationParser>();
}

} // namespace quillane
