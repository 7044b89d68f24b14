/*
 * Finds the image files' folder, gets the SVG text from the engine and runs Inkscape to export the
 * PNG. The folder setting is read again for each path asked for. The SVG file must be written
 * before runInkscape is called, as it only passes the path on.
 */
#include "kinds/analyzer/analyzer_image.h"

#include "settings/application_directory.h"
#include "settings/platform_names.h"
#include "settings/program_search.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "kinds/analyzer/analyzer_svg_writer.h"
#include "recognition/outside_program.h"
#include "recognition/private_folder.h"
#include "document/quillane_exception.h"

#include <fstream>

namespace quillane {

namespace fs = std::filesystem;

fs::path analyzerImageFolder()
{
    const std::wstring configured = getInkscapeTemporaryDirectory();
    if (configured.empty())
        return {};
    fs::path parent(narrowToUtf8(configured));
    if (parent.is_relative())
        parent = fs::path(narrowToUtf8(getApplicationDirectory())) / parent;
    // Normalizing drops "." and ".." by text alone, without looking at the disk: "/opt/app/../tmp"
    // becomes "/opt/tmp".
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
    // A null buffer with length -1 asks only for the size; a negative answer means failure.
    const std::int32_t length = analyzerDocumentToSVG(engine, document, nullptr, -1);
    if (length < 0)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    // A second call that writes another length than measured is a failure, so no partly filled
    // text gets out.
    if (analyzerDocumentToSVG(engine, document, text.data(), length) != length)
        return std::nullopt;
    return text;
}

bool runInkscape(const std::wstring& svgPath, const fs::path& png, std::chrono::milliseconds timeLimit)
{
    // Inkscape 1.x names its export this way; it needs no display.
    OutsideProgram program;
    program.arguments = {programOfSetting(getInkscapeExecutable()), "--export-type=png",
                         "--export-filename=" + png.string(), narrowToUtf8(svgPath)};
    program.workingFolder = png.parent_path().string();
    program.timeLimit = timeLimit;
    const OutsideProgramRun run = runOutsideProgram(program);
    if (run.succeeded())
        return true;
    // A failed run leaves only by this exception; the function never returns false.
    throw QuillaneException(failureOfRun(program, run));
}

std::wstring defaultInkscapePath(const std::wstring& path)
{
    const std::string program = "inkscape" + executableExtension();
    const std::string folders = narrowToUtf8(path);
    // A folder's name outranks what it holds: for "/usr/bin:/opt/Inkscape/bin" and an empty
    // extension the answer is "/opt/Inkscape/bin/inkscape", even with an "inkscape" in "/usr/bin".
    // Letter case counts, and the file is not looked for.
    for (const std::string& folder : pathFolders(folders))
        if (folder.find("Inkscape") != std::string::npos)
            return widenUtf8(folder + "/" + program);
    if (std::optional<std::string> folder = folderHoldingProgram(folders, program))
        return widenUtf8(*folder + "/" + program);
    // The last resort is a relative path that shows the user what to fill in.
    return widenUtf8("Inkscape_installation_path/" + program);
}

void computeDefaultInkscapePath()
{
    setComputedDefault("InkscapeExecutable", defaultInkscapePath(environmentValue("PATH")));
}

} // namespace quillane
