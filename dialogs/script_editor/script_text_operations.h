// What the script editor does to the text of its current box: the command
// lines the command widgets write, the comment toggle, and find and replace.
// Every operation works through a ScriptTextBuffer.
#pragma once

#include "dialogs/script_editor/script_text_buffer.h"

#include <optional>
#include <string>

namespace quillane {

struct TextPlace {
    long column;
    long line;
};

// None when the position lies outside the text.
std::optional<TextPlace> positionToPlace(const std::wstring& text, long position);
// The position of column 0 of the line, and of its end (its line break, or
// the end of the text); none for a line the text does not have.
std::optional<long> lineStart(const std::wstring& text, long line);
long lineEnd(const std::wstring& text, long start);

// Writes the text on a line of its own: before the cursor's line when the
// cursor stands at its start, after it otherwise; a blank follows when asked.
void insertCommandLine(ScriptTextBuffer& buffer, const std::wstring& text, bool addBlank);
// Rewrites the cursor's line as command, blank and value when it begins with
// the command word; otherwise a new line with a trailing blank.
void setCommandValue(ScriptTextBuffer& buffer, const std::wstring& command, const std::wstring& value);
// Works at the remembered cursor: completes a line that holds only the
// command word, otherwise opens a new command line there. With no command
// word the value is whole lines, written on an empty line or on lines of
// their own.
void appendCommandValue(ScriptTextBuffer& buffer, long savedCursor, const std::wstring& command,
                        const std::wstring& value);

// Comments out or back in each selected line by itself (the cursor's line
// when nothing is selected), then selects them.
void toggleComment(ScriptTextBuffer& buffer);

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
};
// Searches forward from the end of the selection (or the cursor) and selects
// the match. Without one, and for an empty search text, the cursor goes to
// the top so that the next search starts there.
bool findText(ScriptTextBuffer& buffer, const std::wstring& search, FindOptions options);
// Replaces the match at or after the start of the selection and selects the
// next one; false when there was no match to replace.
bool replaceNext(ScriptTextBuffer& buffer, const std::wstring& search, const std::wstring& replacement,
                 FindOptions options);
// Replaces every match from the top; returns how many.
int replaceAll(ScriptTextBuffer& buffer, const std::wstring& search, const std::wstring& replacement,
               FindOptions options);

extern const wchar_t* const noMoreMatchesText;  // "No more matches."
// "No replacements made." or the count and " replacements made.".
std::wstring replaceAllReport(int count);

} // namespace quillane
