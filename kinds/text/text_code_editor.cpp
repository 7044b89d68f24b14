/*
 * Fills the text script editor's tabs with widgets that insert commands, and supplies the matching
 * configuration parser. The base constructor comes first, since the builders need its panels; then
 * the text widgets go to the first tab, the prediction widgets to the second, and the editor is
 * fitted to them. The builders take the editor and the panels as parameters and depend on no
 * TextCodeEditor member, so other editors can call them. Link ids are numbered by hand within each
 * builder.
 */
#include "kinds/text/text_code_editor.h"

#include "kinds/text/text_configuration_parser.h"
#include "recognition/script_vocabulary.h"
#include "recognition/word_lists.h"

#include <wx/panel.h>
#include <wx/stattext.h>

#include <memory>

namespace quillane {

namespace {

// Follows the ids 0 to 30 handed out in addTextCodeFields; a widget added there must not take 31
// as well.
constexpr int kDetectionSensitivityId = 31;

template <class Field, class... Args>
void add(CodeEditor& editor, Args&&... args)
{
    // Ownership passes to the editor, which each field also receives as its first constructor
    // argument.
    editor.addCodeField(std::make_unique<Field>(editor, std::forward<Args>(args)...));
}

// A command inserted as a line, its syntax shown beside the link.
void addLine(CodeEditor& editor, wxPanel* group, int id, const std::wstring& command, const std::wstring& syntax)
{
    add<CodeField>(editor, group, id, command, syntax, true);
}

} // namespace

SetDetectionSensitivityField::SetDetectionSensitivityField(CodeEditor& editor, wxPanel* group,
                                                           const std::wstring& command, const std::wstring& syntax,
                                                           const std::wstring& label)
    : ChoiceComboField(editor, group, kDetectionSensitivityId, command, syntax, textTagKindNames())
{
    // The label is a child window of the group, and wxWidgets deletes it with its parent, so the
    // plain new needs no delete.
    addControl(new wxStaticText(group, wxID_ANY, label), wxALL | wxALIGN_BOTTOM, 5);
}

void addTextCodeFields(CodeEditor& editor, wxPanel* main, wxPanel* advanced)
{
    // The shared setup widgets take the ids 0 to 2, which is why the numbering goes on at 3.
    addFieldSetupCodeFields(editor, main);
    addLine(editor, main, 3, setGuideBoxKeyword(), boxSyntax());
    addLine(editor, main, 4, setGuideLinesKeyword(), setGuideLinesSyntax());
    addLine(editor, main, 5, startFieldKeyword(), startFieldSyntax());
    add<ChoiceListField>(editor, main, 6, startInputUnitKeyword(), inputUnitTypesSyntax(), inputUnitTypeNames());

    addLine(editor, advanced, 7, addCharacterKeyword(), addCharacterSyntax());
    addLine(editor, advanced, 8, addSequenceKeyword(), addSequenceSyntax());
    addLine(editor, advanced, 9, addStringKeyword(), stringSyntax());
    addLine(editor, advanced, 10, addString2Keyword(), addString2Syntax());
    addLine(editor, advanced, 11, addStrokeKeyword(), addStrokeSyntax());
    addLine(editor, advanced, 12, addWordToLexiconKeyword(), addWordToLexiconSyntax());
    // The nine flags get the ids 13 to 21, and the next widget has 22 written out. A tenth flag
    // would also take 22, so the later ids would have to move up.
    int id = 13;
    for (const std::wstring& flag :
         {discardAccentuationVariationsKeyword(), discardCaseVariationsKeyword(), disableLineBreaksInLabelKeyword(),
          enablePartialResultKeyword(), enableLineBreaksInLabelKeyword(), enableOutOfLexiconKeyword(),
          enableRotatedTextKeyword(), enableTransliterationKeyword(), enableTaggerKeyword()})
        addLine(editor, advanced, id++, flag, noArgumentSyntax());
    addLine(editor, advanced, 22, setCoordinateResolutionKeyword(), setCoordinateResolutionSyntax());
    // The three numbers are the lowest value, the highest and the one offered at first: 0, 255 and
    // 50.
    add<SpinCodeField>(editor, advanced, 23, setGlyphDistortionKeyword(), distortionSyntax(), 0, 255, 50);
    add<ChoiceListField>(editor, advanced, 24, setOverrideAccentuationSchemeKeyword(), accentuationSchemesSyntax(),
                         accentuationSchemeNames());
    add<ChoiceListField>(editor, advanced, 25, setOverrideCasingSchemeKeyword(), casingSchemesSyntax(),
                         casingSchemeNames());
    // The engine takes no compromise of 0, whatever the syntax text says.
    add<SpinCodeField>(editor, advanced, 26, setSpeedQualityCompromiseKeyword(), speedQualityCompromiseSyntax(), 1,
                       255, 221);
    add<SpinCodeField>(editor, advanced, 27, setSpellingDistortionKeyword(), distortionSyntax(), 0, 255, 50);
    // The three candidate list sizes start at 1, unlike the completion and prediction sizes, which
    // may be 0.
    add<SpinCodeField>(editor, advanced, 28, setCharListSizeKeyword(), listSizeSyntax(), 1, 20, 2);
    add<SpinCodeField>(editor, advanced, 29, setWordListSizeKeyword(), listSizeSyntax(), 1, 20, 2);
    add<SpinCodeField>(editor, advanced, 30, setTextListSizeKeyword(), listSizeSyntax(), 1, 20, 2);
    // No id is passed here, because the field's constructor puts in its own constant.
    add<SetDetectionSensitivityField>(editor, advanced, setDetectionSensitivityKeyword(),
                                      setDetectionSensitivitySyntax(), std::wstring(L"weight"));
}

void addPredictionCodeFields(CodeEditor& editor, wxPanel* group)
{
    // The ids start at 0 again, so an id alone does not identify a widget in an editor that uses
    // both builders.
    addLine(editor, group, 0, enablePredictorKeyword(), noArgumentSyntax());
    add<SpinCodeField>(editor, group, 1, setWordCompletionListSizeKeyword(), listSizeSyntax(), 0, 20, 2);
    add<SpinCodeField>(editor, group, 2, setWordPredictionListSizeKeyword(), listSizeSyntax(), 0, 20, 2);
}

TextCodeEditor::TextCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                               const Script& sessionScript, const std::wstring& applicationDirectory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory, &textEditorTabNames())
{
    // The panel index is the tab's position: 0 is "Text" and 1 is "Prediction". A change in the
    // order of the tab names must be followed here.
    addTextCodeFields(*this, mainCommandPanels().at(0), advancedCommandPanels().at(0));
    addPredictionCodeFields(*this, advancedCommandPanels().at(1));
    // Comes after both builders, so that all widgets are there to be measured.
    fitToCommands();
}

std::unique_ptr<RecognitionConfigurationParser> TextCodeEditor::createConfigurationParser() const
{
    // Each call makes a new parser, which belongs to the caller.
    return std::make_unique<TextRecognitionConfigurationParser>();
}

} // namespace quillane
