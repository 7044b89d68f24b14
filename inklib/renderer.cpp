/*
 * Turns page-unit strokes, polylines and polygons into filled pixels. Points are mapped to pixels
 * as they arrive, so a later change of scale or translation leaves them where they are. Strokes go
 * through the curve fitter or straight into the stroke path, which is then outlined into the
 * rasteriser; polygon points enter the rasteriser directly. Both routes end in polygonRender,
 * which fills, saves pixels while recording and widens the dirty box. The fits, the soft switch
 * and a new buffer all finish by resetting the clip, which also empties that box.
 */
#include "renderer.h"

#include "fixed_point.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

// Hands the fitter's output to the stroke path and remembers whether a
// stroke started at all, so that an emit without finite samples cannot
// refill the previous stroke's points.
class PathSink final : public CurveSink {
public:
    explicit PathSink(StrokePath& path) : path_(path) {}
    void start(double x, double y, double w) override
    {
        path_.start(x, y, w);
        started_ = true;
    }
    void add(double x, double y, double w) override { path_.add(x, y, w); }
    bool started() const { return started_; }

private:
    StrokePath& path_;
    bool started_ = false;
};

// The 64-bit result lets callers add and subtract it from buffer sizes without overflow.
int64_t truncated(double v)
{
    return saturateToInt32(std::trunc(v));
}

// An available size less two margins, or 1 when nothing is left.
double available(int size, int margin)
{
    // With size 100 and margin 10 this gives 80; with size 15 it gives -5, and the result of 1
    // keeps the fitted scale above zero.
    const int64_t a = static_cast<int64_t>(size) - 2 * static_cast<int64_t>(margin);
    return a > 0 ? static_cast<double>(a) : 1.0;
}

int neededSize(int margin, double length, double scale)
{
    // Rounds to the nearest pixel: length 50 at scale 2.5 gives 125, and a margin of 10 makes the
    // total 145.
    const int64_t pixels = saturateToInt32(std::floor(length * scale + 0.5));
    return saturateToInt32(static_cast<double>(2 * static_cast<int64_t>(margin) + pixels));
}

} // namespace

Renderer::Renderer(int pixelFormat)
{
    target_.pixelFormat = pixelFormat;
    bytesPerPixel_ = pixelFormatInfo(pixelFormat).bytesPerPixel;
    resetClip();
}

void Renderer::setBuffer(uint8_t* pixels, int stride, int width, int height)
{
    // Saved runs point into the old buffer, which may be gone by now.
    restoreLog_.discard();
    // The lead bytes are skipped once here, so pixel addresses start at the first colour byte;
    // null stays null and leads to an empty clip.
    target_.pixels = pixels ? pixels + pixelFormatInfo(target_.pixelFormat).leadBytes : nullptr;
    target_.stride = stride;
    target_.width = width;
    target_.height = height;
    resetClip();
}

// With width 100 and translation 10, right is 89 and left is 11, as 89 - 20 is still positive. A
// translation of 120 gives right -21, which falls back to 99; 99 - 240 is negative, so left
// becomes 0 and the full width is used.
void Renderer::resetClip()
{
    const int64_t w = target_.width;
    const int64_t h = target_.height;
    const int64_t tx = truncated(translationX_);
    const int64_t ty = truncated(translationY_);
    int64_t right = w - tx - 1;
    if (right <= 0)
        right = w - 1;
    int64_t bottom = h - ty - 1;
    if (bottom <= 0)
        bottom = h - 1;
    int64_t left = right - truncated(2.0 * translationX_) > 0 ? tx + 1 : 0;
    int64_t top = bottom - truncated(2.0 * translationY_) > 0 ? ty + 1 : 0;

    // A negative translation or a caller's odd geometry must not let fills
    // write outside the buffer.
    left = std::clamp<int64_t>(left, 0, std::max<int64_t>(w, 0));
    top = std::clamp<int64_t>(top, 0, std::max<int64_t>(h, 0));
    right = std::clamp<int64_t>(right, -1, w - 1);
    bottom = std::clamp<int64_t>(bottom, -1, h - 1);
    // Emptied before the early return, so every path through a reset starts a new dirty box.
    dirtyBox_ = PixelBox{};
    if (target_.pixels == nullptr || left > right || top > bottom) {
        // Left exceeds right and top exceeds bottom, which makes this clip empty.
        rasterizer_.setClip(1, 1, 0, 0);
        return;
    }
    try {
        rasterizer_.setClip(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                            static_cast<int>(bottom));
    } catch (...) {
        // Out of memory for the row records: no half-made clip may stay.
        rasterizer_.setClip(1, 1, 0, 0);
        throw;
    }
}

