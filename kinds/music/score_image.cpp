/*
 * Has MuseScore draw a MusicXML file and turns the first page it draws into one cropped PNG. The
 * renderer writes numbered pages beside the requested PNG, so runMuseScore clears such pages
 * before the run, crops "-1" into the requested name, and clears them again whether the run worked
 * or failed. The crop box comes from the alpha channel alone, so a page without one is saved
 * whole. A failed run or an unusable working folder throws, while a missing or unreadable page
 * merely leaves no new image.
 */
#include "kinds/music/score_image.h"

#include "settings/settings.h"
#include "document/utf8_text.h"
#include "recognition/outside_program.h"
#include "recognition/private_folder.h"
#include "document/quillane_exception.h"
#include "recognition/word_lists.h"

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

namespace quillane {

namespace {

namespace fs = std::filesystem;

// Long enough for a large score on a slow machine; a renderer that takes
// longer is taken as hung.
constexpr std::chrono::seconds kRenderTimeLimit{120};

// The renderer's page images of a run: "music-1.png", "music-2.png", ...
bool isPageImage(const fs::path& file, const std::string& stem)
{
    // The hyphen keeps the finished image out of the match: for the stem "music", "music-1.png"
    // matches and "music.png" does not. Whatever stands between the hyphen and ".png" is accepted,
    // not just digits.
    const std::string name = file.filename().string();
    return name.starts_with(stem + "-") && name.ends_with(".png");
}

void removePageImages(const fs::path& folder, const std::string& stem)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (isPageImage(entry.path(), stem))
            fs::remove(entry.path(), error);
}

void cropAndSave(const fs::path& pageImage, const fs::path& target)
{
    // wxWidgets reads and writes PNG only through a registered handler. AddHandler takes ownership
    // of it, and the test keeps later calls from adding another.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    // The renderer's own output: when it wrote no page, nothing is saved and
    // the result simply gets no image.
    if (!fs::exists(pageImage) || !image.LoadFile(wxString::FromUTF8(pageImage.string()), wxBITMAP_TYPE_PNG))
        return;
    if (image.HasAlpha()) {
        // A wxRect built from two points includes both corners, as CropRectangle does: left 10 and
        // right 19 give a width of 10.
        if (const std::optional<CropRectangle> content =
                opaqueContent(image.GetWidth(), image.GetHeight(), image.GetAlpha()))
            image = image.GetSubImage(wxRect(wxPoint(content->left, content->top),
                                             wxPoint(content->right, content->bottom)));
    }
    image.SaveFile(wxString::FromUTF8(target.string()), wxBITMAP_TYPE_PNG);
}

} // namespace

std::vector<std::string> museScoreEnvironment()
{
    // A variable that is set but empty counts as not set.
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return {};
    return {"QT_QPA_PLATFORM=offscreen"};
}

std::optional<CropRectangle> opaqueContent(int width, int height, const std::uint8_t* alpha)
{
    if (width <= 0 || height <= 0 || alpha == nullptr)
        return std::nullopt;
    std::optional<CropRectangle> box;
    for (int y = 0; y < height; ++y) {
        // Widened before multiplying, so the row offset of a very large image cannot overflow int.
        const std::uint8_t* row = alpha + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int first = 0;
        while (first < width && row[first] != 255)
            ++first;
        if (first == width)
            continue;
        // Needs no lower bound, because the scan from the left has already found an opaque pixel
        // in this row. Alphas 0, 255, 128, 255, 0 give first 1 and last 3.
        int last = width - 1;
        while (row[last] != 255)
            --last;
        if (!box) {
            box = CropRectangle{first, y, last, y};
            continue;
        }
        // Rows run downwards, so the top stays that of the first row found and the bottom is
        // simply the latest one.
        box->left = std::min(box->left, first);
        box->right = std::max(box->right, last);
        box->bottom = y;
    }
    return box;
}

std::wstring musicWorkingFolder()
{
    const std::wstring directory = getMusicTemporaryDirectory();
    const fs::path folder = directory.empty() ? fs::path() : privateFolderIn(narrowToUtf8(directory), "music");
    if (folder.empty())
        throw QuillaneException(L"Cannot make a folder for the score images in the music temporary directory \""
                                + directory + L"\"");
    return widenUtf8(folder.string());
}

bool runMuseScore(const std::wstring& musicXmlPath, const std::wstring& pngPath)
{
    const fs::path png(narrowToUtf8(pngPath));
    OutsideProgram renderer;
    renderer.arguments = {programOfSetting(getMuseScoreExecutable()), narrowToUtf8(musicXmlPath), "-o", png.string()};
    renderer.timeLimit = kRenderTimeLimit;
    renderer.environment = museScoreEnvironment();
    const fs::path folder = png.parent_path();
    const std::string stem = png.stem().string();
    // Pages of an earlier run must go first, or one of them could pass for this run's first page.
    removePageImages(folder, stem);
    const OutsideProgramRun run = runOutsideProgram(renderer);
    if (!run.succeeded()) {
        removePageImages(folder, stem);
        throw QuillaneException(failureOfRun(renderer, run));
    }
    cropAndSave(folder / (stem + "-1.png"), png);
    removePageImages(folder, stem);
    return true;
}

} // namespace quillane
