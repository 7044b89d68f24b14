/*
 * Turns a formula into a PNG by writing a TeX file, running latex and then dvipng on it, and
 * moving the image to a numbered name. renderMathImage drives the work: it checks the settings,
 * gets a private folder and calls renderLaTeXToPng, which turns the exception of a failed step
 * into a log entry and false. A rendering writes the fixed name "math" in its folder, so two
 * renderings in one folder must not overlap. The installed feedback is a single pointer shared by
 * the whole process.
 */
#include "kinds/math/latex_rendering.h"

#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "kinds/math/latex_preamble.h"
#include "kinds/math/tex_paths.h"
#include "recognition/outside_program.h"
#include "recognition/private_folder.h"
#include "document/quillane_exception.h"

#include <wx/log.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace quillane {

namespace {

namespace fs = std::filesystem;

// Lines of latex's output and log kept for the log: the error and its context.
constexpr std::size_t kReportedLines = 20;

// Null until one is installed. The object must live as long as it stays installed, since calls go
// through this bare pointer.
LaTeXRenderingFeedback* installedFeedback = nullptr;

std::string lastLines(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    // Subtracted only when there are more lines than the limit, since the sizes are unsigned: 25
    // lines start at index 5, 20 or fewer at 0.
    const std::size_t first = lines.size() > kReportedLines ? lines.size() - kReportedLines : 0;
    for (std::size_t k = first; k < lines.size(); ++k) {
        if (!text.empty())
            text += separator;
        text += lines[k];
    }
    return text;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[4096];
    // The last read usually falls short and fails, yet gcount still tells how many bytes arrived:
    // a file of 5000 bytes gives 4096, then 904. The read after that gives none and ends the loop,
    // as does the first read of a file that could not be opened.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Only the end is reported.
        if (text.size() > 64 * 1024)
            text.erase(0, text.size() - 64 * 1024);
    }
    return text;
}

// Returns only when the program succeeded and throws a QuillaneException otherwise. The name
// serves the message alone, the program being the first argument; the log path is empty for a
// program without a log.
void runStep(const std::string& name, std::vector<std::string> arguments, const fs::path& folder,
             const LaTeXTools& tools, const fs::path& logOfRun)
{
    OutsideProgram program;
    program.arguments = std::move(arguments);
    program.workingFolder = folder.string();
    program.timeLimit = tools.timeLimit;
    const OutsideProgramRun run = runOutsideProgram(program);
    if (run.succeeded())
        return;
    // The captured errors first, as one line; latex reports on its output
    // and in its log, which are deleted afterwards, so their ends follow.
    std::string text = name + " failed";
    if (!run.started)
        text += " to start (" + program.arguments.front() + ": " + run.startError + ")";
    else if (run.timedOut)
        text += ": stopped after " + std::to_string(tools.timeLimit.count() / 1000) + " s";
    else
        text += " with exit code " + std::to_string(run.exitCode);
    const std::string errors = lastLines(outputLines(run.standardError), " ");
    if (!errors.empty())
        text += ": " + errors;
    const std::string output = lastLines(outputLines(run.standardOutput), "\n");
    if (!output.empty())
        text += "\nOutput:\n" + output;
    if (!logOfRun.empty() && fs::exists(logOfRun)) {
        const std::string log = lastLines(outputLines(fileText(logOfRun)), "\n");
        if (!log.empty())
            text += "\nLog " + logOfRun.string() + ":\n" + log;
    }
    throw QuillaneException(text);
}

