/*
 * Runs command lines without a window or real files. readCommandLine turns the arguments into
 * requests and actions, asking a fake CommandLineFiles what exists; runCommandLine then carries
 * them out on a RecordingTarget that keeps each call as text. Some tests compare the requests
 * alone, others the whole list of calls, so that the order counts too. The last tests cover adding
 * text to a script and arguments whose bytes are not valid UTF-8.
 */
#include "app/core/command_line.h"
#include "app/core/script_text.h"

#include <set>
#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Files that exist: page.qnf, more.ink, image.png (an image) and broken.png
// (not one).
const std::set<std::wstring> existing = {L"page.qnf", L"more.ink", L"image.png", L"broken.png"};

// The first function answers whether a path exists, the second whether it is a usable image.
// broken.png passes the first and fails the second, which separates "Invalid image" from "This
// image does not exists".
CommandLineFiles fakeFiles()
{
    return {[](const std::wstring& p) { return existing.count(p) > 0; },
            [](const std::wstring& p) { return p == L"image.png"; }};
}

// The program name goes in front because the reader and the logged command both expect it as the
// first argument.
std::vector<std::wstring> argsOf(std::vector<std::wstring> rest)
{
    rest.insert(rest.begin(), L"quillane");
    return rest;
}

// Stops after parsing, for tests that look at the requests or actions and need no target.
CommandLine read(const std::vector<std::wstring>& rest)
{
    return readCommandLine(argsOf(rest), fakeFiles());
}

// Cuts each wide character to one char, which keeps ASCII only. That is enough for the recorded
// calls compared here; other characters, such as the digit U+0661 in a later test, pass through it
// only in failure messages.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The target's calls as text, in order.
class RecordingTarget : public CommandLineTarget {
public:
    std::vector<std::string> calls;

    // The caption is recorded first, although it is the second parameter.
    void showMessage(const std::wstring& text, const std::wstring& caption) override
    {
        calls.push_back("box [" + narrow(caption) + "] " + narrow(text));
    }
    // An empty text leaves no blank after "log". The logged command begins with a blank of its
    // own, which is why the expected lines read "log  quillane" with two.
    void log(const std::wstring& text) override { calls.push_back("log" + (text.empty() ? "" : " " + narrow(text))); }
    void maximize() override { calls.push_back("maximize"); }
    void setFitBackground() override { calls.push_back("fitBackground"); }
    void clearGeneralScript() override { calls.push_back("clearGeneralScript"); }
    void openFile(const std::wstring& path) override { calls.push_back("open " + narrow(path)); }
    void selectInkEditionTab() override { calls.push_back("inkTab"); }
    void selectAll() override { calls.push_back("selectAll"); }
    void moveSelection(float dx, float dy) override { calls.push_back("move " + pair(dx, dy)); }
    void resizeSelection(float sx, float sy) override { calls.push_back("resize " + pair(sx, sy)); }
    void appendInk(const std::wstring& path) override { calls.push_back("append " + narrow(path)); }
    void addScriptText(const std::wstring& text) override { calls.push_back("script " + narrow(text)); }
    void setBackgroundImage(const std::wstring& path) override { calls.push_back("background " + narrow(path)); }
    void setBackgroundSize(int w, int h) override
    {
        calls.push_back("backgroundSize " + std::to_string(w) + " " + std::to_string(h));
    }

private:
    // Default stream output keeps the expected texts short: 0.5 gives "0.5", where std::to_string
    // would give "0.500000".
    static std::string pair(float a, float b)
    {
        std::ostringstream text;
        text << a << " " << b;
        return text.str();
    }
};

// The calls after the two log lines of the command.
std::vector<std::string> applied(const std::vector<std::wstring>& rest)
{
    const std::vector<std::wstring> args = argsOf(rest);
    RecordingTarget target;
    // The arguments are passed next to the parsed line because the run also logs the command as it
    // was given.
    runCommandLine(args, readCommandLine(args, fakeFiles()), fakeFiles(), target);
    return target.calls;
}

using Calls = std::vector<std::string>;

} // namespace

