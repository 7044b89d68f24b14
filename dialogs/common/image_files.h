// Images that a user names (backgrounds): read in any format the toolkit
// knows, but only when their size is one a page can show, since a small file
// can announce an image of gigabytes.
#pragma once

#include <wx/image.h>

#include <string>

namespace quillane {

// Larger images are refused: a bitmap side is at most 32767 pixels, and
// beyond this count of pixels an image takes gigabytes.
constexpr long long kMaxImagePixels = 100'000'000;
constexpr int kMaxImageSide = 32767;

// Installs every image handler of the toolkit once.
void installImageHandlers();

// The image of the file; an invalid image when the file is no image, one of
// an unknown size, or one too large.
wxImage loadImageFile(const std::wstring& path);

} // namespace quillane
