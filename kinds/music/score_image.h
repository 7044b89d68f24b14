// The score image of a music result, made by the outside renderer MuseScore:
// the MusicXML file goes in, the renderer writes one PNG per page, and the
// first page, cut to its opaque content, becomes the result's image. Every
// file lives in a folder of this process's own inside the music temporary
// directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

// Pixel rows and columns, both ends included.
struct CropRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CropRectangle&) const = default;
};

// The smallest rectangle holding every fully opaque pixel (alpha 255) of an
// alpha channel of width x height bytes, rows from the top; none when no
// pixel is opaque, in which case the image is kept whole.
std::optional<CropRectangle> opaqueContent(int width, int height, const std::uint8_t* alpha);

// The folder of this process inside the music temporary directory
// (getMusicTemporaryDirectory, privateFolderIn). Throws QuillaneException
// when the directory is missing or refuses.
std::wstring musicWorkingFolder();

// "QT_QPA_PLATFORM=offscreen" when neither "DISPLAY" nor "WAYLAND_DISPLAY"
// is set and no Qt platform is chosen already, so that the renderer runs
// without a desktop; nothing otherwise.
std::vector<std::string> museScoreEnvironment();

// Runs the renderer on the MusicXML file with the PNG file as its output,
// then cuts the renderer's first page ("<name>-1.png" beside the PNG file)
// to its opaque content and saves it as the PNG file. Throws
// QuillaneException with the renderer's error lines, joined with blanks,
// when it cannot start, fails or runs out of time.
bool runMuseScore(const std::wstring& musicXmlPath, const std::wstring& pngPath);

} // namespace quillane
