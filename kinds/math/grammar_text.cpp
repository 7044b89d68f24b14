/*
 * Moves a read position over the formula and picks apart its bracketed groups, environment headers
 * and comma-separated options. Erasing only advances the position; the stored text stays whole.
 * The free functions work on plain views and report failure by returning false, and the group and
 * header readers write their results only once everything has been read.
 */
#include "kinds/math/grammar_text.h"

#include "document/utf8_text.h"

#include <algorithm>
#include <stdexcept>

namespace quillane {

void LatexText::erase(std::size_t count)
{
    // Clamped to what is left, so asking for too much ends at the end of the text.
    position_ += std::min(count, text_.size() - position_);
}

void LatexText::eraseClosing()
{
    // Unlike erase, this refuses to run past the end, so a formula that stops too early is
    // reported.
    if (empty())
        throw std::out_of_range("the formula ends before a closing character");
    ++position_;
}

void LatexText::skipSpaces()
{
    while (!empty() && front() == ' ')
        ++position_;
}

namespace {

std::size_t skipSpaces(std::string_view text, std::size_t position)
{
    while (position < text.size() && text[position] == ' ')
        ++position;
    return position;
}

} // namespace

bool trimSpaces(std::string& text)
{
    // An empty text counts as trimmed, while one of spaces alone gives false and stays as it is.
    if (text.empty())
        return true;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return true;
}

bool nextListItem(std::string_view list, std::string& item, std::size_t& position)
{
    if (position >= list.size()) {
        item.clear();
        return false;
    }
    const std::size_t comma = list.find(',', position);
    const std::size_t end = comma == std::string_view::npos ? list.size() : comma;
    item = std::string(list.substr(position, end - position));
    // Moved on before the item is judged. In "a,,b" the second call returns false for the empty
    // item with position at 3, so a further call still reads "b".
    position = comma == std::string_view::npos ? list.size() : comma + 1;
    return trimSpaces(item) && !item.empty();
}

bool optionKey(std::string_view item, std::string& key)
{
    // Without "=" the whole item is the key.
    key = std::string(item.substr(0, item.find('=')));
    return trimSpaces(key);
}

bool optionValue(std::string_view item, std::string& value)
{
    const std::size_t equal = item.find('=');
    // Split at the first "=" only: "a=b=c" has the value "b=c". An item without "=" gives an empty
    // value and true.
    value = equal == std::string_view::npos ? std::string() : std::string(item.substr(equal + 1));
    return trimSpaces(value);
}

bool readDelimitedGroup(std::string_view text, char opening, char closing, std::size_t& position,
                        std::string& contents)
{
    const std::size_t open = skipSpaces(text, position);
    if (open >= text.size() || text[open] != opening)
        return false;
    // Inner pairs are counted, so "{a{b}c}x" yields "a{b}c" and leaves position at 7.
    std::size_t depth = 1;
    std::size_t close = open + 1;
    for (; close < text.size(); ++close) {
        if (text[close] == opening)
            ++depth;
        else if (text[close] == closing && --depth == 0)
            break;
    }
    if (close >= text.size() - 1)
        return false;
    std::string inner(text.substr(open + 1, close - open - 1));
    // Both tests are needed: trimSpaces refuses spaces alone but accepts an empty text.
    if (!trimSpaces(inner) || inner.empty())
        return false;
    contents = std::move(inner);
    position = close + 1;
    return true;
}

bool readEnvironmentHeader(std::string_view text, std::string& name, std::string& options, std::size_t& position,
                           bool& isEnd)
{
    std::size_t at = skipSpaces(text, position);
    bool end;
    if (text.substr(at).starts_with("\\begin")) {
        end = false;
        at += 6;
    } else if (text.substr(at).starts_with("\\end")) {
        end = true;
        at += 4;
    } else {
        return false;
    }
    at = skipSpaces(text, at);
    if (at >= text.size() || (text[at] != '[' && text[at] != '{'))
        return false;
    // Work goes on in copies, so a failure leaves the caller's strings alone, and a part that is
    // not written keeps the value passed in.
    std::string readOptions = options;
    if (text[at] == '[' && !readDelimitedGroup(text, '[', ']', at, readOptions))
        return false;
    std::string readName = name;
    const std::size_t brace = skipSpaces(text, at);
    if (brace < text.size() && text[brace] == '{' && !readDelimitedGroup(text, '{', '}', at, readName))
        return false;
    options = std::move(readOptions);
    name = std::move(readName);
    position = at;
    isEnd = end;
    return true;
}

int utf8CharLength(std::string_view text)
{
    if (text.empty())
        return -1;
    const std::size_t length = decodeUtf8(text).length;
    // A decoded length of 0 counts as one byte, so a reader moving by this length still advances.
    return length == 0 ? 1 : static_cast<int>(length);
}

} // namespace quillane
