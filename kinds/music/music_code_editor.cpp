/*
 * Builds the code editor for music scripts: one field for each command, placed on the main or the
 * advanced panel. Commands for music elements are described as lists of items, which
 * MusicElementField turns into a row of widgets; the remaining commands use the general field
 * classes. The constructor adds the fields in order, numbers them from 0 and fits the editor once
 * all are there.
 */
#include "kinds/music/music_code_editor.h"

#include "kinds/music/music_configuration_parser.h"
#include "kinds/music/music_records.h"
#include "kinds/music/music_syntax.h"
#include "recognition/script_vocabulary.h"
#include "recognition/word_lists.h"

namespace quillane {

namespace {

using Item = MusicElementItem;

// The words are held as a span and not copied, so the array behind them has to outlive the item.
// The text is the tool tip here and for a spin, but the visible text for a label.
Item choice(std::span<const char* const> words, const wchar_t* toolTip)
{
    return {Item::Choice, words, 0, toolTip};
}
Item spin(int maximum, const wchar_t* toolTip)
{
    return {Item::Spin, {}, maximum, toolTip};
}
Item label(std::wstring text)
{
    return {Item::Label, {}, 0, std::move(text)};
}

// The element widgets' rows end in the box, which the user types over.
Item boxLabel()
{
    return label(boxSyntax());
}

} // namespace

// Adds the widgets in the order of the items, which has to follow the order of the arguments in
// the command's syntax.
MusicElementField::MusicElementField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                     const std::wstring& syntax, const std::vector<MusicElementItem>& items)
    : AdvancedCodeField(editor, panel, id, command, syntax)
{
    for (const MusicElementItem& item : items) {
        switch (item.kind) {
        case MusicElementItem::Choice:
            // The word list is passed as a count and a pointer to its first word, both taken from
            // the same span.
            addChoice(makeStringListFromArgs(static_cast<int>(item.words.size()), item.words.data()), item.text);
            break;
        case MusicElementItem::Spin: addSpin(item.maximum, item.text); break;
        case MusicElementItem::Label: addLabel(item.text); break;
        }
    }
}

MusicCodeEditor::MusicCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& directory)
    : CodeEditor(parent, sampleScript, generalScript, sessionScript, directory)
{
    // front() needs at least one panel of each sort, so the base constructor has to have made them
    // before this body runs.
    wxPanel* main = mainCommandPanels().front();
    wxPanel* advanced = advancedCommandPanels().front();
    const std::vector<std::wstring>& directories = resourceDirectories();
    // Each field takes the next number, so inserting a field shifts the ids of all that follow it.
    int id = 0;
    // Generic, since the fields are unique pointers to different classes; each is moved in, which
    // hands over its ownership.
    const auto add = [&](auto field) { addCodeField(std::move(field)); };
    const auto element = [&](const std::wstring& command, const std::wstring& syntax, std::vector<Item> items) {
        add(std::make_unique<MusicElementField>(*this, advanced, id++, command, syntax, items));
    };

    add(std::make_unique<ChoiceListField>(*this, main, id++, addActiveBoxKeyword(), boxSyntax(),
                                          makeStringList(1, "-500 -500 10000 10000")));
    add(std::make_unique<FileChooserField>(*this, main, id++, addResourceKeyword(), nameSyntax(),
                                           L"Resources files (*.res)|*.res|All (*.*)|*.*", directories));
    // front() on an empty list is undefined, hence the test; without resource directories the
    // field gets an empty string.
    add(std::make_unique<DirChooserField>(*this, main, id++, addResDirKeyword(), dirSyntax(),
                                          directories.empty() ? std::wstring() : directories.front()));
    add(std::make_unique<CodeField>(*this, main, id++, startFieldKeyword(), startFieldSyntax(), true));
    add(std::make_unique<CodeField>(*this, advanced, id++, addCharacterKeyword(), addCharacterSyntax(), true));
    add(std::make_unique<CodeField>(*this, advanced, id++, addStaffKeyword(), addStaffSyntax(), true));
    element(addAccidentalKeyword(), addAccidentalSyntax(),
            {choice(musicAccidentalTypeWords, L"AccidentalType"), boxLabel()});
    element(addArpeggiateKeyword(), addArpeggiateSyntax(),
            {choice(musicArppegiateTypeWords, L"ArpeggiateType"), boxLabel()});
    element(addTupletBracketKeyword(), addTupletBracketSyntax(),
            {choice(musicTupletBracketTypeWords, L"TupletBracketType"), boxLabel()});
    element(addDecorationKeyword(), addDecorationSyntax(),
            {choice(musicDecorationSymbolWords, L"DecorationSymbol"), choice(musicPlacementWords, L"Placement"),
             boxLabel()});
    element(addBarKeyword(), addBarSyntax(),
            {choice(musicBarStyleWords, L"BarStyle"), choice(musicBarRepeatDirectionWords, L"BarRepeatDirection"),
             boxLabel()});
    // The row reads placement, left count, right count and slope from widgets, the two counts
    // going up to 3. The gap has no widget and shares the closing label with the box, so both are
    // typed over.
    element(addBeamKeyword(), addBeamSyntax(),
            {choice(musicPlacementWords, L"placement"), spin(3, L"leftCount"), spin(3, L"rightCount"),
             choice(musicBeamSlopeWords, L"slope"), label(L"gap " + boxSyntax())});
    // As with the gap of a beam, octave and yAnchor are part of the label and are typed by the
    // user.
    element(addClefKeyword(), addClefSyntax(),
            {choice(musicClefSymbolWords, L"ClefSymbol"), label(L"octave yAnchor " + boxSyntax())});
    element(addDotsKeyword(), addDotsSyntax(), {spin(2, L"count"), boxLabel()});
    element(addHeadKeyword(), addHeadSyntax(), {choice(musicHeadTypeWords, L"HeadType"), boxLabel()});
    add(std::make_unique<CodeField>(*this, advanced, id++, addLedgerLineKeyword(), addLedgerLineSyntax(), true));
    element(addRestKeyword(), addRestSyntax(), {choice(musicRestTypeWords, L"RestType"), boxLabel()});
    element(addStemKeyword(), addStemSyntax(), {choice(musicStemTypeWords, L"StemType"), boxLabel()});
    element(addTieOrSlurKeyword(), addTieOrSlurSyntax(), {choice(musicPlacementWords, L"placement"), boxLabel()});
    element(addTimeSignatureKeyword(), addTimeSignatureSyntax(),
            {choice(musicTimeSignatureTypeWords, L"TimeSignatureType"), boxLabel()});
    // The limits 0 and 100 repeat the range that the syntax text states, so the two have to be
    // changed together.
    add(std::make_unique<SpinCodeField>(*this, advanced, id++, setScratchOutDetectionSensitivityKeyword(),
                                        L"x where x between 0 and 100", 0, 100, 50));
    add(std::make_unique<SpinCodeField>(*this, advanced, id++, setUserMusicElementLimitKeyword(),
                                        setUserMathNodeLimitSyntax(), 0, 65535, 1024));
    // Comes last because it has to see every field added above; a field added after it would not
    // be taken into account.
    fitToCommands();
}

// Supplies the music parser where the base class asks for a configuration parser. Each call makes
// a new one, owned by the caller.
std::unique_ptr<RecognitionConfigurationParser> MusicCodeEditor::createConfigurationParser() const
{
    return std::make_unique<MusicRecognitionConfigurationParser>();
}

} // namespace quillane
