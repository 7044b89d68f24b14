// The interactive editor of one ink page: draws the page through a renderer
// into a pixel buffer, takes pointer input for its tools, keeps a selection
// and a lasso, restyles, moves and copies strokes, and tells its caller which
// pixels to show again.
//
// Pointer positions are pixels of the renderer's buffer; the renderer's scale
// and translation relate them to the page's millimetres. Strokes drawn on the
// canvas keep their points in pixels (in a finer grid for a tablet pen) with
// a transform to millimetres.
#pragma once

#include "byte_io.h"
#include "canvas_lasso.h"
#include "canvas_mapping.h"
#include "canvas_selection.h"
#include "image_drawing.h"
#include "ink_model.h"
#include "rasterizer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qz {

class Renderer;

class InkCanvas {
public:
    // Owns a new renderer of the pixel format; no buffer until resize.
    explicit InkCanvas(int pixelFormat);
    ~InkCanvas();
    InkCanvas(const InkCanvas&) = delete;
    InkCanvas& operator=(const InkCanvas&) = delete;

    // ---- buffer and renderer ----
    // With an owned renderer: a buffer of rows of width x bytes per pixel,
    // rounded up to a multiple of 4, made anew when its size changes. A
    // size of 0 or less, or a buffer that cannot be made, leaves no buffer.
    void resize(int width, int height);
    // Draws with the caller's renderer from now on (an owned one is
    // destroyed with its buffer). Null, or the renderer already in use,
    // changes nothing but the pending redraw.
    void setRenderer(Renderer* renderer);
    Renderer& renderer() const { return *renderer_; }
    bool ownsRenderer() const { return owned_ != nullptr; }

    // ---- page ----
    // Not owned; clears the selection and the modified flag.
    void setPage(InkPage* page);
    InkPage* page() const { return page_; }
    // The pixels are not copied and must outlive their use.
    void setPageImage(const ImageView& image);
    void setBackgroundColours(const CanvasColour& top, const CanvasColour& bottom);

    // ---- tool templates ----
    // Setting the pen's (highlighter's) colour or thickness also restyles
    // the selected pen (highlighter) strokes.
    void setPenColour(const CanvasColour& colour);
    void setHighlighterColour(const CanvasColour& colour);
    void setPenThickness(double mm);
    void setHighlighterThickness(double mm);
    void setEraserThickness(double mm);
    const InkStroke& pen() const { return pen_; }
    const InkStroke& highlighter() const { return highlighter_; }
    const InkStroke& eraser() const { return eraser_; }
    // The first selected stroke's, or the pen's without one.
    uint32_t selectedPenColour() const;
    double selectedPenThickness() const;
    void setPressureSensitivity(double factor) { pressureSensitivity_ = factor; }
    double pressureSensitivity() const { return pressureSensitivity_; }
    void setSelectionColour(const CanvasColour& colour) { selection_.frameColour = colour; }
    void setHandlesColour(const CanvasColour& colour) { selection_.handleColour = colour; }

    // ---- selection and clipboard ----
    const CanvasSelection& selection() const { return selection_; }
    const CanvasLasso& lasso() const { return lasso_; }
    void clearSelection();
    void selectAll();
    void invertSelection();
    void selectRange(int first, int last);
    void deleteSelection();
    void copy();
    // Appends the strokes of one binary ink record, each paste a further
    // 5 mm right and down (5, 10, 0, 5, ... after a copy), and selects them.
    void paste(const uint8_t* data, int length);
    const ByteWriter& clipboard() const { return clipboard_; }
    // Whether the page's ink changed since the last call.
    bool takeModified();

    // ---- tools and pointer input (canvas_pointer.cpp) ----
    // A gesture in progress first ends as a release at the last position
    // would end it, with the tool it began with.
    void setTool(int tool);
    int tool() const { return tool_; }
    int cursor() const { return cursor_; }
    bool pointerIsDown() const { return pointerDown_; }
    // factor: the tablet grid of the pen (1 for a mouse; 0 or less counts as 1).
    void pointerDown(int x, int y, int factor);
    void pointerMove(int x, int y, int factor, bool redraw);
    void pointerUp(int x, int y, bool addToSelection, int factor);
    // Tablet positions: the pen keeps them factor times finer, other tools
    // take whole pixels.
    void tabletDown(double x, double y, int factor);
    void tabletMove(double x, double y, int factor, bool redraw);
    void tabletUp(double x, double y, bool addToSelection, int factor);

    // ---- drawing (ink_canvas_draw.cpp) ----
    bool fullRedrawPending() const { return fullRedraw_; }
    // Everything: background (when asked), sheet, strokes, selection, band,
    // lasso and spacer rows. The update box becomes the whole buffer.
    void redraw(bool drawBackground);
    // Runs a pending redraw, hands out the update box and the pending flag
    // and resets both. True with a flag pointer, else when the box is not
    // empty.
    bool takeUpdateBox(PixelBox& box, bool* fullRedraw, bool drawBackground);
    // A pending redraw paints only the background and the sheet; the box and
    // the flag are handed out and kept.
    bool renderPage(PixelBox& box, bool& fullRedraw);
    const PixelBox& updateBox() const { return updateBox_; }
    void growUpdateBox(const PixelBox& box);

private:
    CanvasMapping mapping() const;
    MmPoint toMm(const CanvasMapping& m, int x, int y) const { return {m.toMmX(x), m.toMmY(y)}; }
    template <typename Edit>
    void restyleSelection(Edit edit);
    void switchToBoxTool();

    // Pointer steps (canvas_pointer.cpp).
    void endGesture();
    void restartStroke(InkStroke& stroke, const CanvasMapping& m, int x, int y);
    void drawIncrementally(const InkStroke& stroke);
    void finishStroke(const InkStroke& stroke);
    void addToPage(const InkStroke& stroke);
    void selectionPointerUp(const CanvasMapping& m, int x, int y, bool clear);
    void scaleByHandle(const CanvasMapping& m);
    void rotateByHandle(const CanvasMapping& m);

    // Drawing steps (ink_canvas_draw.cpp).
    bool hasBuffer() const;
    void clearBackground();
    void fitPage();
    bool drawSheet();
    void drawContent();
    AffineMap dragPreview() const;

    std::vector<uint8_t> pixels_;
    std::unique_ptr<Renderer> owned_;
    Renderer* renderer_ = nullptr;
    InkPage* page_ = nullptr;
    InkStroke pen_;
    InkStroke highlighter_;
    InkStroke eraser_;
    CanvasLasso lasso_;
    int tool_ = 0;
    int cursor_ = 0;
    PixelBox updateBox_;
    bool pointerDown_ = false;
    int downX_ = 0;
    int downY_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    int gestureFactor_ = 1;
    CanvasSelection selection_;
    ByteWriter clipboard_;
    bool modified_ = false;
    CanvasColour background1_{255, 104, 128, 160};
    CanvasColour background2_{255, 32, 64, 96};
    ImageView pageImage_;
    double pressureSensitivity_ = 1.0;
    bool fullRedraw_ = true;
    int pasteOffset_ = 5; // millimetres
};

} // namespace qz
