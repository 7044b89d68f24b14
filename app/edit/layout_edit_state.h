// The boxes a page view is editing on the "Layout" tab: the current active
// box and current guide box the tools select, move and resize, and the
// active box Copy took for Paste. The layout commands clear them; each page
// view holds its own.
#pragma once

#include "recognition/layout_values.h"

namespace quillane {

struct LayoutEditState {
    ActiveBox currentActiveBox;
    GuideBox currentGuideBox;
    ActiveBox copiedActiveBox;

    // Unset with clear flags and, for the active box, no guides.
    void clearCurrentActiveBox() { currentActiveBox = ActiveBox(); }
    void clearCurrentGuideBox() { currentGuideBox = GuideBox(); }
    // The selected, moved and resized flags of both current boxes.
    void clearViewFlags()
    {
        currentActiveBox.viewFlags = {};
        currentGuideBox.viewFlags = {};
    }
};

} // namespace quillane
