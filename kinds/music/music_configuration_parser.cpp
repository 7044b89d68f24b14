/*
 * Builds the table of commands that a music script is checked against. The constructor ties each
 * command word to its syntax text, a reader that turns the arguments into a record, and a handler
 * that applies the record to a MusicRecognitionField. Settings, characters and staffs reach the
 * field, while element records are dropped once read. createField supplies the fields those
 * handlers work on.
 */
#include "kinds/music/music_configuration_parser.h"

#include "kinds/music/music_field.h"
#include "kinds/music/music_records.h"
#include "kinds/music/music_syntax.h"
#include "recognition/layout_values.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

template <class Record>
void MusicRecognitionConfigurationParser::addElementCommand(const std::wstring& command, const std::wstring& syntax,
                                                            bool (*reader)(std::wistream&, Record&))
{
    // The handler ignores both the field and the record, so nothing of an element line is stored.
    addLineParser<Record, MusicRecognitionField>(command, syntax, reader,
                                                 [](MusicRecognitionField&, const Record&) { return true; });
}

MusicRecognitionConfigurationParser::MusicRecognitionConfigurationParser()
{
    using Field = MusicRecognitionField;
    addActiveBoxCommand();
    // The cast pins the signature of readCharacterCandidates to the one that fills an
    // InputCharacterObject.
    addLineParser<InputCharacterObject, Field>(
        addCharacterKeyword(), addCharacterSyntax(),
        static_cast<bool (*)(std::wistream&, InputCharacterObject&)>(readCharacterCandidates), &Field::setCharacter);
    addResDirCommand();
    addResourceCommand();
    // Unlike the element lines below, a staff that reads well can still be refused, since
    // addStaffToActiveBox needs an earlier active box.
    addLineParser<Staff, Field>(addStaffKeyword(), addStaffSyntax(), readStaff, &Field::addStaffToActiveBox);
    addLineParser<std::int32_t, Field>(setScratchOutDetectionSensitivityKeyword(), levelSyntax(), readInt,
                                       &Field::setScratchOutDetectionSensitivity);
    // Shares its syntax text with setUserMathNodeLimitSyntax, so a change to that text shows here
    // too.
    addLineParser<std::int32_t, Field>(setUserMusicElementLimitKeyword(), setUserMathNodeLimitSyntax(), readInt,
                                       &Field::setUserMusicElementLimit);
    addStrokeCommand();
    // The record type is deduced from the reader's second parameter.
    addElementCommand(addDecorationKeyword(), addDecorationSyntax(), readDecoration);
    addElementCommand(addBarKeyword(), addBarSyntax(), readBar);
    addElementCommand(addClefKeyword(), addClefSyntax(), readClef);
    addElementCommand(addAccidentalKeyword(), addAccidentalSyntax(), readAccidental);
    addElementCommand(addTimeSignatureKeyword(), addTimeSignatureSyntax(), readTimeSignature);
    addElementCommand(addHeadKeyword(), addHeadSyntax(), readHead);
    addElementCommand(addStemKeyword(), addStemSyntax(), readStem);
    addElementCommand(addBeamKeyword(), addBeamSyntax(), readBeam);
    addElementCommand(addDotsKeyword(), addDotsSyntax(), readDots);
    addElementCommand(addTieOrSlurKeyword(), addTieOrSlurSyntax(), readTieOrSlur);
    addElementCommand(addLedgerLineKeyword(), addLedgerLineSyntax(), readLedgerLine);
    addElementCommand(addRestKeyword(), addRestSyntax(), readRest);
    addElementCommand(addArpeggiateKeyword(), addArpeggiateSyntax(), readArpeggiate);
    addElementCommand(addTupletBracketKeyword(), addTupletBracketSyntax(), readTupletBracket);
}

std::unique_ptr<IRecognitionField> MusicRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    return std::make_unique<MusicRecognitionField>(name);
}

} // namespace quillane
