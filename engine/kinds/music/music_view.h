// The two-dimensional view of a recognizer's last run: the ink as the engine
// saw it, and one item per top-level element with its ink ranges. The
// substitute does not resample, so its ink is the input's, one stroke per
// stroke or character sent, and every point maps onto itself.
#pragma once

#include "engine/kinds/music/music_document.h"

namespace qzengine {
class Registry;
}

namespace qzengine::music {

struct RunView {
    struct Item {
        Ranges ranges;
        // Left, top, right, bottom of the strokes the ranges name; zeros
        // when they name none.
        std::array<float, 4> box{};
    };

    std::vector<float> points; // x, y pairs
    std::vector<int32_t> strokeEnds;
    std::vector<Item> items;

    int32_t strokeCount() const { return static_cast<int32_t>(strokeEnds.size()); }
};

RunView makeRunView(const MusicInput& input, const MusicScore* score);

void registerMusicView(Registry& registry);

} // namespace qzengine::music
