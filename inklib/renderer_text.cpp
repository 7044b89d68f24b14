// Text of the renderer: glyph outlines of the installed fonts, scaled from
// the 36-unit font they are read in, cut into lines and filled one glyph at
// a time like any other shape.
#include "renderer.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

std::wstring_view viewOf(const wchar_t* text) { return text ? std::wstring_view(text) : std::wstring_view(); }

} // namespace

// The size is kept in page units, but an installed table receives it in pixels: 12 at scale 2 is
// passed as 24. setTextRenderer does not forward a size set earlier.
void Renderer::setFontSize(double size)
{
    fontSize_ = size;
    if (textRenderer_ && textRenderer_->setFontSize)
        textRenderer_->setFontSize(textRendererContext_, size * scale_);
}

// Only the pointer is kept, so the table must outlive its use here. A null table brings back the
// built-in glyph drawing and drops the context.
void Renderer::setTextRenderer(const TextRenderer* table, void* context)
{
    textRenderer_ = table;
    textRendererContext_ = table ? context : nullptr;
}

// Made at the first text call and then kept, so fonts and work buffers are reused.
TextState& Renderer::textState()
{
    if (!text_)
        text_ = std::make_unique<TextState>();
    return *text_;
}

// Copies the text into the state, where the callers read it back. They use fonts.face() only after
// this returned true.
bool Renderer::prepareText(std::wstring_view text, bool bold)
{
    TextState& state = textState();
    state.text.assign(text);
    return state.fonts.prepare(state.text, bold, fontName_);
}

// Gives 0xAARRGGBB whatever the target's byte order: c0 holds red in some formats and blue in
// others. Opaque red 255, green 128, blue 0 gives 0xFFFF8000.
uint32_t Renderer::packedColour() const
{
    const bool redFirst = pixelFormatInfo(target_.pixelFormat).redFirst;
    const uint32_t r = static_cast<uint32_t>(redFirst ? colour_.c0 : colour_.c2) & 255;
    const uint32_t g = static_cast<uint32_t>(colour_.c1) & 255;
    const uint32_t b = static_cast<uint32_t>(redFirst ? colour_.c2 : colour_.c0) & 255;
    return (static_cast<uint32_t>(colour_.alpha) & 255) << 24 | r << 16 | g << 8 | b;
}

void Renderer::fillGlyph(const GlyphOutline& outline, double originX, double baseline, double unit)
{
    const GlyphPlacement at{originX, baseline, unit};
    // A glyph wholly outside the clip would paint nothing; long texts at a
    // large scale would still cost every one of their curves.
    double box[4];
    // The negated comparisons also reject bounds that are NaN. Right and bottom allow one pixel
    // more: with clipRight() at 99, a glyph starting at 99.5 is still drawn.
    if (!placedBounds(outline, at, box) || !(box[2] >= rasterizer_.clipLeft())
        || !(box[0] <= rasterizer_.clipRight() + 1.0) || !(box[3] >= rasterizer_.clipTop())
        || !(box[1] <= rasterizer_.clipBottom() + 1.0))
        return;
    RasterizerPath path{rasterizer_};
    emitGlyph(path, outline, at, flatnessSquared_);
    polygonRender();
}

void Renderer::fillUnderline(const FontFace& face, double x0, double x1, double baseline, double unit)
{
    const FontMetrics& m = face.metrics();
    // Pixel y grows downwards, so a negative position lies below the baseline. Baseline 100,
    // position -4, size 2 and unit 0.5 give a bar from 101.5 to 102.5.
    const double centre = baseline - m.underscorePosition * unit;
    const double half = m.underscoreSize * unit / 2.0;
    rasterizer_.moveToPixel(x0, centre - half);
    rasterizer_.lineToPixel(x1, centre - half);
    rasterizer_.lineToPixel(x1, centre + half);
    rasterizer_.lineToPixel(x0, centre + half);
    polygonRender();
}