void removeIfThere(const fs::path& path)
{
    // With an error code the removal does not throw for a file that is missing or held open, so
    // cleaning up cannot replace the result of the run.
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

LaTeXTools configuredLaTeXTools()
{
    // The preferences find the defaults on PATH when first shown; a run
    // before that must find them too, or an installed LaTeX reads as missing.
    if (computedDefault("LaTeXExecutable").empty())
        defaultTeXPaths();
    // The time limit keeps its default of 120 s; the settings give the two programs alone.
    LaTeXTools tools;
    tools.latex = getLaTeXExecutable();
    tools.dvipng = getDvipngExecutable();
    return tools;
}

std::string texFileText(const std::wstring& latex)
{
    std::string text = narrowToUtf8(latexPreamble());
    text += texPage(narrowToUtf8(latex));
    text += "\\end{document}\n";
    return text;
}

namespace {

// The length in bytes of the longest line, without its line feed. For "ab", a line feed and
// "abcd", the first pass finds 2 and removes 3 characters; the second finds no line feed, takes
// the size 4 and empties the text.
std::size_t longestLine(std::string_view text)
{
    std::size_t longest = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        longest = std::max(longest, end);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return longest;
}

} // namespace

void runLaTeXAndDvipng(const fs::path& texFile, const fs::path& outputDirectory, const LaTeXTools& tools)
{
    // Bare names, each program run in the folder of its files: TeX reads the
    // TeX file's name as its first line of input, where "$", "%" or "~" of a
    // folder would be commands, and dvipng reads a "%" of its output's name
    // as a page number.
    const fs::path name = texFile.filename();
    fs::path dvi = name;
    dvi.replace_extension(".dvi");
    fs::path png = name;
    png.replace_extension(".png");
    // This process opens the log itself, so the path keeps its folder. The suffix is appended
    // because the stem may hold a dot: replacing an extension would turn "a.b" into "a.log".
    fs::path log = outputDirectory / texFile.stem();
    log += ".log";
    // No shell escape and no prompt: the formula comes partly from documents,
    // and a prompt would wait for ever.
    runStep("latex",
            {programOfSetting(tools.latex), "-no-shell-escape", "-interaction=nonstopmode", "-halt-on-error",
             "-output-directory", outputDirectory.string(), name.string()},
            texFile.parent_path(), tools, log);
    // Latex has put the DVI file into the output folder by now, so dvipng runs there. The page is
    // cropped to its ink, which keeps the paper size out of the image.
    runStep("dvipng",
            {programOfSetting(tools.dvipng), "-T", "tight", "-x", "2000", "-z", "9", "-bg", "Transparent", "-o",
             png.string(), dvi.string()},
            outputDirectory, tools, {});
}

bool renderLaTeXToPng(const std::wstring& latex, const fs::path& directory, const LaTeXTools& tools)
{
    const fs::path texFile = directory / "math.tex";
    const std::string text = texFileText(latex);
    // Measured on the whole file in UTF-8 bytes, before anything is written, so this return has
    // nothing to delete. A line of 199999 bytes passes, one of 200000 does not.
    if (const std::size_t longest = longestLine(text); longest >= kTeXLineLimit) {
        wxLogError("%s", "LaTeX rendering: the formula has a line of " + std::to_string(longest)
                             + " bytes, more than TeX reads (" + std::to_string(kTeXLineLimit - 1) + ")");
        return false;
    }
    bool rendered = false;
    {
        std::ofstream out(texFile, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before latex reads the file, so that the buffered text is in it. The stream state
        // tested below then covers a failed open, write or close at once.
        out.close();
        try {
            if (!out)
                throw QuillaneException("Cannot write " + texFile.string());
            runLaTeXAndDvipng(texFile, directory, tools);
            rendered = true;
        } catch (const QuillaneException& failure) {
            wxLogError("%s", wxString::FromUTF8(failure.what()));
        }
    }
    // Done after success and failure alike. By now the end of the log has been copied into the
    // exception's text.
    for (const char* extension : {".aux", ".dvi", ".log"})
        removeIfThere(directory / (std::string("math") + extension));
    removeIfThere(texFile);
    return rendered;
}

fs::path privateRenderingFolder(const fs::path& parent)
{
    return privateFolderIn(parent, "math");
}

void setLaTeXRenderingFeedback(LaTeXRenderingFeedback* feedback)
{
    installedFeedback = feedback;
}

std::wstring latexInstallHint()
{
    return L"You've just converted an math. For a better visualization of the result, you may install an "
           L"implementation of LaTeX (visit \"https://tug.org/texlive/\" to download the package) and set Quillane "
           L"Preferences to use it.\n\nThis message can be disabled by deactivating the \"Render LaTeX math result "
           L"as image\" checkbox in your Preferences.";
}

std::wstring latexFailureNotice(const std::wstring& logFilePath)
{
    std::wstring text = L"LaTeX rendering process failed: the math result is displayed as a LaTeX string.";
    if (!logFilePath.empty())
        text += L"\n\nMore details can be found in the log file: " + logFilePath;
    return text;
}

fs::path renderMathImage(const std::wstring& latex, std::uint32_t number)
{
    // Neither case is a failure, so no notice is shown and nothing is logged.
    if (latex.empty() || !isLaTeXRenderingEnabled())
        return {};
    const LaTeXTools tools = configuredLaTeXTools();
    if (tools.latex.empty() || tools.dvipng.empty()) {
        // Nothing to run: an empty program would turn an option into one.
        wxLogError("%s", "LaTeX rendering: the latex or dvipng program is not set");
        if (installedFeedback != nullptr)
            installedFeedback->showInstallHint(latexInstallHint());
        return {};
    }
    const fs::path parent(narrowToUtf8(getLaTeXTemporaryDirectory()));
    const fs::path folder = privateRenderingFolder(parent);
    bool rendered = false;
    fs::path image;
    if (folder.empty()) {
        wxLogError("%s", wxString::FromUTF8("LaTeX rendering: cannot make a folder in " + parent.string()));
    } else {
        image = folder / ("math_" + std::to_string(number) + ".png");
        // An older image of the same number goes first, so that it cannot be taken for the new one
        // if this rendering fails.
        removeIfThere(image);
        if (installedFeedback != nullptr)
            installedFeedback->beginBusy();
        rendered = renderLaTeXToPng(latex, folder, tools);
        if (installedFeedback != nullptr)
            installedFeedback->endBusy();
    }
    // Reached for a missing folder as well as for a failed run, both logged before the notice
    // points to the log file.
    if (!rendered) {
        if (installedFeedback != nullptr)
            installedFeedback->showFailureNotice(latexFailureNotice(programLogFilePath()));
        return {};
    }
    // The next rendering writes "math.png" again, so the image moves to its numbered name to
    // outlast it.
    std::error_code renamed;
    fs::rename(folder / "math.png", image, renamed);
    return renamed ? fs::path() : image;
}

} // namespace quillane
