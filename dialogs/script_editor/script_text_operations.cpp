/*
 * Edits the text of one buffer by reading it whole, working out positions in that copy and writing
 * back through replace(). Positions taken from the copy hold only until the first write, after
 * which the code relies on where replace() leaves the cursor. The command functions find the
 * cursor's line through positionToPlace(), lineStart() and lineEnd() and fall back on
 * insertCommandLine() when the line does not fit. Find and replace share their state through the
 * buffer alone: the selection left by one search tells the next where to begin.
 */
#include "dialogs/script_editor/script_text_operations.h"

#include <algorithm>
#include <cwctype>

namespace quillane {

const wchar_t* const noMoreMatchesText = L"No more matches.";

namespace {

bool isWhiteSpace(wchar_t c)
{
    return c == L' ' || (c >= 9 && c <= 13);
}

// The text of the line that starts at start.
std::wstring lineAt(const std::wstring& text, long start)
{
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(lineEnd(text, start) - start));
}

// Calls in a row append to each other, because replace() leaves the cursor behind the new text.
void writeAtCursor(ScriptTextBuffer& buffer, const std::wstring& text)
{
    const long at = buffer.insertionPoint();
    buffer.replace(at, at, text);
}

// Only a space or an end of the text bounds a word here; a line break, a tab or a comma does not.
bool isWordBoundary(const std::wstring& text, long position, long end)
{
    return position < 0 || position >= end || text[static_cast<std::size_t>(position)] == L' ';
}

// Each character maps to exactly one, so a position found in the lowered copy is valid in the
// original too.
std::wstring lowered(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
    return text;
}

} // namespace

std::optional<TextPlace> positionToPlace(const std::wstring& text, long position)
{
    // The position just behind the last character is still a place, as the cursor can stand there.
    if (position < 0 || static_cast<std::size_t>(position) > text.size())
        return std::nullopt;
    const auto end = text.begin() + position;
    const long line = static_cast<long>(std::count(text.begin(), end, L'\n'));
    const auto lastBreak = text.rfind(L'\n', position == 0 ? std::wstring::npos : position - 1);
    const long column = (position == 0 || lastBreak == std::wstring::npos)
                            ? position
                            : position - static_cast<long>(lastBreak) - 1;
    return TextPlace{column, line};
}

std::optional<long> lineStart(const std::wstring& text, long line)
{
    if (line < 0)
        return std::nullopt;
    std::size_t start = 0;
    for (long i = 0; i < line; ++i) {
        const auto next = text.find(L'\n', start);
        if (next == std::wstring::npos)
            return std::nullopt;
        start = next + 1;
    }
    return static_cast<long>(start);
}

long lineEnd(const std::wstring& text, long start)
{
    const auto end = text.find(L'\n', static_cast<std::size_t>(start));
    return end == std::wstring::npos ? static_cast<long>(text.size()) : static_cast<long>(end);
}

void insertCommandLine(ScriptTextBuffer& buffer, const std::wstring& text, bool addBlank)
{
    const long position = buffer.insertionPoint();
    const std::wstring content = buffer.text();
    if (const auto place = positionToPlace(content, position)) {
        if (place->column == 0) {
            buffer.replace(position, position, L"\n");
            // replace() left the cursor behind the new break, at the old line. Going back puts it
            // on the empty line just made: "ab" becomes "\nab", and the text then goes in front of
            // the break.
            buffer.setInsertionPoint(position);
        } else {
            // The current line is not split: with the cursor at 1 in "ab\ncd", the break goes in
            // at 2 and the text follows it, before "\ncd".
            const long end = lineEnd(content, position);
            buffer.setInsertionPoint(end);
            if (end == 0 || content[static_cast<std::size_t>(end - 1)] != L'\n')
                writeAtCursor(buffer, L"\n");
        }
    }
    if (!text.empty())
        writeAtCursor(buffer, text);
    if (addBlank)
        writeAtCursor(buffer, L" ");
    buffer.setFocus();
}

