/*
 * Expands compact tables of rows into the "AddKey" lines of each layout. A row gives only its
 * height on the page, its left edge and its characters; addRow works out the position of each key
 * from them. The list is built once, on first use, and keyboardLayoutText joins the lines of one
 * entry.
 */
#include "kinds/keyboard/keyboard_layouts.h"

namespace quillane {

namespace {

constexpr int kKeyWidth = 60;
constexpr int kKeyHeight = 60;
constexpr int kSpaceWidth = 250;

// Keys side by side from the first x; the blank stands for the space bar,
// written as a backslash and a blank.
struct Row {
    // The row has y before x, while the line written from it has x first.
    int y;
    int x;
    const wchar_t* keys;
};

void addRow(std::vector<std::wstring>& lines, const Row& row)
{
    int x = row.x;
    for (const wchar_t* key = row.keys; *key != L'\0'; ++key) {
        const bool space = *key == L' ';
        const int width = space ? kSpaceWidth : kKeyWidth;
        const std::wstring character = space ? L"\\ " : std::wstring(1, *key);
        // The single key of the first "en_US" row becomes "AddKey 624 563 60 60 0 0 0", where the
        // last zero but one is the character.
        lines.push_back(L"AddKey " + std::to_wstring(x) + L" " + std::to_wstring(row.y) + L" " +
                        std::to_wstring(width) + L" " + std::to_wstring(kKeyHeight) + L" 0 " + character + L" 0");
        // Keys touch without a gap. In the last "en_US" row the comma is at 229, the space bar at
        // 289 and the full stop at 289 + 250 = 539.
        x += width;
    }
}

KeyboardLayoutEntry layout(const wchar_t* name, const std::vector<Row>& rows)
{
    KeyboardLayoutEntry entry{name, {}};
    for (const Row& row : rows)
        addRow(entry.lines, row);
    return entry;
}

} // namespace

// The nine digits from 84 on end at 84 + 9 * 60 = 624, which is where the 0 key starts. Rows lie
// 70 apart with keys 60 high, leaving 10 between them.
const std::vector<KeyboardLayoutEntry>& keyboardLayouts()
{
    // The 0 key comes first, at the right end of the digits.
    static const std::vector<KeyboardLayoutEntry> layouts{
        layout(L"en_US", {{563, 624, L"0"},
                          {563, 84, L"123456789"},
                          {633, 84, L"qwertyuiop"},
                          {703, 114, L"asdfghjkl"},
                          {773, 174, L"zxcvbnm"},
                          {843, 229, L", ."}}),
        layout(L"fr_FR", {{563, 624, L"0"},
                          {563, 84, L"123456789"},
                          {633, 84, L"azertyuiop"},
                          {703, 84, L"qsdfghjklm"},
                          {773, 114, L"?wxcvbn:!"},
                          {843, 168, L", ."}}),
    };
    return layouts;
}

std::wstring keyboardLayoutText(std::size_t index)
{
    std::wstring text;
    if (index < keyboardLayouts().size())
        for (const std::wstring& line : keyboardLayouts()[index].lines)
            text += line + L"\n";
    return text;
}

} // namespace quillane
