// The text of a formula as the LaTeX-to-grammar compiler reads it, and its
// small text routines: trimming, option lists, delimited groups and
// environment headers. A space is the character " " only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

// The formula still unread. Whatever a construct recognises is erased from
// the front; erasing only moves past it, so reading stays linear in the
// length of the formula.
class LatexText {
public:
    explicit LatexText(std::string text) : text_(std::move(text)) {}

    bool empty() const { return position_ >= text_.size(); }
    // The first character; the text must not be empty.
    char front() const { return text_[position_]; }
    std::string_view rest() const { return std::string_view(text_).substr(position_); }
    bool startsWith(std::string_view prefix) const { return rest().starts_with(prefix); }

    // Erases count characters, at most what is left.
    void erase(std::size_t count);
    // Erases the character that closes a construct; std::out_of_range when
    // the text ended before it.
    void eraseClosing();
    void skipSpaces();

private:
    std::string text_;
    std::size_t position_ = 0;
};

// Removes leading and trailing spaces; true for an empty text, false (the
// text unchanged) for a text of spaces only.
bool trimSpaces(std::string& text);

// The item from position up to the next "," (or the end), trimmed; position
// moves past that ",". False for an empty item or one of spaces only, which
// ends a list.
bool nextListItem(std::string_view list, std::string& item, std::size_t& position);

// The text before the first "=" (the whole item without one), trimmed.
bool optionKey(std::string_view item, std::string& key);
// The text after the first "=", trimmed; empty without one.
bool optionValue(std::string_view item, std::string& value);

// After spaces from position, an opening character and its matching closing
// one (nested pairs counted): contents are the trimmed text between them and
// position moves past the closing one. False, position unchanged, when the
// opening character is missing, when no closing one matches, when the
// contents are empty or spaces only, or when the closing character is the
// last of the text.
bool readDelimitedGroup(std::string_view text, char opening, char closing, std::size_t& position,
                        std::string& contents);

// After spaces from position, "\begin" or "\end" (isEnd tells which), then an
// optional "[" group read into options and a "{" group read into name; at
// least one of the two must follow. A header of a "[" group alone leaves
// name as it was. Position moves past the last group. False, position
// unchanged, when neither keyword nor bracket stands there or a group cannot
// be read.
bool readEnvironmentHeader(std::string_view text, std::string& name, std::string& options, std::size_t& position,
                           bool& isEnd);

// The byte length of the first character of a UTF-8 text, 1 to 4; -1 for an
// empty text. A byte that starts no valid sequence counts alone, and so does
// a sequence cut off by the end of the text.
int utf8CharLength(std::string_view text);

} // namespace quillane
