// The layout lines of recognition scripts drawn over the page: active boxes,
// guide boxes and guide lines, the candidates of characters and keys, staves
// and music symbols, in the colours of the tab and the time line.
#pragma once

#include "document/script.h"
#include "recognition/layout_values.h"

#include <vector>

namespace quillane {

class Painter;

struct LayoutDrawing {
    // Lines of the page script before it are drawn in the time line's
    // position colours; the largest int shows them all as drawn.
    int position = 0x7fffffff;
    bool drawBoxes = true;
    // The "Layout" tab draws the page script black and green, the others grey.
    bool layoutTab = false;
};

// The main window's scripts (general, then session) always grey, then the
// page's script as asked; the painter's pen colour is restored after each.
// The active box of one script carries over into the next.
void drawLayout(const std::vector<const Script*>& frameScripts, const Script& page, Painter& painter,
                const LayoutDrawing& how);
// One line; an "AddActiveBox" line of readable, non-negative size becomes the
// current active box.
void drawScriptLine(ActiveBox& current, Painter& painter, const ScriptLine& line, const LayoutDrawing& how);

} // namespace quillane
