// The image of a math result: its LaTeX text written into a small TeX file
// and turned into a PNG by the outside programs latex and dvipng. The files
// live in a folder of the process's own inside the configured temporary
// folder, so that two running programs never share a name. The busy cursor
// and the two notices are shown through a feedback the window installs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillane {

inline constexpr std::wstring_view kLaTeXRenderingCaption = L"LaTeX rendering failed";
// Long enough for the first run of a fresh TeX installation, which builds its
// font files.
inline constexpr std::chrono::seconds kLaTeXTimeLimit{120};

struct LaTeXTools {
    std::wstring latex;
    std::wstring dvipng;
    std::chrono::milliseconds timeLimit = kLaTeXTimeLimit;
};
// The programs of the settings "LaTeXExecutable" and "DvipngExecutable".
LaTeXTools configuredLaTeXTools();

// The TeX file of a formula: the preamble, the formula (in display brackets
// unless it holds an "align" environment) and the end, as UTF-8.
std::string texFileText(const std::wstring& latex);
// TeX reads a line into a buffer of this many bytes (TeX Live's
// "buf_size") and gives up on a longer one.
inline constexpr std::size_t kTeXLineLimit = 200000;

// Runs latex on the TeX file, then dvipng on its DVI file, each in the
// output folder, which holds the TeX file; the PNG is named like the TeX
// file. Throws
// QuillaneException when a program cannot start, fails or runs too long,
// with what it printed and the end of latex's log.
void runLaTeXAndDvipng(const std::filesystem::path& texFile, const std::filesystem::path& outputDirectory,
                       const LaTeXTools& tools);

// Writes "math.tex" into the folder and runs the programs; true when both
// succeeded. A failure goes to the log; a formula with a line too long for
// TeX fails so without running anything. The TeX file and latex's ".aux",
// ".dvi" and ".log" files are deleted afterwards; "math.png" is left.
bool renderLaTeXToPng(const std::wstring& latex, const std::filesystem::path& directory, const LaTeXTools& tools);

// The process's own folder inside the parent, made on first need and
// removed with its files when the process ends; none when it cannot be made.
std::filesystem::path privateRenderingFolder(const std::filesystem::path& parent);

// What the user sees of a rendering. Without an installed feedback nothing
// is shown.
class LaTeXRenderingFeedback {
public:
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    virtual void showInstallHint(const std::wstring& text) = 0;
    virtual void showFailureNotice(const std::wstring& text) = 0;

protected:
    ~LaTeXRenderingFeedback() = default;
};
// Not owned; null removes it.
void setLaTeXRenderingFeedback(LaTeXRenderingFeedback* feedback);

std::wstring latexInstallHint();
std::wstring latexFailureNotice(const std::wstring& logFilePath);

// The image of the result numbered so: "math_<number>.png" in the private
// folder, rendered when rendering is on and the text is not empty; empty
// when no image was made (the user is told why when it failed).
std::filesystem::path renderMathImage(const std::wstring& latex, std::uint32_t number);

} // namespace quillane
