/*
 * Cuts a text at "|" and line breaks and adds the pieces to a script as lines, at its end or its
 * front.
 */
#include "app/core/script_text.h"

#include <vector>

namespace quillane {

void addScriptText(Script& script, const std::wstring& text, bool append)
{
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A carriage return and line feed is one line break.
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (c == L'|' || c == L'\n') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // "a|b" and "a|b|" both give two lines, while "a||b" keeps its empty middle one.
    if (!piece.empty())
        pieces.push_back(piece);
    // The rising position keeps the pieces in text order; inserting each at 0 would reverse them.
    std::size_t position = 0;
    for (const std::wstring& p : pieces) {
        if (append)
            script.append(ScriptLine::fromText(p));
        else
            script.insertAt(ScriptLine::fromText(p), position++);
    }
}

} // namespace quillane