TEST(CommandLine, EachOptionGivesItsRequests)
{
    struct Case {
        std::vector<std::wstring> args;
        Calls calls;
    };
    const std::string launched = "log Command launched:";
    // Boxes for unknown options, maximizing and the background fit come before the two log lines;
    // opening, moving and appending come after them. The ink tab and the selection must precede a
    // move or resize, which acts on what is selected. A longer word can stand for an option:
    // "--append-inks" works as "--append-ink". A lone "--script" is accepted silently, while a
    // lone "--append-ink" gives a box.
    const std::vector<Case> cases = {
        {{L"page.qnf", L"-t", L"10", L"-5"},
         {launched, "log  quillane page.qnf -t 10 -5", "open page.qnf", "inkTab", "selectAll", "move 10 -5"}},
        {{L"-s", L"2", L"0.5", L"page.qnf"},
         {launched, "log  quillane -s 2 0.5 page.qnf", "open page.qnf", "inkTab", "selectAll", "resize 2 0.5"}},
        // "-t" without two arguments after it falls through to the unknown
        // options; its number then is the file.
        {{L"-t", L"10"},
         {"box [Command ignored] Unrecognized option : -t", launched, "log  quillane -t 10",
          "box [Impossible to load this file] 10"}},
        // Both numbers are taken and nothing changes.
        {{L"-t", L"abc", L"3"}, {launched, "log  quillane -t abc 3"}},
        {{L"-m", L"-fb", L"--non-detailed-result", L"--recognize-now"},
         {"maximize", "fitBackground", launched, "log  quillane -m -fb --non-detailed-result --recognize-now"}},
        {{L"-o", L"x", L"-p", L"y", L"--dump", L"d", L"--dump-tree", L"e"},
         {launched, "log  quillane -o x -p y --dump d --dump-tree e"}},
        {{L"--dump"}, {"box [Command ignored] Unrecognized option : --dump", launched, "log  quillane --dump"}},
        {{L"--append-ink"},
         {"box [Command ignored] Unrecognized option : --append-ink", launched, "log  quillane --append-ink"}},
        {{L"--script"}, {launched, "log  quillane --script"}},
        {{L"--append-inks", L"more.ink", L"--script", L"AddResource res/en.res|SetMode Text"},
         {launched, "log  quillane --append-inks more.ink --script AddResource res/en.res|SetMode Text",
          "append more.ink", "script AddResource res/en.res|SetMode Text"}},
        {{L"--append-ink", L"gone.ink"},
         {launched, "log  quillane --append-ink gone.ink", "box [Impossible to load this file] gone.ink"}},
        // The argument after it is skipped unread (and logged).
        {{L"--clear-general-configuration-script", L"page.qnf"},
         {"clearGeneralScript", "log Argument skipped after --clear-general-configuration-script: page.qnf",
          launched, "log  quillane --clear-general-configuration-script page.qnf"}},
        // Two files: the last one is opened.
        {{L"gone.qnf", L"page.qnf"}, {launched, "log  quillane gone.qnf page.qnf", "open page.qnf"}},
        {{L"-x"}, {"box [Command ignored] Unrecognized option : -x", launched, "log  quillane -x"}},
    };
    for (const Case& c : cases) {
        const Calls calls = applied(c.args);
        EXPECT_EQ(calls, c.calls) << narrow(commandLaunchedLine(c.args));
    }
    // Recognition shows up in none of the recorded calls above, so the request itself is checked.
    EXPECT_TRUE(read({L"--recognize-now"}).requests.recognize);
    EXPECT_FALSE(read({L"page.qnf"}).requests.recognize);
}

