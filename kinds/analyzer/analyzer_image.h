// The files of an analyzer result's image and the outside program that makes
// it: the analysis written as "analyzer.svg" and turned by Inkscape into
// "analyzer.png". Both files live in a folder of the process's own inside the
// configured temporary folder, so that no other user or running program can
// plant, replace or delete them.
#pragma once

#include "engine/include/qz_engine.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quillane {

// Inkscape starts slowly the first time it runs for a user.
inline constexpr std::chrono::seconds kInkscapeTimeLimit{120};

// The folder of the image files inside "InkscapeTemporaryDirectory" (a
// relative one taken against the application directory), made on first need
// with rights for the user alone and removed with its files when the process
// ends; empty when it cannot be made.
std::filesystem::path analyzerImageFolder();
// "analyzer.svg" and "analyzer.png" in that folder; empty without one.
std::filesystem::path getAnalyzerSvgFileName();
std::filesystem::path getAnalyzerPngFileName();

// The document's SVG text, measured and then written; none when the writer
// fails.
std::optional<std::string> analyzerSvgText(qzEngine engine, qzObject document);

// Has the program of "InkscapeExecutable" export the SVG file as the PNG
// file, run with an argument vector and within the time limit. True on
// success; throws QuillaneException when it cannot start, runs too long or
// ends with another code than 0, with its error lines joined by blanks.
bool runInkscape(const std::wstring& svgPath, const std::filesystem::path& png,
                 std::chrono::milliseconds timeLimit = kInkscapeTimeLimit);

// The default of "InkscapeExecutable": "inkscape" in the first folder of
// "PATH" whose name holds "Inkscape", else in the first one that holds an
// executable "inkscape", else in "Inkscape_installation_path".
std::wstring defaultInkscapePath(const std::wstring& path);
// Computes it from this process's "PATH" as the setting's default.
void computeDefaultInkscapePath();

} // namespace quillane
