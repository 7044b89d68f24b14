// The 16 x 16 pictures of the analyzer tree's kinds of node, in the order the
// tree registers them.
#pragma once

#include <vector>

namespace quillane {

struct KindPicture {
    const char* kind;
    const char* const* xpm;
};

const std::vector<KindPicture>& analyzerKindPictures();

} // namespace quillane
