// The program's command line: reading the arguments into the requests they
// make, and carrying them out through the main window in their fixed order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct NumberPair {
    double first = 0;
    double second = 0;

    bool operator==(const NumberPair&) const = default;
};

// What the arguments ask for once they have all been read.
struct CommandLineRequests {
    std::wstring filePath;                 // the last plain argument
    std::optional<NumberPair> translation; // "-t dx dy"
    std::optional<NumberPair> scale;       // "-s sx sy"
    std::wstring appendInkPath;            // "--append-ink"
    std::wstring scriptText;               // "--script"
    std::wstring backgroundPath;           // "-b"
    int backgroundWidth = 0;               // 2100 x 2970 once an image was accepted
    int backgroundHeight = 0;
    bool recognize = false;                // "--recognize"
};

// Something an argument does at once, while the arguments are read.
struct ImmediateAction {
    enum Kind { Maximize, FitBackground, ClearGeneralScript, Message, Log };
    Kind kind = Message;
    std::wstring text;
    std::wstring caption;

    bool operator==(const ImmediateAction&) const = default;
};

struct CommandLine {
    CommandLineRequests requests;
    std::vector<ImmediateAction> actions;  // in argument order
    bool help = false;                     // "--help": print the usage and end
};

// The file system as the reading sees it.
struct CommandLineFiles {
    std::function<bool(const std::wstring&)> fileExists;
    std::function<bool(const std::wstring&)> imageLoads;
};

// An argument as the system gives it: bytes, UTF-8 where they are text. A
// byte that starts no UTF-8 sequence is kept as U+DC00 + the byte, which no
// text holds, so that a name that is not UTF-8 is kept and never taken for
// another name.
std::wstring commandLineArgument(std::string_view bytes);
// Whether the text holds characters only (no kept byte): a path of the file
// system then names it.
bool holdsOnlyCharacters(std::wstring_view text);
// The text for the user and the log: each kept byte shows as U+FFFD.
std::wstring shownText(std::wstring_view text);

// Reads the arguments after the program's own (args[0]); stops at "--help".
CommandLine readCommandLine(const std::vector<std::wstring>& args, const CommandLineFiles& files);

// The usage text that "--help" prints and the Help menu shows.
const std::wstring& commandLineUsage();

// A path as given on the command line, in the platform's form: on this
// platform, unchanged.
std::wstring convertCommandLinePath(const std::wstring& text);

// "Command launched:" goes to the log first, then this line: each argument,
// the program's own included, after a blank.
std::wstring commandLaunchedLine(const std::vector<std::wstring>& args);

// The main window's operations that the command line uses.
class CommandLineTarget {
public:
    virtual ~CommandLineTarget() = default;
    // A modal box without parent, centred, with an OK button.
    virtual void showMessage(const std::wstring& text, const std::wstring& caption) = 0;
    virtual void log(const std::wstring& text) = 0;

    virtual void maximize() = 0;
    virtual void setFitBackground() = 0;
    virtual void clearGeneralScript() = 0;

    virtual void openFile(const std::wstring& path) = 0;
    virtual void selectInkEditionTab() = 0;
    virtual void selectAll() = 0;
    virtual void moveSelection(float dx, float dy) = 0;
    // Scales about the page origin.
    virtual void resizeSelection(float sx, float sy) = 0;
    virtual void appendInk(const std::wstring& path) = 0;
    // Script lines separated by "|" or line breaks, put before the current
    // page's script.
    virtual void addScriptText(const std::wstring& text) = 0;
    virtual void setBackgroundImage(const std::wstring& path) = 0;
    virtual void setBackgroundSize(int width, int height) = 0;
};

// The actions of the reading, then the log lines, then the requests in their
// order: file, translation, scale, appended ink, script, background.
void runCommandLine(const std::vector<std::wstring>& args, const CommandLine& commandLine,
                    const CommandLineFiles& files, CommandLineTarget& target);

} // namespace quillane
