/*
 * Registers all that the music kind brings to the engine: its types, two properties, the parser
 * for its scripted answers, and the tables behind its interfaces. Types name their interfaces by
 * id only, and the functions for those ids come from the register calls at the end. An interface
 * listed here therefore needs its table added there as well.
 */
#include "engine/core/registry.h"
#include "engine/kinds/music/music_answer.h"
#include "engine/kinds/music/music_document.h"
#include "engine/kinds/music/music_tables.h"
#include "engine/kinds/music/music_view.h"

namespace qzengine {

void registerKind_music(Registry& registry)
{
    using namespace music;
    registry.addType({.id = QZ_T_MUSIC_DOCUMENT, .interfaces = {QZ_IF_MUSIC_DOCUMENT}, .create = MusicDocument::create});
    registry.addType({.id = QZ_T_MUSIC_RECOGNIZER,
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_MUSIC_RECOGNIZER, QZ_IF_RESULT_VIEW_2D,
                                     QZ_IF_POINT_MAPPING},
                      .create = MusicRecognizer::create});
    // The common parent of the score's elements and their parts. It is abstract and carries the
    // ink ranges interface, which is why the types below it list only what they add.
    registry.addType({.id = QZ_T_MUSIC_ELEMENT, .interfaces = {QZ_IF_MUSIC_INK_RANGES}, .abstract = true});
    // One row for each element type that has an interface of its own. These types are given no
    // create function, as their objects are made while a score is built.
    const std::pair<qzTypeId, qzInterfaceId> elements[] = {
        {QZ_T_MUSIC_BAR, QZ_IF_MUSIC_BAR},
        {QZ_T_MUSIC_CLEF, QZ_IF_MUSIC_CLEF},
        {QZ_T_MUSIC_KEY, QZ_IF_MUSIC_KEY},
        {QZ_T_MUSIC_TIME, QZ_IF_MUSIC_TIME},
        {QZ_T_MUSIC_NOTE, QZ_IF_MUSIC_NOTE},
        {QZ_T_MUSIC_REST, QZ_IF_MUSIC_REST},
        {QZ_T_MUSIC_CHORD, QZ_IF_MUSIC_CHORD},
        {QZ_T_MUSIC_DECORATION, QZ_IF_MUSIC_DECORATION},
        {QZ_T_MUSIC_ACCIDENTAL, QZ_IF_MUSIC_ACCIDENTAL},
        {QZ_T_MUSIC_HEAD, QZ_IF_MUSIC_HEAD},
        {QZ_T_MUSIC_STEM, QZ_IF_MUSIC_STEM},
        {QZ_T_MUSIC_DOTS, QZ_IF_MUSIC_DOTS},
        {QZ_T_MUSIC_BEAM, QZ_IF_MUSIC_BEAM},
        {QZ_T_MUSIC_TIE, QZ_IF_MUSIC_TIE},
        {QZ_T_MUSIC_SLUR, QZ_IF_MUSIC_SLUR},
        {QZ_T_MUSIC_ARPEGGIATE, QZ_IF_MUSIC_ARPEGGIATE},
        {QZ_T_MUSIC_TUPLET, QZ_IF_MUSIC_TUPLET},
        {QZ_T_MUSIC_TUPLET_BRACKET, QZ_IF_MUSIC_TUPLET_BRACKET},
        {QZ_T_MUSIC_TEXT, QZ_IF_MUSIC_TEXT},
    };
    for (const auto& [type, interface] : elements)
        registry.addType({.id = type, .parents = {QZ_T_MUSIC_ELEMENT}, .interfaces = {interface}});
    // A ledger line answers nothing beyond its ink.
    registry.addType({.id = QZ_T_MUSIC_LEDGER_LINE, .parents = {QZ_T_MUSIC_ELEMENT}});
    // Scores, parts and corrections stand outside the element type: their classes hold no ink
    // ranges of the common kind.
    registry.addType({.id = QZ_T_MUSIC_SCORE, .interfaces = {QZ_IF_MUSIC_SCORE}});
    registry.addType({.id = QZ_T_MUSIC_PART, .interfaces = {QZ_IF_MUSIC_PART}});
    registry.addType({.id = QZ_T_MUSIC_CORRECTION, .interfaces = {QZ_IF_MUSIC_CORRECTION}});

    // The value is a four-byte float that starts at 0.5.
    registry.addProperty({.id = QZ_PROPERTY_MUSIC_SCRATCH_OUT, .size = 4, .defaultValue = propertyBytes(0.5f)});
    registry.addTypeProperty({.id = QZ_PROPERTY_ID(QZ_T_MUSIC_ELEMENT, 0), .size = 4});
    registry.addAnswerKind("music", parseMusicAnswer);

    registerMusicInputTables(registry);
    registerMusicScoreTables(registry);
    registerMusicView(registry);
}

} // namespace qzengine
