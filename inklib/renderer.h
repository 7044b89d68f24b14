// The ink library's software renderer: draws ink strokes, polylines, polygons,
// boxes, page sheets and images into a pixel buffer that the caller owns.
//
// Coordinates are page units (millimetres for ink) mapped to pixels by
// scale and translation: pixel = scale * page + translation, y downwards,
// pixel (i, j) covering [i, i+1) x [j, j+1). Anti-aliased shapes go through
// the rasteriser and are limited by its clip, which a clip reset derives from
// the translation and the buffer; clears, boxes and images are limited by the
// buffer alone.
//
// Use: setBuffer, setScale/setTranslation or a fit, clear, draw (strokes
// through InkStroke::render and friends), then dirtyBox() for the pixels that
// anti-aliased fills touched. Between beginRestore and endRestore every
// anti-aliased fill saves the pixels it overwrites, and endRestore puts them back.
#pragma once

#include "curve_fitter.h"
#include "font_choice.h"
#include "glyph_outline.h"
#include "image_drawing.h"
#include "rasterizer.h"
#include "restore_log.h"
#include "span_filler.h"
#include "stroke_path.h"
#include "text_layout.h"
#include "qz.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The outside text renderer's table of operations.
using TextRenderer = QzTextRenderer;

// Working state of the text operations.
struct TextState {
    FontSelection fonts;
    std::wstring text;
    TextPlacement placement;
    GlyphOutline outline;
    std::vector<uint32_t> positions; // character at each display position
};

class Renderer {
public:
    static constexpr double kDefaultFontSize = 64.0;
    static constexpr int kDefaultGuideLineCount = 25;

