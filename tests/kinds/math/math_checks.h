// Checks of the math writers' texts by outside programs, each run with an
// argument vector, no shell and a time limit, in a private folder of its own:
//   - MathML: well-formed and valid against the MathML 3 DTD of Debian's
//     w3c-sgml-lib, found through the XML catalog (xmllint --nonet);
//   - LaTeX: a TeX file as the renderer writes it (its preamble, then each
//     text on a page of its own as the renderer places it) run through latex
//     and dvipng, one image a page.
// Each answers an empty text when all is well, else what went wrong.
#pragma once

#include "outside_program.h"

#include "document/utf8_text.h"
#include "kinds/math/latex_preamble.h"

#include <stdlib.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qztest {

// A folder that only this process may enter, removed with its content.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qz_math_check_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

inline std::string mathMLProblems(const std::vector<std::string>& documents)
{
    const PrivateFolder folder;
    if (folder.path().empty())
        return "no private folder";
    std::vector<std::string> arguments = {"xmllint", "--noout", "--nonet", "--dtdvalidfpi",
                                          "-//W3C//DTD MathML 3.0//EN"};
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string name = "mathml_" + std::to_string(i) + ".xml";
        folder.write(name, documents[i]);
        arguments.push_back(name);
    }
    const ProgramRun run = runProgram(arguments, folder.path());
    if (run.status == 0)
        return "";
    std::string problems = "xmllint " + std::to_string(run.status) + (run.timedOut ? " (timed out)" : "") + ":\n" +
                           run.output;
    // The documents the messages name, to see them whole.
    std::map<std::size_t, bool> shown;
    for (std::size_t at = run.output.find("mathml_"); at != std::string::npos && shown.size() < 3;
         at = run.output.find("mathml_", at + 1)) {
        const std::size_t index = std::strtoul(run.output.c_str() + at + 7, nullptr, 10);
        if (index < documents.size() && !shown[index]) {
            shown[index] = true;
            problems += "--- mathml_" + std::to_string(index) + ".xml:\n" + documents[index] + "\n";
        }
    }
    return problems;
}

// extraFiles: files put beside the TeX file (name, content).
inline std::string latexProblems(const std::vector<std::string>& texts,
                                 const std::map<std::string, std::string>& extraFiles = {})
{
    const PrivateFolder folder;
    if (folder.path().empty())
        return "no private folder";
    for (const auto& [name, content] : extraFiles)
        folder.write(name, content);
    std::string tex = quillane::narrowToUtf8(quillane::latexPreamble());
    int line = static_cast<int>(std::count(tex.begin(), tex.end(), '\n'));
    std::vector<int> lastLineOf;  // of each text in the file
    for (const std::string& text : texts) {
        const std::string page = quillane::texPage(text);
        tex += page;
        line += static_cast<int>(std::count(page.begin(), page.end(), '\n'));
        lastLineOf.push_back(line);
    }
    tex += "\\end{document}\n";
    folder.write("math.tex", tex);

    const ProgramRun latex = runProgram(
        {"latex", "-interaction=nonstopmode", "-no-shell-escape", "-halt-on-error", "math.tex"}, folder.path());
    if (latex.status != 0) {
        std::string problems = "latex " + std::to_string(latex.status) + (latex.timedOut ? " (timed out)" : "") + ":\n";
        // TeX's message, and the text on the line it names.
        const std::size_t message = latex.output.find("\n!");
        if (message != std::string::npos)
            problems += latex.output.substr(message + 1, latex.output.find('\n', message + 1) - message);
        const std::size_t where = latex.output.find("\nl.");
        if (where != std::string::npos) {
            const int failing = std::atoi(latex.output.c_str() + where + 3);
            for (std::size_t i = 0; i < lastLineOf.size(); ++i)
                if (failing <= lastLineOf[i]) {
                    problems += "in text " + std::to_string(i) + ": " + texts[i] + "\n";
                    break;
                }
        }
        return problems + latex.output.substr(latex.output.size() > 1500 ? latex.output.size() - 1500 : 0);
    }
    const ProgramRun dvipng = runProgram({"dvipng", "-T", "tight", "-x", "2000", "-z", "9", "-bg", "Transparent", "-o",
                                          "math%d.png", "math.dvi"},
                                         folder.path());
    if (dvipng.status != 0)
        return "dvipng " + std::to_string(dvipng.status) + (dvipng.timedOut ? " (timed out)" : "") + ":\n" +
               dvipng.output;
    for (std::size_t i = 1; i <= texts.size(); ++i)
        if (!std::filesystem::is_regular_file(folder.path() / ("math" + std::to_string(i) + ".png")))
            return "dvipng made no image of text " + std::to_string(i - 1) + ": " + texts[i - 1];
    return "";
}

} // namespace qztest