void Renderer::fitBox(double x0, double y0, double x1, double y1, int margin)
{
    const double w = x1 - x0;
    const double h = y1 - y0;
    // Written as a negation so that NaN sizes also return, leaving transform and clip as they
    // were.
    if (!(w > 0.0 && h > 0.0))
        return;
    const double aw = available(target_.width, margin);
    const double ah = available(target_.height, margin);
    // The smaller ratio makes both sides fit. A 90 x 20 box at the origin in a 200 x 100 buffer
    // with margin 10 gets min(2, 4) = 2, then translations 10 and 30.
    scale_ = std::min(aw / w, ah / h);
    translationX_ = (target_.width - scale_ * w) / 2.0 - scale_ * x0;
    translationY_ = (target_.height - scale_ * h) / 2.0 - scale_ * y0;
    resetClip();
}

int Renderer::fitHeight(double x0, double y0, double x1, double y1, int margin)
{
    const double h = y1 - y0;
    if (h > 0.0) {
        translationX_ = margin;
        scale_ = available(target_.height, margin) / h;
        translationY_ = (target_.height - scale_ * h) / 2.0 - scale_ * y0;
        resetClip();
    }
    // For a box without height the scale already in force is used.
    return neededSize(margin, x1 - x0, scale_);
}

int Renderer::fitWidth(double x0, double y0, double x1, double y1, int margin)
{
    const double w = x1 - x0;
    if (w > 0.0) {
        scale_ = available(target_.width, margin) / w;
        translationY_ = margin;
        translationX_ = (target_.width - scale_ * w) / 2.0 - scale_ * x0;
        resetClip();
    }
    return neededSize(margin, y1 - y0, scale_);
}

void Renderer::setColor(int a, int r, int g, int b)
{
    const PixelFormatInfo bytes = pixelFormatInfo(target_.pixelFormat);
    // Alpha is stored even for an unknown format, before the return that keeps the colour bytes.
    colour_.alpha = a & 255;
    if (!bytes.known)
        return;
    r &= 255;
    g &= 255;
    b &= 255;
    colour_.c0 = bytes.redFirst ? r : b;
    colour_.c1 = g;
    colour_.c2 = bytes.redFirst ? b : r;
}

void Renderer::enableSoftAntialiasing(bool on)
{
    rasterizer_.setSoft(on);
    // The cells' bounds depend on the soft mode, so the clip must be set again after the switch.
    resetClip();
}

void Renderer::setQuality(int n)
{
    // Each step of n halves the tolerance: n = 8 gives 0.125 pixels, whose square is the initial
    // flatnessSquared_.
    const double v = std::ldexp(32.0, -n);
    curveFitter_.setPrecision(v);
    strokePath_.tolerance = v;
    flatnessSquared_ = v * v;
}

bool Renderer::showGuideLines(bool on, int a, int r, int g, int b)
{
    const bool previous = guideLines_;
    guideLines_ = on;
    guideLineColour_[0] = a & 255;
    guideLineColour_[1] = r & 255;
    guideLineColour_[2] = g & 255;
    guideLineColour_[3] = b & 255;
    return previous;
}

