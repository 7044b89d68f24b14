// The syntax texts of the music commands, as the script check reports them
// after "Syntax is: " and the script editor shows them, and the one setting
// word of the music kind that the recognizer shares with them.
#pragma once

#include <string>

namespace quillane {

std::wstring setUserMusicElementLimitKeyword();  // "SetUserMusicElementLimit"

// The element box that ends every element's syntax.
std::wstring musicElementBoxSyntax();  // "x y weight height"

std::wstring addStaffSyntax();
std::wstring addDecorationSyntax();
std::wstring addBarSyntax();
std::wstring addClefSyntax();
std::wstring addAccidentalSyntax();
std::wstring addTimeSignatureSyntax();
std::wstring addHeadSyntax();
std::wstring addStemSyntax();
std::wstring addBeamSyntax();
std::wstring addDotsSyntax();
std::wstring addTieOrSlurSyntax();
std::wstring addLedgerLineSyntax();
std::wstring addRestSyntax();
std::wstring addArpeggiateSyntax();
std::wstring addTupletBracketSyntax();

} // namespace quillane