TEST(CommandLine, BackgroundTakesAnImageAndAnOptionalSize)
{
    struct Case {
        std::vector<std::wstring> args;
        std::wstring file;
        int width;
        int height;
    };
    // Sizes are multiplied by ten and truncated toward zero: 10.57 gives 105 and -20.5 gives -205.
    // An image without a complete size keeps 2100 by 2970, and a missing one leaves 0 by 0.
    // Arguments not taken as a size become the file, the last one winning: "abc" and "200" leave
    // "200".
    const std::vector<Case> cases = {
        {{L"-b", L"image.png", L"100", L"200"}, L"", 1000, 2000},
        {{L"-bogus", L"image.png", L"10.57", L"-20.5"}, L"", 105, -205},
        // "-m" is no size; it maximizes.
        {{L"-b", L"image.png", L"-m"}, L"", 2100, 2970},
        // A last argument is no width: it is the file.
        {{L"-b", L"image.png", L"100"}, L"100", 2100, 2970},
        // A width that reads is taken alone when the height does not read.
        {{L"-b", L"image.png", L"100", L"page.qnf"}, L"page.qnf", 2100, 2970},
        {{L"-b", L"image.png", L"abc", L"200"}, L"200", 2100, 2970},
        // Sizes that cannot be a page are no numbers.
        {{L"-b", L"image.png", L"1e300", L"200"}, L"200", 2100, 2970},
        {{L"-b", L"image.png", L"inf", L"nan"}, L"nan", 2100, 2970},
        {{L"-b", L"missing.png", L"100", L"200"}, L"200", 0, 0},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.args);
        EXPECT_EQ(line.requests.filePath, c.file) << narrow(commandLaunchedLine(c.args));
        EXPECT_EQ(line.requests.backgroundWidth, c.width) << narrow(commandLaunchedLine(c.args));
        EXPECT_EQ(line.requests.backgroundHeight, c.height) << narrow(commandLaunchedLine(c.args));
    }
    EXPECT_EQ(applied({L"-b", L"image.png", L"100", L"200"}),
              (Calls{"log Command launched:", "log  quillane -b image.png 100 200", "background image.png",
                     "backgroundSize 1000 2000"}));
    // The broken image is reported twice, once while the arguments are read, before the log lines,
    // and again when the background is set. No size follows it.
    EXPECT_EQ(applied({L"-b", L"broken.png"}),
              (Calls{"box [broken.png] Invalid image", "log Command launched:", "log  quillane -b broken.png",
                     "background broken.png", "box [broken.png] Invalid image"}));
    EXPECT_EQ(applied({L"-b", L"missing.png"}),
              (Calls{"log Command launched:", "log  quillane -b missing.png",
                     "box [missing.png] This image does not exists"}));
}

