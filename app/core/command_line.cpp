/*
 * Turns the raw arguments into wide text, sorts them in one pass into immediate actions and
 * lasting requests, and then plays both back on the window. Reader holds the position in the
 * argument list and the result being built; an option moves that position past its operands. A
 * repeated option overwrites its earlier request, while actions pile up in order. Files are tested
 * while reading and again while running, so a request for a missing file is kept and reported at
 * the end.
 */
#include "app/core/command_line.h"

#include "document/utf8_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace quillane {

namespace {

// A background size beyond a kilometre is no page; its tenths of a
// millimetre would not fit an int either.
constexpr double kMaxBackgroundSide = 1e6;
constexpr int kDefaultBackgroundWidth = 2100;
constexpr int kDefaultBackgroundHeight = 2970;

// Where a byte of an argument that is no UTF-8 is kept.
constexpr wchar_t kKeptByte = 0xDC00;

bool isKeptByte(wchar_t c)
{
    return c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF;
}

bool startsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A number reads when the whole argument is a finite decimal number in the
// range of a double.
std::optional<double> readNumber(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) {
        // The test comes before the cast, which would otherwise cut a wide character down to a
        // digit: U+0131 would become 0x31, a "1".
        if (c <= 0 || c >= 128)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // std::from_chars takes no leading plus, so one is skipped here. A lone "+" and "+-5" keep
    // theirs and fail.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // "12px" stops before the end and is refused; "inf" and "nan" parse but are not finite.
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Both numbers or nothing: a pair that fails halfway leaves an earlier pair
// whole.
std::optional<NumberPair> readPair(const std::wstring& a, const std::wstring& b)
{
    const std::optional<double> first = readNumber(a);
    if (!first)
        return std::nullopt;
    const std::optional<double> second = readNumber(b);
    if (!second)
        return std::nullopt;
    return NumberPair{*first, *second};
}

// The limit holds for both signs, so ten times the side stays within 10,000,000 either way and
// converts to int without overflow.
std::optional<double> readBackgroundSide(const std::wstring& text)
{
    const std::optional<double> v = readNumber(text);
    if (v && std::fabs(*v) <= kMaxBackgroundSide)
        return v;
    return std::nullopt;
}

class Reader {
public:
    Reader(const std::vector<std::wstring>& args, const CommandLineFiles& files) : args_(args), files_(files) {}

    // One call per Reader, since the result is moved out. take() advances i_ too, so the loop goes
    // on after an option's operands; an empty argument list ends it at once.
    CommandLine read()
    {
        for (i_ = 1; i_ < args_.size() && !result_.help; ++i_)
            readArgument(args_[i_]);
        return std::move(result_);
    }

private:
    // i_ must be a valid index here, or the unsigned subtraction wraps. Callers of take() check
    // this count first.
    std::size_t following() const { return args_.size() - 1 - i_; }
    const std::wstring& take() { return args_[++i_]; }
    void act(ImmediateAction::Kind kind, std::wstring text = {}, std::wstring caption = {})
    {
        result_.actions.push_back({kind, std::move(text), std::move(caption)});
    }

    void readArgument(const std::wstring& a)
    {
        CommandLineRequests& r = result_.requests;
        if ((a == L"-t" || a == L"-s") && following() >= 2) {
            // Both operands are consumed before they are parsed, so a bad pair is dropped whole
            // instead of being read as file names. With fewer than two arguments left, "-t" falls
            // through to the unrecognized options.
            const std::wstring& x = take();
            const std::wstring& y = take();
            if (const std::optional<NumberPair> pair = readPair(x, y))
                (a == L"-t" ? r.translation : r.scale) = pair;
        } else if ((a == L"-o" || a == L"-p") && following() >= 1) {
            // The operand is dropped with its option; left in place it would become the file path.
            take();
        } else if (a == L"-m") {
            act(ImmediateAction::Maximize);
        } else if (a == L"-fb") {
            act(ImmediateAction::FitBackground);
        } else if (a == L"--help") {
            result_.help = true;
        } else if (a == L"--script") {
            // Script text, not a path: taken as it is written.
            if (following() >= 1)
                r.scriptText = take();
        } else if (a == L"--non-detailed-result") {
        } else if (startsWith(a, L"-b")) {
            readBackground();
        } else if (startsWith(a, L"--append-ink") && following() >= 1) {
            r.appendInkPath = convertCommandLinePath(take());
        } else if (startsWith(a, L"--recognize")) {
            r.recognize = true;
        } else if ((a == L"--dump" || a == L"--dump-tree") && following() >= 1) {
            take();
        } else if (a == L"--clear-general-configuration-script") {
            act(ImmediateAction::ClearGeneralScript);
            if (following() >= 1)
                act(ImmediateAction::Log, L"Argument skipped after --clear-general-configuration-script: " + take());
        } else if (startsWith(a, L"-")) {
            act(ImmediateAction::Message, L"Unrecognized option : " + a, L"Command ignored");
        } else {
            r.filePath = convertCommandLinePath(a);
        }
    }

    // The path is stored before the tests, so runCommandLine can report one that does not exist. A
    // final "-b" without operand tests the path of an earlier "-b" again.
    void readBackground()
    {
        CommandLineRequests& r = result_.requests;
        if (following() >= 1)
            r.backgroundPath = convertCommandLinePath(take());
        if (!files_.fileExists(r.backgroundPath))
            return;
        if (!files_.imageLoads(r.backgroundPath)) {
            act(ImmediateAction::Message, L"Invalid image", r.backgroundPath);
            return;
        }
        r.backgroundWidth = kDefaultBackgroundWidth;
        r.backgroundHeight = kDefaultBackgroundHeight;
        if (following() < 2 || startsWith(args_[i_ + 1], L"-"))
            return;
        // Read in place and taken only when it is a number: in "-b a.png note.qnf -m" the name
        // stays in line and becomes the file path.
        const std::optional<double> w = readBackgroundSide(args_[i_ + 1]);
        if (!w)
            return;
        take();
        // i_ has moved by one, so this is the second operand, known to exist from the count of two
        // above. If it is no number, the width is already used up and the default size stays.
        const std::optional<double> h = readBackgroundSide(args_[i_ + 1]);
        if (!h)
            return;
        take();
        // From millimetres to tenths, cut toward zero: 210.57 gives 2105.
        r.backgroundWidth = static_cast<int>(*w * 10);
        r.backgroundHeight = static_cast<int>(*h * 10);
    }

    const std::vector<std::wstring>& args_;
    const CommandLineFiles& files_;
    CommandLine result_;
    std::size_t i_ = 1;
};

} // namespace

std::wstring commandLineArgument(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        Utf8Sequence s = decodeUtf8(bytes);
        // A real U+FFFD in the text takes three bytes, so with length 1 the replacement character
        // marks a decoding failure. The lone byte 0xE9 is then kept as U+DCE9.
        if (s.length == 0 || (s.value == replacementCharacter && s.length == 1)) {
            // Bytes that start no sequence, or end inside one, are no ASCII.
            text.push_back(static_cast<wchar_t>(kKeptByte + static_cast<unsigned char>(bytes.front())));
            // At least one byte goes per turn, even when the decoder reports length 0, or the loop
            // would not end.
            s.length = 1;
        } else {
            text.push_back(static_cast<wchar_t>(s.value));
        }
        bytes.remove_prefix(s.length);
    }
    return text;
}

