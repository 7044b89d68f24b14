// The music elements a script gives with their place on the page: one record,
// one command word and one reader per element, and the word lists of their
// word-valued arguments. The recognizer, the script checks, the script editor,
// the result and the layout drawing all take their words and values from
// here, so that a line means the same wherever it is read.
#pragma once

#include "document/float_geometry.h"

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>

namespace quillane {

// Each enumeration's value is the index of its word in its word list.
enum class MusicDecorationSymbol : std::int32_t {};
enum class MusicPlacement : std::int32_t {};
enum class MusicBarStyle : std::int32_t {};
enum class MusicBarRepeatDirection : std::int32_t {};
enum class MusicClefSymbol : std::int32_t {};
enum class MusicAccidentalType : std::int32_t {};
enum class MusicTimeSignatureType : std::int32_t {};
enum class MusicHeadType : std::int32_t {};
enum class MusicStemType : std::int32_t {};
enum class MusicBeamSlope : std::int32_t {};
enum class MusicRestType : std::int32_t {};
enum class MusicArppegiateType : std::int32_t {};
enum class MusicTupletBracketType : std::int32_t {};

// The word lists, value 0 first; scripts depend on every letter, hyphen and
// case ("downbow" without a hyphen, "32th", upper-case clefs).
inline constexpr std::array<const char*, 16> musicDecorationSymbolWords{
    "normal-fermata", "angled-fermata", "square-fermata", "accent", "staccato", "tenuto",
    "staccatissimo", "strong-accent-up", "mordent", "trill-mark", "inverted-mordent", "inverted-turn",
    "turn", "up-bow", "stopped", "downbow"};
inline constexpr std::array<const char*, 2> musicPlacementWords{"above", "below"};
inline constexpr std::array<const char*, 5> musicBarStyleWords{"regular", "dotted", "light-light", "light-heavy",
                                                               "heavy-light"};
inline constexpr std::array<const char*, 3> musicBarRepeatDirectionWords{"none", "forward", "backward"};
inline constexpr std::array<const char*, 3> musicClefSymbolWords{"G", "F", "C"};
inline constexpr std::array<const char*, 5> musicAccidentalTypeWords{"natural", "sharp", "double-sharp", "flat",
                                                                     "flat-flat"};
inline constexpr std::array<const char*, 3> musicTimeSignatureTypeWords{"normal", "common", "alla-breve"};
inline constexpr std::array<const char*, 2> musicHeadTypeWords{"black", "white"};
inline constexpr std::array<const char*, 10> musicStemTypeWords{
    "up", "up-flag1", "up-flag2", "up-flag3", "up-flag4", "down", "down-flag1", "down-flag2", "down-flag3",
    "down-flag4"};
inline constexpr std::array<const char*, 3> musicBeamSlopeWords{"horizontal", "up", "down"};
inline constexpr std::array<const char*, 7> musicRestTypeWords{"whole", "half", "quarter", "eighth",
                                                               "16th", "32th", "64th"};
inline constexpr std::array<const char*, 4> musicArppegiateTypeWords{"arpeggiate-normal", "arpeggiate-up",
                                                                     "arpeggiate-down", "non-arpeggiate"};
inline constexpr std::array<const char*, 4> musicTupletBracketTypeWords{"start-above", "end-above", "start-below",
                                                                        "end-below"};

// The word list of each enumeration, for code written once for all of them.
constexpr std::span<const char* const> musicWords(MusicDecorationSymbol) { return musicDecorationSymbolWords; }
constexpr std::span<const char* const> musicWords(MusicPlacement) { return musicPlacementWords; }
constexpr std::span<const char* const> musicWords(MusicBarStyle) { return musicBarStyleWords; }
constexpr std::span<const char* const> musicWords(MusicBarRepeatDirection) { return musicBarRepeatDirectionWords; }
constexpr std::span<const char* const> musicWords(MusicClefSymbol) { return musicClefSymbolWords; }
constexpr std::span<const char* const> musicWords(MusicAccidentalType) { return musicAccidentalTypeWords; }
constexpr std::span<const char* const> musicWords(MusicTimeSignatureType) { return musicTimeSignatureTypeWords; }
constexpr std::span<const char* const> musicWords(MusicHeadType) { return musicHeadTypeWords; }
constexpr std::span<const char* const> musicWords(MusicStemType) { return musicStemTypeWords; }
constexpr std::span<const char* const> musicWords(MusicBeamSlope) { return musicBeamSlopeWords; }
constexpr std::span<const char* const> musicWords(MusicRestType) { return musicRestTypeWords; }
constexpr std::span<const char* const> musicWords(MusicArppegiateType) { return musicArppegiateTypeWords; }
constexpr std::span<const char* const> musicWords(MusicTupletBracketType) { return musicTupletBracketTypeWords; }

// The records, in the order in which the recognizer tests their commands.
// Every element record but Staff ends with the element's box on the page.
struct Staff {
    std::uint32_t count = 0;  // staff lines
    float top = 0.0f;         // y of the top line
    float gap = 0.0f;         // between neighbouring lines
};
struct Decoration {
    MusicDecorationSymbol symbol{};
    MusicPlacement placement{};
    FloatBox box;
};
struct Bar {
    MusicBarStyle style{};
    MusicBarRepeatDirection repeatDirection{};
    FloatBox box;
};
struct Clef {
    MusicClefSymbol symbol{};
    std::int32_t octave = 0;
    float yAnchor = 0.0f;
    FloatBox box;
};
struct Accidental {
    MusicAccidentalType type{};
    FloatBox box;
};
struct TimeSignature {
    MusicTimeSignatureType type{};
    FloatBox box;
};
struct Head {
    MusicHeadType type{};
    FloatBox box;
};
struct Stem {
    MusicStemType type{};
    FloatBox box;
};
struct Beam {
    MusicPlacement placement{};
    std::int32_t leftCount = 0;
    std::int32_t rightCount = 0;
    MusicBeamSlope slope{};
    float gap = 0.0f;
    FloatBox box;
};
struct Dots {
    std::int32_t count = 0;
    FloatBox box;
};
struct TieOrSlur {
    MusicPlacement placement{};
    FloatBox box;
};
struct LedgerLine {
    FloatBox box;
};
struct Rest {
    MusicRestType type{};
    FloatBox box;
};
struct Arpeggiate {
    MusicArppegiateType type{};
    FloatBox box;
};
struct TupletBracket {
    MusicTupletBracketType type{};
    FloatBox box;
};

// The command word of each record.
std::wstring addStaffKeyword();
std::wstring addDecorationKeyword();
std::wstring addBarKeyword();
std::wstring addClefKeyword();
std::wstring addAccidentalKeyword();
std::wstring addTimeSignatureKeyword();
std::wstring addHeadKeyword();
std::wstring addStemKeyword();
std::wstring addBeamKeyword();
std::wstring addDotsKeyword();
std::wstring addTieOrSlurKeyword();
std::wstring addLedgerLineKeyword();
std::wstring addRestKeyword();
std::wstring addArpeggiateKeyword();  // "AddArppegiate", as stored scripts spell it
std::wstring addTupletBracketKeyword();

// The value of a script token in a word list: a whole-token decimal integer
// from 0 to the list's size - 1, else the index of the word equal to it
// (exactly, case included); none otherwise.
std::optional<std::int32_t> musicWordValue(const std::wstring& token, std::span<const char* const> words);

// Readers over a stream positioned at a command's first argument: the
// record's fields in order, the box last; what follows stays in the stream.
// They answer false on any missing, malformed or unknown value and never
// throw; a false answer can leave the record partly written.
bool readElementBox(std::wistream& in, FloatBox& box);
// The box alone, which is all a ledger line has.
bool readLedgerLine(std::wistream& in, LedgerLine& ledgerLine);
bool readStaff(std::wistream& in, Staff& staff);
bool readDecoration(std::wistream& in, Decoration& decoration);
bool readBar(std::wistream& in, Bar& bar);
bool readClef(std::wistream& in, Clef& clef);
bool readAccidental(std::wistream& in, Accidental& accidental);
bool readTimeSignature(std::wistream& in, TimeSignature& timeSignature);
bool readHead(std::wistream& in, Head& head);
bool readStem(std::wistream& in, Stem& stem);
bool readBeam(std::wistream& in, Beam& beam);
bool readDots(std::wistream& in, Dots& dots);
bool readTieOrSlur(std::wistream& in, TieOrSlur& tieOrSlur);
bool readRest(std::wistream& in, Rest& rest);
bool readArpeggiate(std::wistream& in, Arpeggiate& arpeggiate);
bool readTupletBracket(std::wistream& in, TupletBracket& tupletBracket);

} // namespace quillane