void setCommandValue(ScriptTextBuffer& buffer, const std::wstring& command, const std::wstring& value)
{
    const std::wstring content = buffer.text();
    const auto place = positionToPlace(content, buffer.insertionPoint());
    if (!place)
        return;
    // The line number was worked out from this same text, so lineStart() has an answer.
    const long start = *lineStart(content, place->line);
    // The whole line is replaced, an old value included: "size 10" with the value "12" becomes
    // "size 12". Blanks in front of the command prevent the match.
    if (lineAt(content, start).starts_with(command))
        buffer.replace(start, lineEnd(content, start), command + L" " + value);
    else
        insertCommandLine(buffer, command + L" " + value, true);
}

void appendCommandValue(ScriptTextBuffer& buffer, long savedCursor, const std::wstring& command,
                        const std::wstring& value)
{
    const std::wstring content = buffer.text();
    const auto place = positionToPlace(content, savedCursor);
    if (!place)
        return;
    std::wstring line = lineAt(content, *lineStart(content, place->line));
    // Both ways of writing below work at the buffer's cursor, not at a position passed to them.
    buffer.setInsertionPoint(savedCursor);
    while (!line.empty() && isWhiteSpace(line.back()))
        line.pop_back();
    // The value goes in at the cursor with no blank added; insertCommandLine() has left one behind
    // a command it wrote with addBlank. With an empty command, a line of nothing but white space
    // matches here as well.
    if (line == command)
        writeAtCursor(buffer, value);
    else if (command.empty())
        // Whole lines (a keyboard layout): a blank in front would turn the
        // first one's command word into an argument.
        insertCommandLine(buffer, value, false);
    else
        insertCommandLine(buffer, command + L" " + value, true);
}

void toggleComment(ScriptTextBuffer& buffer)
{
    const std::wstring content = buffer.text();
    long from = 0;
    long to = 0;
    buffer.selection(from, to);
    const auto first = positionToPlace(content, from);
    const auto last = positionToPlace(content, to != from ? to - 1 : to);
    if (!first || !last)
        return;
    const long start = *lineStart(content, first->line);
    std::wstring toggled;
    long end = start;
    for (long line = first->line; line <= last->line; ++line) {
        const long lineBegin = *lineStart(content, line);
        end = lineEnd(content, lineBegin);
        std::wstring text = lineAt(content, lineBegin);
        // Leading white space is dropped for good: "  x" becomes "#x", and toggling again gives
        // "x".
        text.erase(0, std::min(text.size(), static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(),
                                                                                         isWhiteSpace) -
                                                                        text.begin())));
        if (text.starts_with(L'#'))
            text.erase(0, 1);
        else
            text.insert(0, 1, L'#');
        if (line != first->line)
            toggled += L'\n';
        toggled += text;
    }
    // The lines go back in one piece. The last line's break lies outside the range, which is why
    // breaks are added only between lines.
    buffer.replace(start, end, toggled);
    buffer.setSelection(start, start + static_cast<long>(toggled.size()));
}

bool findText(ScriptTextBuffer& buffer, const std::wstring& search, FindOptions options)
{
    const std::wstring content = buffer.text();
    const long end = static_cast<long>(content.size());
    long from = 0;
    long to = 0;
    buffer.selection(from, to);
    // Starting behind the selection is what makes a repeated search move on from the match it
    // selected last.
    long start = from != to ? std::max(from, to) : buffer.insertionPoint();
    start = std::clamp(start, 0L, end);
    const long length = static_cast<long>(search.size());
    // An empty search text would match everywhere and never move on.
    if (length == 0) {
        buffer.setInsertionPoint(0);
        return false;
    }
    const std::wstring hay = options.matchCase ? content : lowered(content);
    const std::wstring needle = options.matchCase ? search : lowered(search);
    // A match that is no whole word is passed over, one after the other.
    for (;;) {
        const auto found = hay.find(needle, static_cast<std::size_t>(start));
        if (found == std::wstring::npos) {
            buffer.setInsertionPoint(0);
            return false;
        }
        const long position = static_cast<long>(found);
        if (options.wholeWord &&
            (!isWordBoundary(content, position - 1, end) || !isWordBoundary(content, position + length, end))) {
            // The start has to grow, or find() would return the same place forever. In "cat concat
            // cat", searched from 3 for the whole word "cat", the hit at 7 follows an "n" and is
            // passed over; the search resumes at 10 and selects 11 to 14.
            start = position + length;
            continue;
        }
        buffer.setInsertionPoint(position + length);
        buffer.setSelection(position, position + length);
        return true;
    }
}

