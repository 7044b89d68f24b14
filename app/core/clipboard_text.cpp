/*
 * Converts strokes to text and back through string streams; the size test comes before the text is
 * copied.
 */
#include "app/core/clipboard_text.h"

#include <sstream>

namespace quillane {

std::string strokesClipboardText(const StrokeList& strokes)
{
    std::ostringstream out;
    writeStrokeList(out, strokes);
    out << '\n';
    return out.str();
}

std::optional<StrokeList> readStrokesClipboardText(std::string_view text)
{
    if (text.size() > kMaxClipboardStrokesText)
        return std::nullopt;
    std::istringstream in{std::string(text)};
    StrokeList strokes;
    readStrokeList(in, strokes);
    // Not eof(): reading the last number may reach the end.
    if (in.fail())
        return std::nullopt;
    return strokes;
}

} // namespace quillane
