/*
 * Supplies fixed lists of names as wide strings and joins such lists into one text. Each list is a
 * function-local static, built on the first call through makeStringListFromArgs and returned by
 * reference, so callers may keep the reference while the program runs.
 */
#include "recognition/word_lists.h"

#include "recognition/engine_errors.h"

namespace quillane {

StringList makeStringListFromArgs(int count, const char* const* strings)
{
    StringList list;
    for (int k = 0; k < count; ++k) {
        std::wstring text;
        // The cast to unsigned char comes first because plain char may be signed: byte 0xE9 would
        // turn negative and widen to a wrong character instead of U+00E9. Each string must be
        // non-null and end in a zero byte.
        for (const char* c = strings[k]; *c != '\0'; ++c)
            text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        list.push_back(std::move(text));
    }
    return list;
}

std::wstring joinStringList(const StringList& list, wchar_t separator)
{
    std::wstring text;
    for (const std::wstring& item : list) {
        // Compares addresses, not contents, so an item equal to the first still gets its
        // separator: "a", "a" joined with a comma gives "a,a".
        if (&item != &list.front())
            text += separator;
        text += item;
    }
    return text;
}

std::wstring joinStringListWithBlanks(const StringList& list)
{
    return joinStringList(list, L' ');
}

const StringList& accentuationSchemeNames()
{
    // The number must grow with the names: makeStringList takes just that many, so a name added
    // without raising it is dropped silently. The same holds for the lists below.
    static const StringList list = makeStringList(2, "STRICT_ACCENTUATION", "LAX_ACCENTUATION");
    return list;
}

const StringList& casingSchemeNames()
{
    static const StringList list = makeStringList(3, "LEGACY_CASE", "STRICT_CASE", "LAX_CASE");
    return list;
}

const StringList& inputUnitTypeNames()
{
    static const StringList list = makeStringList(5, "CHAR", "GROUP", "MULTI_LINE_TEXT", "SINGLE_LINE_TEXT", "WORD");
    return list;
}

const StringList& keyboardEditorTabNames()
{
    static const StringList list = makeStringList(3, "Keyboard", "Text", "Prediction");
    return list;
}

const StringList& textEditorTabNames()
{
    static const StringList list = makeStringList(2, "Text", "Prediction");
    return list;
}

const StringList& textTagKindNames()
{
    // Size and data come from the same array, so this list follows it without a number to
    // maintain.
    static const StringList list = makeStringListFromArgs(int(textTagTypeNames.size()), textTagTypeNames.data());
    return list;
}

const StringList& latexPackageNames()
{
    static const StringList list = makeStringList(7, "amsmath", "amsthm", "amssymb", "bm", "cancel", "array", "fourier");
    return list;
}

const StringList& analyzerProcessingLevelNames()
{
    static const StringList list =
        makeStringList(4, "STROKE_TYPE_LEVEL", "TEXTLINE_LEVEL", "RECOGNITION_LEVEL", "ALL_LEVEL");
    return list;
}

const StringList& analyzerEditorTabNames()
{
    static const StringList list = makeStringList(3, "Analyzer", "Text", "Shape");
    return list;
}

std::wstring inputRangePrefix()
{
    return L"Input range:";
}

} // namespace quillane