// No value means no move at all, which differs from a move by zero. A number must fill its whole
// argument: "1 " and "1,5" are refused, although a parser stopping at the first odd character
// would read 1 from both.
TEST(CommandLine, APairIsTakenWholeOrNotAtAll)
{
    struct Case {
        std::vector<std::wstring> args;
        std::optional<NumberPair> translation;
    };
    const std::vector<Case> cases = {
        {{L"-t", L"1.5", L"-2e1"}, NumberPair{1.5, -20}},
        {{L"-t", L"+3", L"4"}, NumberPair{3, 4}},
        // A later pair that fails halfway leaves the earlier one whole.
        {{L"-t", L"1", L"2", L"-t", L"5", L"x"}, NumberPair{1, 2}},
        {{L"-t", L"1", L"2", L"-t", L"5", L"6"}, NumberPair{5, 6}},
        {{L"-t", L"1e999", L"2"}, std::nullopt},
        {{L"-t", L"inf", L"2"}, std::nullopt},
        {{L"-t", L"nan", L"2"}, std::nullopt},
        {{L"-t", L"1 ", L"2"}, std::nullopt},
        {{L"-t", L"", L"2"}, std::nullopt},
        {{L"-t", L"1,5", L"2"}, std::nullopt},
        {{L"-t", L"\u0661", L"2"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.args).requests.translation, c.translation) << narrow(commandLaunchedLine(c.args));
}

TEST(CommandLine, HelpEndsTheWalkWhereverItStands)
{
    EXPECT_TRUE(read({L"page.qnf", L"-t", L"1", L"2", L"--help", L"-x"}).help);
    // What came before "--help" is kept: "-x" leaves its one action, while "-y" leaves none.
    const CommandLine line = read({L"-x", L"--help", L"-y"});
    EXPECT_TRUE(line.help);
    // Nothing after it is read.
    ASSERT_EQ(line.actions.size(), 1u);
    EXPECT_EQ(line.actions[0].text, L"Unrecognized option : -x");
    // An argument that an option takes is no "--help".
    EXPECT_FALSE(read({L"--script", L"--help"}).help);
    EXPECT_FALSE(read({L"-o", L"--help"}).help);
    EXPECT_FALSE(read({L"--helpme"}).help);
}

TEST(CommandLine, UsageTextIsExact)
{
    // The pieces form one literal, compared with its tabs and line breaks, so a change to the
    // usage text has to be repeated here.
    EXPECT_EQ(commandLineUsage(),
              L"Quillane <input_file> [-t dx dy] [-s sx sy]\n    \t  [-m] [-fb] [--non-detailed-result] [--recognize] "
              L"\n    \t  [--append-ink <ink_file>] [-b <ink_file> width height ]\n\n\t-t:\t\t\ttranslation\n\t-s:"
              L"\t\t\tscale\n\t-m:\t\t\tmaximize window at start\n\t-fb:\t\t\tbackground fit at start\n\t--non-"
              L"detailed-result:\tdisplay clearer result\n\t-b:\t\t\tdisplay a background image\n\t--append-ink:\t\t"
              L"Append ink to an qnf file\n\t--recognize:\t\tlaunch reco at start\n");
}

TEST(CommandLine, PathsStayAsGiven)
{
    for (const std::wstring path : {L"/cygdrive/d/ink/a.qnf", L"ink/a.qnf", L"/home/u/a b.qnf", L"..\\a.qnf"})
        EXPECT_EQ(convertCommandLinePath(path), path);
    // The path is kept in the requests even though the fake files do not hold it; existence
    // matters only when the file is opened.
    EXPECT_EQ(read({L"/cygdrive/d/ink/a.qnf"}).requests.filePath, L"/cygdrive/d/ink/a.qnf");
}

TEST(ScriptText, PiecesGoBeforeOrAfterTheScript)
{
    struct Case {
        std::wstring text;
        bool append;
        std::vector<std::wstring> lines;
    };
    // Both "|" and a line break end a line rather than separate two: "B|" adds no empty line after
    // B, "|" alone adds one, and an empty text adds none. The "\r" of "\r\n" is dropped.
    const std::vector<Case> cases = {
        {L"A|B|C", false, {L"A", L"B", L"C", L"Old 1", L"Old 2"}},
        {L"A|B|C", true, {L"Old 1", L"Old 2", L"A", L"B", L"C"}},
        {L"A||B", false, {L"A", L"", L"B", L"Old 1", L"Old 2"}},
        {L"A\nB|", false, {L"A", L"B", L"Old 1", L"Old 2"}},
        {L"AddResource a b\r\nSetMode Text", true, {L"Old 1", L"Old 2", L"AddResource a b", L"SetMode Text"}},
        {L"", false, {L"Old 1", L"Old 2"}},
        {L"|", false, {L"", L"Old 1", L"Old 2"}},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, because addScriptText changes the script in place.
        Script script = Script::parse(L"Old 1\nOld 2\n");
        addScriptText(script, c.text, c.append);
        std::vector<std::wstring> lines;
        for (const ScriptLine& line : script)
            lines.push_back(line.toText());
        EXPECT_EQ(lines, c.lines) << narrow(c.text);
    }
    // The first blank splits the command word from its arguments.
    Script script;
    addScriptText(script, L"AddActiveBox 1 2 3 4", true);
    EXPECT_EQ(script.begin()->command, L"AddActiveBox");
    EXPECT_EQ(script.begin()->arguments(), L"1 2 3 4");
}

TEST(CommandLine, ArgumentsThatAreNotTextKeepTheirBytes)
{
    const struct {
        std::string bytes;
        std::wstring argument;
        bool characters;
        std::wstring shown;
    } cases[] = {
        {"page.qnf", L"page.qnf", true, L"page.qnf"},
        {"caf\xC3\xA9.qnf", L"caf\u00E9.qnf", true, L"caf\u00E9.qnf"},
        // A replacement character written as such is text.
        {"\xEF\xBF\xBD", L"\uFFFD", true, L"\uFFFD"},
        // Latin-1, a sequence cut short, a byte that starts nothing.
        {"caf\xE9.qnf", L"caf\xDCE9.qnf", false, L"caf\uFFFD.qnf"},
        {"a\xE2\x82", L"a\xDCE2\xDC82", false, L"a\uFFFD\uFFFD"},
        {"\x80z", L"\xDC80z", false, L"\uFFFDz"},
        {"", L"", true, L""},
    };
    for (const auto& c : cases) {
        const std::wstring argument = commandLineArgument(c.bytes);
        EXPECT_EQ(argument, c.argument) << c.bytes;
        EXPECT_EQ(holdsOnlyCharacters(argument), c.characters) << c.bytes;
        EXPECT_EQ(shownText(argument), c.shown) << c.bytes;
    }
    // Such a name is the file to open, and is logged with the command.
    const std::vector<std::wstring> args = {L"quillane", commandLineArgument("caf\xE9.qnf")};
    // The request and the logged line both hold the argument with its marked byte, not the form
    // with U+FFFD, which would lose which byte it was.
    const CommandLine line = readCommandLine(args, fakeFiles());
    EXPECT_EQ(line.requests.filePath, args[1]);
    EXPECT_EQ(commandLaunchedLine(args), L" quillane " + args[1]);
}
