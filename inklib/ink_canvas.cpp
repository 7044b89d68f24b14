/*
 * Keeps the state of an ink editing surface: three drawing tools, a page of strokes, a selection,
 * a clipboard and the renderer that draws them. The page is held by pointer and edited in place,
 * while the selection refers to its strokes by index. Edits follow one pattern: change the
 * strokes, set modified_ if they changed, and set fullRedraw_. The renderer is either the canvas's
 * own, drawing into pixels_, or one handed in, after which the canvas no longer manages a buffer.
 */
#include "ink_canvas.h"

#include "canvas_edits.h"
#include "canvas_tools.h"
#include "fixed_point.h"
#include "renderer.h"

#include <algorithm>
#include <climits>
#include <new>

namespace qz {

// owned_ has to be declared ahead of renderer_ in the class, because renderer_ is initialised from
// its pointer.
InkCanvas::InkCanvas(int pixelFormat) : owned_(std::make_unique<Renderer>(pixelFormat)), renderer_(owned_.get())
{
    setColour(pen_, {255, 0, 0, 160});
    setColour(highlighter_, {128, 255, 255, 0});
    highlighter_.setThickness(8);
    setColour(eraser_, {255, 255, 255, 255});
    eraser_.setThickness(6);
}

InkCanvas::~InkCanvas() = default;

void InkCanvas::resize(int width, int height)
{
    fullRedraw_ = true;
    if (!owned_)
        return;
    Renderer& r = *owned_;
    int64_t w = std::max(width, 0);
    int64_t h = std::max(height, 0);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, and (15 + 3) / 4 * 4
    // gives 16.
    const int64_t stride = (w * r.bytesPerPixel() + 3) / 4 * 4;
    // The renderer counts bytes in int; a larger buffer is not made. The
    // product is formed only once it is known to fit.
    int64_t size = 0;
    // Testing stride first also guards the division. A stride of 4000 allows up to 536870 rows.
    if (stride > 0 && stride <= INT_MAX && h <= INT_MAX / stride)
        size = stride * h;
    const uint8_t* before = pixels_.data();
    if (static_cast<size_t>(size) != pixels_.size()) {
        // Dropping the old block before asking for the new one keeps both from being held at once,
        // and leaves resize no old pixels to copy.
        pixels_ = std::vector<uint8_t>();
        try {
            pixels_.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            pixels_ = std::vector<uint8_t>();
        }
    }
    // With no memory or no area, the renderer gets a null buffer and a size of 0 by 0, so the two
    // always agree.
    if (pixels_.empty())
        w = h = 0;
    if (w != r.width() || h != r.height() || pixels_.data() != before) {
        // Saved pixels of a stroke in progress point into the old buffer.
        r.discardRestore();
        r.setBuffer(pixels_.empty() ? nullptr : pixels_.data(), static_cast<int>(pixels_.empty() ? 0 : stride),
                    static_cast<int>(w), static_cast<int>(h));
    }
}

void InkCanvas::setRenderer(Renderer* renderer)
{
    fullRedraw_ = true;
    // Handing back the canvas's own renderer must not destroy it.
    if (renderer == nullptr || renderer == renderer_)
        return;
    renderer_ = renderer;
    // From here on resize only requests a redraw, since it returns early without owned_.
    owned_.reset();
    pixels_ = std::vector<uint8_t>();
}

void InkCanvas::setPage(InkPage* page)
{
    page_ = page;
    selection_.clear();
    modified_ = false;
    fullRedraw_ = true;
}

void InkCanvas::setPageImage(const ImageView& image)
{
    pageImage_ = image;
    fullRedraw_ = true;
}

void InkCanvas::setBackgroundColours(const CanvasColour& top, const CanvasColour& bottom)
{
    background1_ = top;
    background2_ = bottom;
    fullRedraw_ = true;
}

template <typename Edit>
void InkCanvas::restyleSelection(Edit edit)
{
    if (selection_.isEmpty())
        return;
    // The edit reports whether it changed a stroke, so a selection without matching strokes leaves
    // the page unmodified.
    if (page_ != nullptr && edit(page_->strokes))
        modified_ = true;
    fullRedraw_ = true;
}

void InkCanvas::setPenColour(const CanvasColour& colour)
{
    setColour(pen_, colour);
    restyleSelection([&](Ink& ink) { return recolourSelected(ink, selection_, true, colour); });
}

void InkCanvas::setHighlighterColour(const CanvasColour& colour)
{
    setColour(highlighter_, colour);
    restyleSelection([&](Ink& ink) { return recolourSelected(ink, selection_, false, colour); });
}

void InkCanvas::setPenThickness(double mm)
{
    pen_.setThickness(mm);
    // Passes the thickness as the pen stored it, not mm, so selected strokes get exactly the
    // tool's value.
    restyleSelection([&](Ink& ink) { return setSelectedThickness(ink, selection_, true, pen_.thickness); });
}

void InkCanvas::setHighlighterThickness(double mm)
{
    highlighter_.setThickness(mm);
    restyleSelection(
        [&](Ink& ink) { return setSelectedThickness(ink, selection_, false, highlighter_.thickness); });
}

void InkCanvas::setEraserThickness(double mm) { eraser_.setThickness(mm); }

namespace {

// Returns the selected stroke with the lowest index, whatever its kind, or null; the getters below
// then fall back to the pen.
const InkStroke* firstSelected(const InkPage* page, const CanvasSelection& selection)
{
    if (page == nullptr)
        return nullptr;
    for (int i = 0; i < page->strokes.strokeCount(); ++i)
        if (selection.isSelected(i))
            return &page->strokes[i];
    return nullptr;
}

} // namespace

uint32_t InkCanvas::selectedPenColour() const
{
    const InkStroke* s = firstSelected(page_, selection_);
    return colourOf(s != nullptr ? *s : pen_).packed();
}

double InkCanvas::selectedPenThickness() const
{
    const InkStroke* s = firstSelected(page_, selection_);
    return (s != nullptr ? *s : pen_).getThickness();
}

void InkCanvas::clearSelection()
{
    if (selection_.isEmpty())
        return;
    selection_.clear();
    fullRedraw_ = true;
}

void InkCanvas::switchToBoxTool()
{
    // The lasso is kept because it is a selection tool too; with any other tool the gesture ends
    // before tool_ changes.
    if (tool_ == kToolLasso)
        return;
    endGesture();
    tool_ = cursor_ = kToolBox;
}

void InkCanvas::selectAll()
{
    if (page_ == nullptr)
        return;
    // First, so that a stroke ended by the switch is selected too.
    switchToBoxTool();
    qz::selectAll(page_->strokes, selection_);
    fullRedraw_ = true;
}

void InkCanvas::invertSelection()
{
    if (page_ == nullptr)
        return;
    switchToBoxTool();
    qz::invertSelection(page_->strokes, selection_);
    fullRedraw_ = true;
}

void InkCanvas::selectRange(int first, int last)
{
    if (page_ == nullptr)
        return;
    qz::selectRange(page_->strokes, selection_, first, last);
    fullRedraw_ = true;
}

void InkCanvas::deleteSelection()
{
    if (selection_.isEmpty())
        return;
    if (page_ != nullptr && deleteSelected(page_->strokes, selection_))
        modified_ = true;
    selection_.clear();
    fullRedraw_ = true;
}

void InkCanvas::copy()
{
    // Successive pastes after a copy are shifted by 5, 10, 0, then 5 again.
    pasteOffset_ = 5;
    clipboard_.clear();
    if (page_ != nullptr)
        copySelected(page_->strokes, selection_, clipboard_);
}

void InkCanvas::paste(const uint8_t* data, int length)
{
    if (page_ == nullptr)
        return;
    Ink pasted;
    // Unreadable data returns before the offset, selection or page is touched.
    if (!readPastedInk(data, length, pasted))
        return;
    for (InkStroke& stroke : pasted.strokes)
        stroke.translate(pasteOffset_, pasteOffset_);
    pasteOffset_ += 5;
    if (pasteOffset_ > 10)
        pasteOffset_ = 0;
    Ink& ink = page_->strokes;
    // Taken before the append, as it is the index of the first pasted stroke: 3 strokes added to 7
    // select 7 to 9.
    const int first = ink.strokeCount();
    ink.append(pasted);
    selection_.clear();
    selectRange(first, ink.strokeCount() - 1);
    modified_ = true;
    fullRedraw_ = true;
}

bool InkCanvas::takeModified()
{
    // Reading clears the flag, so each change is reported to one caller only.
    const bool was = modified_;
    modified_ = false;
    return was;
}

CanvasMapping InkCanvas::mapping() const
{
    return {renderer_->scale(), renderer_->translationX(), renderer_->translationY()};
}

void InkCanvas::growUpdateBox(const PixelBox& box)
{
    // Takes the union, so the box never shrinks here: columns 10 to 20 joined with 15 to 40 become
    // 10 to 40.
    updateBox_.x0 = std::min(updateBox_.x0, box.x0);
    updateBox_.y0 = std::min(updateBox_.y0, box.y0);
    updateBox_.x1 = std::max(updateBox_.x1, box.x1);
    updateBox_.y1 = std::max(updateBox_.y1, box.y1);
}

} // namespace qz
