// Pasting into the ink canvas. Byte 0 picks the pixel format, bytes 1 and 2
// where a selection drag starts; the rest is the pasted record. Pasted
// strokes are drawn (selected, with frame and handles), dragged with the
// selection tool (moved, scaled or rotated by whatever lies under the
// pointer) and drawn again; copying them must give a record that pastes back
// with the same number of strokes.
#include "fuzz/fuzz_targets.h"

#include "inklib/ink_canvas.h"
#include "inklib/ink_model.h"

#include <vector>

namespace qzfuzz {

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 56;

} // namespace

int canvasPaste(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 0x7FFFFFFF)
        return 0;
    qz::InkPage page;
    qz::InkCanvas canvas(data[0] % 6);
    canvas.resize(kWidth, kHeight);
    canvas.setPage(&page);
    canvas.paste(data + 3, static_cast<int>(size - 3));
    const int pasted = page.ink().strokeCount();
    if (pasted == 0)
        return 0;
    canvas.redraw(true);

    canvas.copy();
    const std::vector<uint8_t> clipboard = canvas.clipboard().bytes();
    canvas.paste(clipboard.data(), static_cast<int>(clipboard.size()));
    require(page.ink().strokeCount() == 2 * pasted, "copied strokes do not paste back");

    canvas.setTool(5);
    const int x = data[1] % kWidth;
    const int y = data[2] % kHeight;
    canvas.pointerDown(x, y, 1);
    canvas.pointerMove(x + 9, y + 6, 1, true);
    canvas.pointerUp(x + 9, y + 6, false, 1);
    qz::PixelBox box;
    bool full = false;
    canvas.takeUpdateBox(box, &full, true);
    return 0;
}

} // namespace qzfuzz