double Renderer::pointWeight(double w) const
{
    // With weighting off w is ignored and all points get the same weight.
    return pressureWeighting_ ? w * pressureFactor_ : pressureFactor_ * 5.0;
}

void Renderer::strokeMoveTo(double x, double y, double w)
{
    const double px = toPixelX(x), py = toPixelY(y), weight = pointWeight(w);
    // Curve fitting must not be switched before strokeEnd, which reads the points from the fitter
    // or the path by the same flag.
    if (curveFitting_)
        curveFitter_.beginByDistance(px, py, weight);
    else
        strokePath_.start(px, py, weight);
}

void Renderer::strokeLineTo(double x, double y, double w)
{
    const double px = toPixelX(x), py = toPixelY(y), weight = pointWeight(w);
    if (curveFitting_)
        curveFitter_.addSampleByDistance(px, py, weight);
    else
        strokePath_.add(px, py, weight);
}

void Renderer::strokeMoveToTimed(double x, double y, double, double w)
{
    const double px = toPixelX(x), py = toPixelY(y), weight = pointWeight(w);
    // The first point sits at time 0 whatever time is passed, so later times count from it.
    if (curveFitting_)
        curveFitter_.begin(px, py, 0.0, weight);
    else
        strokePath_.start(px, py, weight);
}

void Renderer::strokeLineToTimed(double x, double y, double t, double w)
{
    const double px = toPixelX(x), py = toPixelY(y), weight = pointWeight(w);
    if (curveFitting_)
        curveFitter_.addSample(px, py, t, weight);
    else
        strokePath_.add(px, py, weight);
}

void Renderer::strokeEnd()
{
    if (curveFitting_) {
        // Multiplying by the scale in force now ties the smoothing to the pixel coordinates the
        // fitter holds.
        curveFitter_.setSmoothing(smoothing_ * strokeScaleSum_ * scale_);
        PathSink sink(strokePath_);
        curveFitter_.emit(sink);
        if (!sink.started())
            return;
    }
    fillPath();
}

void Renderer::moveTo(double x, double y)
{
    strokePath_.start(toPixelX(x), toPixelY(y), 1.0);
}

void Renderer::lineTo(double x, double y)
{
    strokePath_.add(toPixelX(x), toPixelY(y), 1.0);
}

void Renderer::lineEnd()
{
    fillPath();
}

void Renderer::fillPath()
{
    if (strokePath_.size() > 1)
        strokePath_.outline(rasterizer_);
    else if (strokePath_.size() == 1)
        strokePath_.dot(rasterizer_);
    polygonRender();
}

void Renderer::polygonMoveTo(double x, double y)
{
    rasterizer_.moveToPixel(toPixelX(x), toPixelY(y));
}

void Renderer::polygonLineTo(double x, double y)
{
    rasterizer_.lineToPixel(toPixelX(x), toPixelY(y));
}

void Renderer::polygonRender()
{
    const PixelBox touched = fillShape(rasterizer_, target_, colour_, recording_ ? &restoreLog_ : nullptr);
    // An empty box's corners must not enter the minima and maxima below, where they could stretch
    // the dirty box.
    if (touched.empty())
        return;
    dirtyBox_.x0 = std::min(dirtyBox_.x0, touched.x0);
    dirtyBox_.y0 = std::min(dirtyBox_.y0, touched.y0);
    dirtyBox_.x1 = std::max(dirtyBox_.x1, touched.x1);
    dirtyBox_.y1 = std::max(dirtyBox_.y1, touched.y1);
}

void Renderer::beginRestore()
{
    recording_ = true;
    dirtyBox_ = PixelBox{};
}

void Renderer::endRestore()
{
    recording_ = false;
    // The dirty box is kept, so the caller can still see which area the undone fills had touched.
    restoreLog_.playBack();
}

void Renderer::discardRestore()
{
    recording_ = false;
    // Drops the saved pixels without writing them back, so what was drawn stays.
    restoreLog_.discard();
}

} // namespace qz