bool holdsOnlyCharacters(std::wstring_view text)
{
    return std::none_of(text.begin(), text.end(), isKeptByte);
}

std::wstring shownText(std::wstring_view text)
{
    std::wstring shown(text);
    std::replace_if(shown.begin(), shown.end(), isKeptByte, static_cast<wchar_t>(replacementCharacter));
    return shown;
}

CommandLine readCommandLine(const std::vector<std::wstring>& args, const CommandLineFiles& files)
{
    return Reader(args, files).read();
}

const std::wstring& commandLineUsage()
{
    static const std::wstring usage =
        L"Quillane <input_file> [-t dx dy] [-s sx sy]\n    \t  [-m] [-fb] [--non-detailed-result] [--recognize] \n"
        L"    \t  [--append-ink <ink_file>] [-b <ink_file> width height ]\n\n"
        L"\t-t:\t\t\ttranslation\n\t-s:\t\t\tscale\n\t-m:\t\t\tmaximize window at start\n"
        L"\t-fb:\t\t\tbackground fit at start\n\t--non-detailed-result:\tdisplay clearer result\n"
        L"\t-b:\t\t\tdisplay a background image\n\t--append-ink:\t\tAppend ink to an qnf file\n"
        L"\t--recognize:\t\tlaunch reco at start\n";
    return usage;
}

std::wstring convertCommandLinePath(const std::wstring& text)
{
    return text;
}

std::wstring commandLaunchedLine(const std::vector<std::wstring>& args)
{
    std::wstring line;
    for (const std::wstring& a : args)
        line += L" " + a;
    return line;
}

void runCommandLine(const std::vector<std::wstring>& args, const CommandLine& commandLine,
                    const CommandLineFiles& files, CommandLineTarget& target)
{
    for (const ImmediateAction& action : commandLine.actions) {
        switch (action.kind) {
        case ImmediateAction::Maximize: target.maximize(); break;
        case ImmediateAction::FitBackground: target.setFitBackground(); break;
        case ImmediateAction::ClearGeneralScript: target.clearGeneralScript(); break;
        case ImmediateAction::Message: target.showMessage(action.text, action.caption); break;
        case ImmediateAction::Log: target.log(action.text); break;
        }
    }
    target.log(L"Command launched:");
    target.log(commandLaunchedLine(args));

    const CommandLineRequests& r = commandLine.requests;
    if (files.fileExists(r.filePath))
        target.openFile(r.filePath);
    else if (!r.filePath.empty())
        target.showMessage(r.filePath, L"Impossible to load this file");
    // Move and resize work on the selection, hence the tab and the select-all before each. The
    // move comes first whatever the argument order: with dx 5 and sx 2, x = 10 ends at (10 + 5) *
    // 2 = 30, not 25.
    if (r.translation) {
        target.selectInkEditionTab();
        target.selectAll();
        target.moveSelection(static_cast<float>(r.translation->first), static_cast<float>(r.translation->second));
    }
    if (r.scale) {
        target.selectInkEditionTab();
        target.selectAll();
        target.resizeSelection(static_cast<float>(r.scale->first), static_cast<float>(r.scale->second));
    }
    // Strokes added here come after the move and the resize, so neither touches them.
    if (files.fileExists(r.appendInkPath))
        target.appendInk(r.appendInkPath);
    else if (!r.appendInkPath.empty())
        target.showMessage(r.appendInkPath, L"Impossible to load this file");
    if (!r.scriptText.empty())
        target.addScriptText(r.scriptText);
    if (files.fileExists(r.backgroundPath)) {
        target.setBackgroundImage(r.backgroundPath);
        if (files.imageLoads(r.backgroundPath))
            target.setBackgroundSize(r.backgroundWidth, r.backgroundHeight);
        else
            target.showMessage(L"Invalid image", r.backgroundPath);
    } else if (!r.backgroundPath.empty()) {
        target.showMessage(L"This image does not exists", r.backgroundPath);
    }
}

} // namespace quillane
