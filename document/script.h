// Recognition scripts: command lines split into a command word and its
// argument text, and ordered lists of such lines.
#pragma once

#include "document/float_geometry.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quillane {

// Lower-cases ASCII letters only, so that command words compare the same way
// whatever the process locale.
inline wchar_t lowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
// Character-wise lower-case comparison of two texts of equal length.
bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b);
// The text without ASCII white space (blank, tab, line feed, vertical tab,
// form feed, carriage return) at either end.
std::wstring trimAsciiSpace(std::wstring_view text);

// The page stroke that an "AddStroke2" line stands for, given by the code
// that wrote the line: the stroke's number and points exactly as a reader of
// the line's text gets them, so that readers take them instead of reading
// the text. The text is written once, when it is first needed.
class CarriedStroke {
public:
    virtual ~CarriedStroke();
    CarriedStroke(const CarriedStroke&) = delete;
    CarriedStroke& operator=(const CarriedStroke&) = delete;

    std::int32_t number() const { return number_; }
    const Stroke& points() const { return points_; }
    // The line's arguments.
    const std::wstring& text() const;

protected:
    CarriedStroke(std::int32_t number, Stroke points) : number_(number), points_(std::move(points)) {}

private:
    virtual std::wstring writeText() const = 0;

    std::int32_t number_;
    Stroke points_;
    mutable std::once_flag written_;
    mutable std::wstring text_;
};

class ScriptLine {
public:
    std::wstring command;  // the text before the first blank

    ScriptLine() = default;
    ScriptLine(std::wstring command, std::wstring arguments)
        : command(std::move(command)), arguments_(std::move(arguments))
    {
    }
    // An "AddStroke2" line whose arguments are the stroke's text.
    explicit ScriptLine(std::shared_ptr<const CarriedStroke> stroke);

    // Everything after the first blank, as written.
    const std::wstring& arguments() const { return carried_ ? carried_->text() : arguments_; }
    // Drops a carried stroke: the line is its new text.
    void setArguments(std::wstring arguments);
    // The stroke the line carries while its command is "AddStroke2"; null
    // for a line that has only its text.
    const CarriedStroke* carriedStroke() const;

    // Splits at the first U+0020 only; a tab does not split.
    static ScriptLine fromText(std::wstring_view text);
    // The command alone when the arguments are empty, else command, one blank
    // and arguments.
    std::wstring toText() const;
    // The arguments trimmed of ASCII white space, except for "AddString",
    // whose text keeps its leading and trailing blanks.
    std::wstring argumentText() const;
    // Compares the command with a lower-case word, ignoring letter case and
    // every underscore of the command.
    bool isCommand(std::wstring_view word) const;

    // Ask the processor for the line itself, then, once it is near, for
    // what reading it touches first (its command and its stroke): a script
    // walked line by line then finds each line waiting.
    void prefetchLine() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&carried_);
    }
    void prefetchContent() const
    {
        __builtin_prefetch(command.data());
        __builtin_prefetch(carried_.get());
    }

    // Lines are equal when their text forms are.
    bool operator==(const ScriptLine& other) const;
    bool operator!=(const ScriptLine& other) const { return !(*this == other); }

private:
    std::wstring arguments_;
    std::shared_ptr<const CarriedStroke> carried_;
};

class Script {
public:
    // Positions stay valid while other lines are inserted or removed.
    using Lines = std::list<ScriptLine>;
    using iterator = Lines::iterator;
    using const_iterator = Lines::const_iterator;

    Lines lines;

    Script() = default;

    // Splits at every line feed; a final line feed adds no empty line.
    // Carriage returns stay in the lines.
    static Script parse(std::wstring_view text);
    // Every line's text form followed by a line feed.
    std::wstring toText() const;

    std::size_t size() const { return lines.size(); }
    bool empty() const { return lines.empty(); }
    iterator begin() { return lines.begin(); }
    iterator end() { return lines.end(); }
    const_iterator begin() const { return lines.begin(); }
    const_iterator end() const { return lines.end(); }

    void clear() { lines.clear(); }
    void swap(Script& other) noexcept { lines.swap(other.lines); }
    void append(const ScriptLine& line) { lines.push_back(line); }
    void append(const Script& other);
    // Inserts before the line at index; an index at or past the end appends.
    void insertAt(const ScriptLine& line, std::size_t index);
    // ScriptLine::fromText of the text; a negative position appends.
    void insertLine(std::wstring_view text, long long position);
    iterator insertBefore(const_iterator position, const ScriptLine& line);

    iterator find(iterator first, iterator last, const ScriptLine& line);
    const_iterator find(const_iterator first, const_iterator last, const ScriptLine& line) const;
    iterator findLine(const ScriptLine& line) { return find(begin(), end(), line); }
    const_iterator findLine(const ScriptLine& line) const { return find(begin(), end(), line); }

    // Removes the first line equal to the given one.
    bool remove(const ScriptLine& line);
    // Removes the line at the position when it equals the given one.
    bool removeAt(iterator position, const ScriptLine& line);
    // The first line equal to oldLine takes newLine's argumentText as its
    // arguments; its command stays.
    bool replaceLine(const ScriptLine& oldLine, const ScriptLine& newLine);

    bool operator!=(const Script& other) const;
    bool operator==(const Script& other) const { return !(*this != other); }
};

} // namespace quillane
