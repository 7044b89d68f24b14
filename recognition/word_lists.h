// The word lists and short texts that the kinds' script editors, field
// setters, result trees and preference pages share, each built once.
#pragma once

#include <string>
#include <vector>

namespace quillane {

using StringList = std::vector<std::wstring>;

// The first count strings, in order; each byte becomes the character of the
// same value (ISO 8859-1). A count below 1 gives an empty list.
StringList makeStringListFromArgs(int count, const char* const* strings);

// The same from the strings given; count may not exceed them.
template <class... Texts>
StringList makeStringList(int count, const Texts*... texts)
{
    const char* const strings[] = {texts..., nullptr};
    return makeStringListFromArgs(count < int(sizeof...(texts)) ? count : int(sizeof...(texts)), strings);
}

// The items with the separator between neighbours; empty for no items.
std::wstring joinStringList(const StringList& list, wchar_t separator);
std::wstring joinStringListWithBlanks(const StringList& list);

// "STRICT_ACCENTUATION", "LAX_ACCENTUATION".
const StringList& accentuationSchemeNames();
// "LEGACY_CASE", "STRICT_CASE", "LAX_CASE".
const StringList& casingSchemeNames();
// "CHAR", "GROUP", "MULTI_LINE_TEXT", "SINGLE_LINE_TEXT", "WORD".
const StringList& inputUnitTypeNames();
// The command tabs of the keyboard and text script editors.
const StringList& keyboardEditorTabNames();
const StringList& textEditorTabNames();
// The thirteen text tag types, in the engine's order (textTagTypeName).
const StringList& textTagKindNames();
// The packages of the math kind's LaTeX preamble.
const StringList& latexPackageNames();
// "STROKE_TYPE_LEVEL", "TEXTLINE_LEVEL", "RECOGNITION_LEVEL", "ALL_LEVEL".
const StringList& analyzerProcessingLevelNames();
const StringList& analyzerEditorTabNames();

// "Input range:", the start of the result tree items that list input ranges.
std::wstring inputRangePrefix();

} // namespace quillane