bool replaceNext(ScriptTextBuffer& buffer, const std::wstring& search, const std::wstring& replacement,
                 FindOptions options)
{
    long from = 0;
    long to = 0;
    buffer.selection(from, to);
    // From the selection's end, findText() would pass over the match that an earlier search
    // selected; from its start it finds that match again.
    buffer.setInsertionPoint(std::min(from, to));
    if (!findText(buffer, search, options))
        return false;
    buffer.selection(from, to);
    buffer.replace(from, to, replacement);
    // This search begins behind the replacement, so replacing "a" with "aa" does not match its own
    // result. Finding nothing more sends the cursor to the top, but the call still counts as a
    // success.
    findText(buffer, search, options);
    return true;
}

int replaceAll(ScriptTextBuffer& buffer, const std::wstring& search, const std::wstring& replacement,
               FindOptions options)
{
    // Each replacement is followed by a search of the rest, which is still
    // the original text, so one pass over it finds the same matches as
    // replacing them one at a time, and the box is written once.
    buffer.setInsertionPoint(0);
    if (search.empty())
        return 0;
    const std::wstring content = buffer.text();
    const long end = static_cast<long>(content.size());
    const long length = static_cast<long>(search.size());
    const std::wstring hay = options.matchCase ? content : lowered(content);
    const std::wstring needle = options.matchCase ? search : lowered(search);
    std::wstring result;
    // The original text before copied is already in the result; from is where the next search
    // begins. They part when a match is rejected.
    long copied = 0;
    long from = 0;
    int count = 0;
    for (;;) {
        const auto found = hay.find(needle, static_cast<std::size_t>(from));
        if (found == std::wstring::npos)
            break;
        const long position = static_cast<long>(found);
        // With " b" to be replaced by "c" in " b b", the second match touches the first
        // replacement, whose last character is no space, so it stays and the result is "c b".
        if (options.wholeWord) {
            // Before the match lies the original text, or the end of the
            // replacement just made.
            const bool blankBefore = position > copied
                                         ? isWordBoundary(content, position - 1, end)
                                         : (result.empty() || result.back() == L' ');
            if (!blankBefore || !isWordBoundary(content, position + length, end)) {
                // copied stays behind, so the next append carries the rejected text over.
                // Replacing the whole word "cat" with "dog" in "cat concat cat" moves from to 10
                // while copied stays 3; the match at 11 then appends " concat " first.
                from = position + length;
                continue;
            }
        }
        result.append(content, static_cast<std::size_t>(copied), static_cast<std::size_t>(position - copied));
        result += replacement;
        copied = from = position + length;
        ++count;
    }
    // Without a match the buffer is not written, so no edit is recorded.
    if (count == 0)
        return 0;
    result.append(content, static_cast<std::size_t>(copied));
    buffer.replace(0, end, result);
    // replace() has left the cursor at the end of the new text.
    buffer.setInsertionPoint(0);
    return count;
}

std::wstring replaceAllReport(int count)
{
    if (count == 0)
        return L"No replacements made.";
    return std::to_wstring(count) + L" replacements made.";
}

} // namespace quillane
