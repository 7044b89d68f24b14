/*
 * Splits script text into command lines, joins them again and edits lists of them. A ScriptLine
 * holds its arguments either as text or as a shared CarriedStroke that writes the text on demand,
 * and arguments() hides the difference. Equality, searching, removal and replacement all go
 * through toText, so a carried line and a plain line with the same text count as equal, and
 * comparing a carried line makes it write its text.
 */
#include "document/script.h"

#include <algorithm>
#include <iterator>

namespace quillane {

bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    // Every line is tested against command words: characters that differ are
    // the same letter when they are one bit apart and that bit makes a
    // lower-case ASCII letter of both.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               // For example, '@' (0x40) and '`' (0x60) both become 0x60, which lies below 'a', so
               // they stay different, while 'A' and 'a' both become 0x61 and match.
               const wchar_t lower = x | 0x20;
               return x == y || (lower == (y | 0x20) && lower >= L'a' && lower <= L'z');
           });
}

static bool isTrimmedSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

std::wstring trimAsciiSpace(std::wstring_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isTrimmedSpace(text[first]))
        ++first;
    // Stopping at first keeps a text of nothing but white space from running past its start; it
    // gives an empty string.
    while (last > first && isTrimmedSpace(text[last - 1]))
        --last;
    return std::wstring(text.substr(first, last - first));
}

CarriedStroke::~CarriedStroke() = default;

const std::wstring& CarriedStroke::text() const
{
    // Lines share a stroke when copied, so several threads may ask at once: one writes and the
    // others wait. text_ does not change afterwards, so the returned reference holds as long as
    // the stroke.
    std::call_once(written_, [this] { text_ = writeText(); });
    return text_;
}

ScriptLine::ScriptLine(std::shared_ptr<const CarriedStroke> stroke) : command(L"AddStroke2"), carried_(std::move(stroke))
{
}

void ScriptLine::setArguments(std::wstring arguments)
{
    arguments_ = std::move(arguments);
    // Without this, arguments() would go on returning the stroke's text. The parameter is a copy,
    // so a line may be given its own arguments even if the reset frees the stroke that held them.
    carried_.reset();
}

// After the command is changed to another word this gives null, yet arguments() still returns the
// stroke's text, since it does not look at the command.
const CarriedStroke* ScriptLine::carriedStroke() const
{
    // The command is open to change; the stroke stands for "AddStroke2" only.
    static constexpr std::wstring_view addStroke2 = L"addstroke2";
    return carried_ && equalsIgnoringCase(command, addStroke2) ? carried_.get() : nullptr;
}

// "Pen  2" gives the command "Pen" and the arguments " 2", as only the first blank is taken out. A
// leading blank gives an empty command.
ScriptLine ScriptLine::fromText(std::wstring_view text)
{
    const std::size_t blank = text.find(L' ');
    if (blank == std::wstring_view::npos)
        return ScriptLine(std::wstring(text), std::wstring());
    return ScriptLine(std::wstring(text.substr(0, blank)), std::wstring(text.substr(blank + 1)));
}

std::wstring ScriptLine::toText() const
{
    const std::wstring& arguments = this->arguments();
    // The blank is left out here, so "Pen " read by fromText comes back as "Pen".
    if (arguments.empty())
        return command;
    std::wstring text;
    text.reserve(command.size() + 1 + arguments.size());
    text += command;
    text += L' ';
    text += arguments;
    return text;
}

std::wstring ScriptLine::argumentText() const
{
    if (equalsIgnoringCase(command, L"addstring"))
        return arguments();
    return trimAsciiSpace(arguments());
}

// The word is compared as it stands, so it must be in lower case and without underscores:
// "Add_Stroke2" matches "addstroke2", but no command matches "add_stroke2".
bool ScriptLine::isCommand(std::wstring_view word) const
{
    std::size_t next = 0;
    for (wchar_t c : command) {
        if (c == L'_')
            continue;
        if (next >= word.size() || lowerAscii(c) != word[next])
            return false;
        ++next;
    }
    // Rejects a command that is only the beginning of the word, such as "Add" for "addstroke2".
    return next == word.size();
}