    // Pixel formats 0..5 (see qz.h); any other value gives 4-byte pixels
    // whose alpha byte is byte 3 and whose colour bytes setColor leaves alone.
    explicit Renderer(int pixelFormat);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- buffer ----
    // Binds the caller's buffer (not copied) and resets the clip. Saved pixels
    // of a restore log belong to the old buffer and are dropped; recording
    // goes on into the new one.
    void setBuffer(uint8_t* pixels, int stride, int width, int height);
    // First colour byte of pixel (0, 0): one byte past the bound address in
    // formats 2 and 4 (null without a buffer).
    uint8_t* pixelData() const { return target_.pixels; }
    int width() const { return target_.width; }
    int height() const { return target_.height; }
    int stride() const { return target_.stride; }
    int pixelFormat() const { return target_.pixelFormat; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    const PixelTarget& target() const { return target_; }
    // Inclusive box of the pixels anti-aliased fills touched since the last
    // clip reset or beginRestore; empty when x0 > x1 or y0 > y1.
    PixelBox dirtyBox() const { return dirtyBox_; }

    // ---- transform ----
    // Neither recomputes the clip; a fit, setBuffer or the soft switch does.
    void setScale(double scale) { scale_ = scale; }
    void setTranslation(double tx, double ty)
    {
        translationX_ = tx;
        translationY_ = ty;
    }
    double scale() const { return scale_; }
    double translationX() const { return translationX_; }
    double translationY() const { return translationY_; }
    double toPixelX(double x) const { return scale_ * x + translationX_; }
    double toPixelY(double y) const { return scale_ * y + translationY_; }

    // Centres the box (page units) in the buffer, less margin pixels per side.
    void fitBox(double x0, double y0, double x1, double y1, int margin);
    // Fits the box's height; the left edge lands at the margin. Returns the
    // pixel width the box then needs, margins included.
    int fitHeight(double x0, double y0, double x1, double y1, int margin);
    // Fits the box's width; the top edge lands at the margin. Returns the
    // pixel height the box then needs, margins included.
    int fitWidth(double x0, double y0, double x1, double y1, int margin);

    // The rasteriser's clip from the translation (a margin as wide as the
    // translation on each side, one pixel more on the left and top),
    // limited to the buffer; empties the dirty box.
    void resetClip();

    // ---- drawing state ----
    // Arguments are cut to their low 8 bits. The colour is kept as the three
    // channel values in the byte order of the pixel format, and alpha.
    void setColor(int a, int r, int g, int b);
    const SpanColour& colour() const { return colour_; }
    void saveColour() { savedColour_ = colour_; }
    void restoreColour() { colour_ = savedColour_; }

    // Stroke and polyline width in page units, fixed in pixels at the scale
    // in force now.
    void setThickness(double width) { strokePath_.width = width * scale_; }
    void setPixelThickness(double pixels) { strokePath_.width = pixels; }
    double pixelThickness() const { return strokePath_.width; }
    void setPressureFactor(double factor) { pressureFactor_ = factor; }
    double pressureFactor() const { return pressureFactor_; }
    void setSmoothing(double smoothing) { smoothing_ = smoothing; }
    double smoothing() const { return smoothing_; }
    void setStrokeScaleSum(double sum) { strokeScaleSum_ = sum; }
    void enableSoftAntialiasing(bool on);
    bool softAntialiasing() const { return rasterizer_.soft(); }
    void enableCurveFitting(bool on) { curveFitting_ = on; }
    void enablePressureWeighting(bool on) { pressureWeighting_ = on; }
    bool curveFitting() const { return curveFitting_; }
    bool pressureWeighting() const { return pressureWeighting_; }
    // Arc tolerance and fitting precision 32 / 2^n pixels (n = 8 is the default).
    void setQuality(int n);
    double flatnessSquared() const { return flatnessSquared_; }

    // Guide lines of the page sheet; returns the previous on value.
    bool showGuideLines(bool on, int a, int r, int g, int b);
    bool guideLines() const { return guideLines_; }

    // ---- text: glyph outlines of the installed fonts, filled like shapes ----
    // Font sizes are in page units.
    void enableRtlText(bool on) { rtlText_ = on; }
    bool rtlText() const { return rtlText_; }
    void setFontName(const std::wstring& name) { fontName_ = name; }
    const std::wstring& fontName() const { return fontName_; }
    // An installed outside text renderer hears of the size in pixels.
    void setFontSize(double size);
    double fontSize() const { return fontSize_; }
    // An outside text renderer then draws lines and measures (null removes
    // it); the table is used in place.
    void setTextRenderer(const TextRenderer* table, void* context);
    const TextRenderer* textRenderer() const { return textRenderer_; }

    // Stores the text and makes sure a font is selected that covers at
    // least one of its characters (false when none does).
    bool prepareText(std::wstring_view text, bool bold);
    // A line of text at pixel position x, y (the top of the line), spacing
    // pixels taken off after every character but the last. Returns the
    // pixel advance. A null text is an empty one.
    double drawText(const wchar_t* text, bool bold, int underline, double x, double y, double spacing);
    // Text wrapping inside a box of the given pixel width; returns the pixel
    // height of the lines used. The height is not used and nothing is clipped.
    double drawTextInBox(const wchar_t* text, bool bold, int underline, double x, double y, double width,
                         double height);
    // Width and height in page units of the first *glyphCount glyphs in
    // display order (all when glyphCount is null); *glyphCount becomes the
    // index of the character at the last measured position.
    void measureText(const wchar_t* text, int* glyphCount, bool bold, int underline, double* width,
                     double* height);
    // The fonts of the last text operation (null before the first).
    const FontSelection* fontSelection() const { return text_ ? &text_->fonts : nullptr; }

    // ---- strokes: points in page units with a width weight ----
    void strokeMoveTo(double x, double y, double w);
    void strokeLineTo(double x, double y, double w);
    // Time flavour of the fitter: t in any unit, relative to the first point.
    void strokeMoveToTimed(double x, double y, double t, double w);
    void strokeLineToTimed(double x, double y, double t, double w);
    // Fits (when curve fitting is on), outlines and fills the stroke.
    void strokeEnd();

    // ---- polylines: one band of the current width, no fitting ----
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void lineEnd();

    // ---- polygons: contours filled by the non-zero rule ----
    void polygonMoveTo(double x, double y);
    void polygonLineTo(double x, double y);
    // Fills everything the rasteriser holds in the current colour.
    void polygonRender();

    // ---- clears and boxes (not recorded, dirty box untouched) ----
    void clear(int a, int r, int g, int b);
    // Top row in the first colour, bottom row in the second.
    void clearGradient(int a1, int r1, int g1, int b1, int a2, int r2, int g2, int b2);
    // Page corners, rounded to the pixels whose centres lie in the box.
    void fillBox(double x0, double y0, double x1, double y1);
    void drawBox(double x0, double y0, double x1, double y1);
    // Inclusive pixel boxes.
    void fillPixelBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void drawPixelBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void drawPixelRow(int64_t y, int64_t x0, int64_t x1);
    void drawPixelColumn(int64_t x, int64_t y0, int64_t y1);

    // ---- images (not recorded, clip and dirty box ignored) ----
    // x, y, width, height: the box in page units.
    void drawImage(double x, double y, double width, double height, const ImageView& image);

    // ---- page sheet ----
    // Frame, shadow, background (image or white), guide lines and highlight
    // frame of a page of the given size in page units, placed at page
    // coordinate 0. False, with nothing drawn, when the sheet lies wholly
    // outside the buffer.
    bool drawPageSheet(double pageWidth, double pageHeight, int frameWidth, int shadowWidth, int highlight,
                       const ImageView* image);

    // ---- restore ----
    void beginRestore();
    void endRestore();
    void discardRestore();
    bool recording() const { return recording_; }
    const RestoreLog& restoreLog() const { return restoreLog_; }

    // The parts, for the text path and for tests.
    Rasterizer& rasterizer() { return rasterizer_; }
    const Rasterizer& rasterizer() const { return rasterizer_; }
    StrokePath& strokePath() { return strokePath_; }
    const StrokePath& strokePath() const { return strokePath_; }
    CurveFitter& curveFitter() { return curveFitter_; }

private:
    // Pixel box of page corners; false when a corner is not finite.
    bool pagePixelBox(double x0, double y0, double x1, double y1, int64_t box[4]) const;
    double pointWeight(double w) const;
    void fillPath();
    TextState& textState();
    uint32_t packedColour() const;
    void fillGlyph(const GlyphOutline& outline, double originX, double baseline, double unit);
    void fillUnderline(const FontFace& face, double x0, double x1, double baseline, double unit);

    PixelTarget target_;
    int bytesPerPixel_ = 4;
    SpanColour colour_;
    SpanColour savedColour_;
    bool rtlText_ = false;
    std::wstring fontName_;
    double fontSize_ = kDefaultFontSize;
    const TextRenderer* textRenderer_ = nullptr;
    void* textRendererContext_ = nullptr;
    std::unique_ptr<TextState> text_; // made by the first text operation
    double scale_ = 1.0;
    double translationX_ = 0.0;
    double translationY_ = 0.0;
    bool curveFitting_ = true;
    bool pressureWeighting_ = true;
    double pressureFactor_ = 1.0;
    double strokeScaleSum_ = 1.0;
    double smoothing_ = 1.0;
    double flatnessSquared_ = 0.015625;
    CurveFitter curveFitter_;
    StrokePath strokePath_;
    Rasterizer rasterizer_;
    bool recording_ = false;
    RestoreLog restoreLog_;
    PixelBox dirtyBox_;
    bool guideLines_ = false;
    int guideLineCount_ = kDefaultGuideLineCount;
    int guideLineColour_[4] = {255, 0, 0, 0}; // a, r, g, b
};

} // namespace qz