// x, y, spacing and the returned width are in pixels; only font units are multiplied by unit.
double Renderer::drawText(const wchar_t* text, bool bold, int underline, double x, double y, double spacing)
{
    if (textRenderer_) {
        if (!textRenderer_->drawText)
            return 0.0;
        return textRenderer_->drawText(textRendererContext_, text ? text : L"", bold ? 1 : 0, underline,
                                       packedColour(), x, y, spacing);
    }
    if (!prepareText(viewOf(text), bold))
        return 0.0;
    TextState& state = *text_;
    const FontFace& face = *state.fonts.face();
    placeText(face, state.text, rtlText_, state.placement);

    const FontMetrics& m = face.metrics();
    const double unit = scale_ * fontSize_ / kFontCellHeight;
    // y is the top of the line, with the external leading above the glyphs. drawTextInBox leaves
    // that leading out and starts from the ascent.
    const double baseline = y + (m.height - m.descent + m.externalLeading) * unit;
    const size_t count = state.placement.glyphCount();
    double penX = x;
    for (size_t i = 0; i < count; ++i) {
        if (face.outline(state.placement.glyphs[i], state.outline))
            fillGlyph(state.outline, penX, baseline, unit);
        // The pen moves even when the glyph has no outline to fill.
        penX += state.placement.advances[i] * unit;
        // Spacing is taken away, so a positive value tightens the text, and the last character
        // gets none: three advances of 10 pixels with spacing 1 end at 28.
        if (i + 1 < state.text.size())
            penX -= spacing;
    }
    if (underline != 0)
        fillUnderline(face, x, penX, baseline, unit);
    return penX - x;
}

// Works without an installed table and without placeText: characters are drawn one by one in text
// order, and BoxPen decides where each goes.
double Renderer::drawTextInBox(const wchar_t* text, bool bold, int underline, double x, double y, double width,
                               double /*height*/)
{
    if (!prepareText(viewOf(text), bold))
        return 0.0;
    TextState& state = *text_;
    const FontFace& face = *state.fonts.face();
    const FontMetrics& m = face.metrics();
    const double unit = scale_ * fontSize_ / kFontCellHeight;
    const double firstBaseline = y + m.ascent * unit;
    const double lineHeight = fontSize_ * scale_;
    BoxPen pen(x, firstBaseline, width, lineHeight);
    for (wchar_t c : state.text) {
        const uint32_t glyph = face.glyphIndex(static_cast<char32_t>(c));
        const double advance = face.advance(glyph) * unit;
        if (face.outline(glyph, state.outline)) {
            pen.beforeVisible(advance, isWhiteSpace(c));
            fillGlyph(state.outline, pen.x(), pen.baseline(), unit);
        }
        pen.advance(advance);
    }
    if (underline != 0)
        fillUnderline(face, x, pen.x(), firstBaseline, unit);
    // The first line plus the way the baseline has moved down: a line height of 20 and a pen 40
    // lower give 60.
    return lineHeight + (pen.baseline() - firstBaseline);
}

void Renderer::measureText(const wchar_t* text, int* glyphCount, bool bold, int underline, double* width,
                           double* height)
{
    double w = 0.0, h = 0.0;
    auto report = [&] {
        if (width)
            *width = w;
        if (height)
            *height = h;
    };
    // Zeros go out first, so a return without a font leaves defined sizes.
    report();
    if (textRenderer_) {
        if (textRenderer_->measureText) {
            textRenderer_->measureText(textRendererContext_, text ? text : L"", glyphCount, bold ? 1 : 0,
                                       static_cast<uint8_t>(underline), &w, &h);
            // The table measures in pixels, while callers get page units.
            w /= scale_;
            h /= scale_;
        }
        report();
        return;
    }
    if (!prepareText(viewOf(text), bold))
        return;
    TextState& state = *text_;
    const FontFace& face = *state.fonts.face();
    placeText(face, state.text, rtlText_, state.placement);
    const TextPlacement& placed = state.placement;
    const size_t count = placed.glyphCount();

    // Character at each display position; order values past the glyphs are ignored.
    state.positions.assign(count, 0);
    // Inverts the order: 2, 0, 1 becomes positions 1, 2, 0.
    for (size_t i = 0; i < std::min(count, placed.order.size()); ++i)
        if (placed.order[i] < count)
            state.positions[placed.order[i]] = static_cast<uint32_t>(i);

    // A null glyphCount measures everything, and a count of 0 or less measures nothing.
    size_t n = count;
    if (glyphCount)
        n = *glyphCount <= 0 ? 0 : std::min(count, static_cast<size_t>(*glyphCount));
    int64_t advance = 0;
    for (size_t i = 0; i < n; ++i)
        advance += placed.advances[i];
    w = static_cast<double>(advance) * fontSize_ / kFontCellHeight;
    // The argument now changes meaning, from a limit to the index of the character shown last
    // within it. For left-to-right "abc" with a limit of 3 it becomes 2.
    if (glyphCount && n > 0)
        *glyphCount = static_cast<int>(state.positions[n - 1]);

    const FontMetrics& m = face.metrics();
    h = (m.descent + m.internalLeading + m.externalLeading) * fontSize_ / kFontCellHeight + fontSize_;
    report();
}

} // namespace qz
