// The XPM images of the music result tree's node kinds, in the order the
// tree registers them.
#pragma once

#include <span>

namespace quillane {

struct MusicPicture {
    const char* kind;
    const char* const* xpm;
};

// The 22 kinds from "Accidental" to "TupletNumber".
std::span<const MusicPicture> musicTreePictures();

} // namespace quillane
