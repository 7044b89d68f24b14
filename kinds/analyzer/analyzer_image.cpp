#include "kinds/analyzer/analyzer_image.h"

#include "app/settings/application_directory.h"
#include "app/settings/platform_names.h"
#include "app/settings/settings.h"
#include "document/utf8_text.h"
#include "kinds/analyzer/analyzer_svg_writer.h"
#include "recognition/outside_program.h"
#include "recognition/private_folder.h"
#include "recognition/quillane_exception.h"

#include <unistd.h>

#include <fstream>
#include <system_error>
#include <vector>

namespace quillane {

namespace {

namespace fs = std::filesystem;

bool isExecutableFile(const fs::path& file)
{
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

} // namespace

fs::path analyzerImageFolder()
{
    const std::wstring configured = getInkscapeTemporaryDirectory();
    if (configured.empty())
        return {};
    fs::path parent(narrowToUtf8(configured));
    if (parent.is_relative())
        parent = fs::path(narrowToUtf8(getApplicationDirectory())) / parent;
    return privateFolderIn(parent.lexically_normal(), "analyzer");
}

fs::path getAnalyzerSvgFileName()
{
    const fs::path folder = analyzerImageFolder();
    return folder.empty() ? fs::path() : folder / "analyzer.svg";
}

fs::path getAnalyzerPngFileName()
{
    const fs::path folder = analyzerImageFolder();
    return folder.empty() ? fs::path() : folder / "analyzer.png";
}

std::optional<std::string> analyzerSvgText(qzEngine engine, qzObject document)
{
    const std::int32_t length = analyzerDocumentToSVG(engine, document, nullptr, -1);
    if (length < 0)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (analyzerDocumentToSVG(engine, document, text.data(), length) != length)
        return std::nullopt;
    return text;
}

bool runInkscape(const std::wstring& svgPath, const fs::path& png, std::chrono::milliseconds timeLimit)
{
    // Inkscape 1.x names its export this way; it needs no display.
    OutsideProgram program;
    program.arguments = {narrowToUtf8(getInkscapeExecutable()), "--export-type=png",
                         "--export-filename=" + png.string(), narrowToUtf8(svgPath)};
    program.workingFolder = png.parent_path().string();
    program.timeLimit = timeLimit;
    const OutsideProgramRun run = runOutsideProgram(program);
    if (run.succeeded())
        return true;
    std::string message;
    for (const std::string& line : outputLines(run.standardError))
        message += (message.empty() ? "" : " ") + line;
    if (!run.started)
        message = "Cannot start " + program.arguments.front() + ": " + run.startError;
    else if (run.timedOut)
        message = program.arguments.front() + " did not finish within "
                  + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count())
                  + " seconds";
    throw QuillaneException(message);
}

std::wstring defaultInkscapePath(const std::wstring& path)
{
    std::vector<std::wstring> entries;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L':', start), path.size());
        entries.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    const std::wstring program = L"inkscape" + widenUtf8(executableExtension());
    for (const std::wstring& entry : entries)
        if (entry.find(L"Inkscape") != std::wstring::npos)
            return entry + L"/" + program;
    for (const std::wstring& entry : entries)
        if (!entry.empty() && isExecutableFile(fs::path(narrowToUtf8(entry)) / narrowToUtf8(program)))
            return entry + L"/" + program;
    return L"Inkscape_installation_path/" + program;
}

void computeDefaultInkscapePath()
{
    setComputedDefault("InkscapeExecutable", defaultInkscapePath(environmentValue("PATH")));
}

} // namespace quillane
