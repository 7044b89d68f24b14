/*
 * Gives the argument texts of the music commands; all but the staff's end with the shared text of
 * musicElementBoxSyntax. The arguments stand in the order in which the readers in
 * music_records.cpp extract them, so a change to a reader's order needs the same change here.
 */
#include "kinds/music/music_syntax.h"

namespace quillane {

std::wstring setUserMusicElementLimitKeyword() { return L"SetUserMusicElementLimit"; }

std::wstring musicElementBoxSyntax() { return L"x y weight height"; }

// No box at the end: these three numbers are all that readStaff takes.
std::wstring addStaffSyntax() { return L"count top gap"; }
std::wstring addDecorationSyntax() { return L"MusicDecorationSymbol MusicPlacement " + musicElementBoxSyntax(); }
std::wstring addBarSyntax() { return L"MusicBarStyle MusicBarRepeatDirection " + musicElementBoxSyntax(); }
std::wstring addClefSyntax() { return L"MusicClefSymbol octave yAnchor " + musicElementBoxSyntax(); }
std::wstring addAccidentalSyntax() { return L"MusicAccidentalType " + musicElementBoxSyntax(); }
// No octave and anchor here, unlike a clef: its reader takes the type and the
// box only, so numbers written for them would become the box.
std::wstring addTimeSignatureSyntax() { return L"MusicTimeSignatureType " + musicElementBoxSyntax(); }
std::wstring addHeadSyntax() { return L"MusicHeadType " + musicElementBoxSyntax(); }
std::wstring addStemSyntax() { return L"MusicStemType " + musicElementBoxSyntax(); }
// The first and fourth arguments are words, from the placement and slope lists; the others are
// numbers.
std::wstring addBeamSyntax() { return L"placement leftCount rightCount slope gap " + musicElementBoxSyntax(); }
std::wstring addDotsSyntax() { return L"count " + musicElementBoxSyntax(); }
std::wstring addTieOrSlurSyntax() { return L"MusicPlacement " + musicElementBoxSyntax(); }
std::wstring addLedgerLineSyntax() { return musicElementBoxSyntax(); }
std::wstring addRestSyntax() { return L"MusicRestType " + musicElementBoxSyntax(); }
std::wstring addArpeggiateSyntax() { return L"MusicArppegiateType " + musicElementBoxSyntax(); }
std::wstring addTupletBracketSyntax() { return L"MusicTupletBracketType " + musicElementBoxSyntax(); }

} // namespace quillane