// Letter case counts here, unlike in isCommand. Where the split falls does not: command "a" with
// "b c" equals command "a b" with "c".
bool ScriptLine::operator==(const ScriptLine& other) const
{
    return toText() == other.toText();
}

Script Script::parse(std::wstring_view text)
{
    Script script;
    std::size_t start = 0;
    // "a\n\nb" gives three lines, the middle one empty; "a\n" gives one, because start then equals
    // the size; empty text gives none.
    while (start < text.size()) {
        const std::size_t feed = text.find(L'\n', start);
        if (feed == std::wstring_view::npos) {
            script.lines.push_back(ScriptLine::fromText(text.substr(start)));
            break;
        }
        script.lines.push_back(ScriptLine::fromText(text.substr(start, feed - start)));
        start = feed + 1;
    }
    return script;
}

std::wstring Script::toText() const
{
    std::wstring text;
    for (const ScriptLine& line : lines) {
        text += line.toText();
        text += L'\n';
    }
    return text;
}

void Script::append(const Script& other)
{
    Lines copy(other.lines);  // also right when other is this script
    // splice moves the copied nodes over without copying the lines a second time, and iterators to
    // the lines already here stay valid.
    lines.splice(lines.end(), copy);
}

void Script::insertAt(const ScriptLine& line, std::size_t index)
{
    // A list has no random access, so this walks index steps from the front.
    auto position = index >= lines.size() ? lines.end() : std::next(lines.begin(), static_cast<long>(index));
    lines.insert(position, line);
}

void Script::insertLine(std::wstring_view text, long long position)
{
    const ScriptLine line = ScriptLine::fromText(text);
    if (position < 0)
        lines.push_back(line);
    else
        insertAt(line, static_cast<std::size_t>(position));
}

Script::iterator Script::insertBefore(const_iterator position, const ScriptLine& line)
{
    return lines.insert(position, line);
}

template <class Iterator>
static Iterator findEqualLine(Iterator first, Iterator last, const ScriptLine& line)
{
    // The wanted text is built once, while each line passed on the way builds its own, so a search
    // costs a text per line. With no match the result is last.
    const std::wstring wanted = line.toText();
    return std::find_if(first, last, [&wanted](const ScriptLine& l) { return l.toText() == wanted; });
}

Script::iterator Script::find(iterator first, iterator last, const ScriptLine& line)
{
    return findEqualLine(first, last, line);
}

Script::const_iterator Script::find(const_iterator first, const_iterator last, const ScriptLine& line) const
{
    return findEqualLine(first, last, line);
}

bool Script::remove(const ScriptLine& line)
{
    const auto position = findLine(line);
    if (position == end())
        return false;
    // line may be a reference to the very element being erased, so it must not be read after this.
    lines.erase(position);
    return true;
}

bool Script::removeAt(iterator position, const ScriptLine& line)
{
    // The end test comes first because end() must not be dereferenced. The position has to belong
    // to this script.
    if (position == end() || *position != line)
        return false;
    lines.erase(position);
    return true;
}

bool Script::replaceLine(const ScriptLine& oldLine, const ScriptLine& newLine)
{
    const auto position = findLine(oldLine);
    if (position == end())
        return false;
    // With newLine "Color 2", a found "Pen 1" becomes "Pen 2". setArguments also drops a stroke
    // the line carried, so its old points are not used any more.
    position->setArguments(newLine.argumentText());
    return true;
}

bool Script::operator!=(const Script& other) const
{
    // The sizes are compared first because std::equal takes only the start of the other list and
    // would run past its end if that list were shorter.
    return lines.size() != other.lines.size() || !std::equal(lines.begin(), lines.end(), other.lines.begin());
}

} // namespace quillane
