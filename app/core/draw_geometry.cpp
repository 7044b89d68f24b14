/*
 * Computes the shapes and pixel data for drawing as plain values, with no state kept between
 * calls. Float functions give bounds, arcs and arrow heads in the caller's coordinates; integer
 * functions give markers and rectangles in device pixels. For rendered ink the path is
 * inkLayerArea for the layer, planStrokeBitmap for the stroke's part of it and the choice of
 * renderer or polyline, then one of the two pixel conversions, which both expect ink blended over
 * white.
 */
#include "app/core/draw_geometry.h"

#include "document/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillane {

namespace {

// The single-precision constants the arrow heads have always used.
constexpr float kPi = 3.1415927f;
constexpr float kEighthPi = 0.3926991f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kArcStep = 0.02f;
constexpr int kBitmapBorder = 4;

// Brings an angle into the range from -pi up to but not including pi. fmod keeps the sign of its
// argument, so a negative sum needs the extra turn: -4 gives -0.858 from fmod, then -4 again, and
// adding 2 pi yields about 2.283.
float intoHalfOpenTurn(float angle)
{
    float a = std::fmod(angle + kPi, kTwoPi) - kPi;
    if (a < -kPi)
        a += kTwoPi;
    return a;
}

} // namespace

std::optional<PointBounds> finiteBounds(const Point* points, std::size_t count)
{
    if (count == 0)
        return std::nullopt;
#if defined(__SSE2__)
    // Two points a register and two registers a step: the pass over a dense
    // page's strokes is on the paint's one thread, where four chains of
    // scalar minimums waited on each other. A coordinate less itself is not
    // zero only when it is not finite.
    static_assert(sizeof(Point) == 2 * sizeof(float));
    const float* xy = &points[0].x;
    // The first point fills both halves, so lanes 0 and 2 hold x and lanes 1 and 3 hold y, as in
    // each later load. Seeding low and high with it avoids artificial start values.
    const __m128 first = _mm_setr_ps(xy[0], xy[1], xy[0], xy[1]);
    __m128 low[2] = {first, first};
    __m128 high[2] = {first, first};
    __m128 odd[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
    std::size_t i = 0;
    // Each step takes four points: k = 0 loads points i and i + 1, k = 1 loads i + 2 and i + 3.
    for (; i + 4 <= count; i += 4) {
        for (int k = 0; k < 2; ++k) {
            const __m128 v = _mm_loadu_ps(xy + 2 * i + 4 * k);
            low[k] = _mm_min_ps(low[k], v);
            high[k] = _mm_max_ps(high[k], v);
            // The difference is NaN for an infinite or NaN coordinate, and OR keeps those bits
            // set. This needs its own register because the minimum and maximum can drop a NaN.
            odd[k] = _mm_or_ps(odd[k], _mm_sub_ps(v, v));
        }
    }
    // The last one to three points are doubled into a register, so nothing past the end of the
    // array is read.
    for (; i < count; ++i) {
        const __m128 v = _mm_setr_ps(xy[2 * i], xy[2 * i + 1], xy[2 * i], xy[2 * i + 1]);
        low[0] = _mm_min_ps(low[0], v);
        high[0] = _mm_max_ps(high[0], v);
        odd[0] = _mm_or_ps(odd[0], _mm_sub_ps(v, v));
    }
    __m128 lo = _mm_min_ps(low[0], low[1]);
    __m128 hi = _mm_max_ps(high[0], high[1]);
    const __m128 bad = _mm_or_ps(odd[0], odd[1]);
    // NaN compares unequal even to itself, so one bad coordinate anywhere sets a bit of the mask.
    if (_mm_movemask_ps(_mm_cmpneq_ps(bad, _mm_setzero_ps())) != 0)
        return std::nullopt;
    // The upper pair of lanes is folded onto the lower one; after that only lanes 0 and 1 matter.
    lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
    hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lo);
    _mm_store_ps(h, hi);
    return PointBounds{{l[0], l[1]}, {h[0], h[1]}};
#else
    PointBounds bounds{points[0], points[0]};
    for (std::size_t i = 0; i < count; ++i) {
        const Point p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
        bounds.low = {std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y)};
        bounds.high = {std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y)};
    }
    return bounds;
#endif
}

IntRect intersect(const IntRect& a, const IntRect& b)
{
    // The edges are 64-bit because x + width may exceed an int. Rectangles that only touch have
    // right equal to left and count as not meeting.
    const long long left = std::max(a.x, b.x);
    const long long top = std::max(a.y, b.y);
    const long long right = std::min(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom = std::min(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

IntRect unite(const IntRect& a, const IntRect& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool fitsInt16(long long v)
{
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

int fontPointSize(float size, double zoom)
{
    // Size 12 at zoom 1.5 gives 18; size 0.2 at zoom 1 rounds to 0 and is raised to 1.
    return std::max(1, saturatingTruncate(std::floor(size * zoom + 0.5)));
}

std::vector<Point> arcPoints(Point centre, float rx, float ry, float rotation, float start, float sweep)
{
    std::vector<Point> points;
    if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotation) || !std::isfinite(start)
        || !std::isfinite(sweep))
        return points;
    // The clamp bounds the number of points, and the finite test above must come first, as a NaN
    // passes through clamp and cannot be converted to int.
    sweep = std::clamp(sweep, -kTwoPi, kTwoPi);
    // The count is truncated and the sweep then divided evenly, so both ends are exact: a sweep of
    // 0.05 gives n = 2 and 3 points, a full turn n = 314 and 315 points.
    const int n = static_cast<int>(std::fabs(sweep) / kArcStep);
    if (n == 0)
        return points;
    const float cr = std::cos(rotation);
    const float sr = std::sin(rotation);
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float o = static_cast<float>(i) / static_cast<float>(n) * sweep + start;
        // Turns the direction o seen from the centre into the ellipse's own parameter. With rx 2,
        // ry 1 and o at 45 degrees, t is about 1.107 and the point about (0.894, 0.894), which
        // does lie at 45 degrees.
        const float t = std::atan2(std::sin(o) / ry, std::cos(o) / rx);
        const float ct = std::cos(t);
        const float st = std::sin(t);
        points.push_back({centre.x + rx * ct * cr - ry * st * sr, centre.y + rx * ct * sr + ry * st * cr});
    }
    return points;
}

std::array<Point, 3> arrowHeadPoints(Point tip, float direction, float length)
{
    // The wings lie 22.5 degrees to each side of the backward direction. Direction 0 and length
    // 100 give a wing of 5 and points about 4.62 behind the tip and 1.91 to each side.
    const float wing = length * 0.05f;
    const float a = intoHalfOpenTurn(direction + kPi - kEighthPi);
    const float b = intoHalfOpenTurn(direction - kPi + kEighthPi);
    return {Point{tip.x + wing * std::cos(a), tip.y + wing * std::sin(a)},
            Point{tip.x + wing * std::cos(b), tip.y + wing * std::sin(b)}, tip};
}

std::vector<DeviceSegment> markerSegments(int type, DevicePoint at, unsigned size)
{
    // The cap keeps the conversion to int and sums such as 2 * a + 1 in range for a huge size.
    const int a = static_cast<int>(std::min<unsigned>(size, std::numeric_limits<int>::max() / 4));
    const int x = at.x;
    const int y = at.y;
    std::vector<DeviceSegment> lines;
    switch (type) {
    case 0:
        // Ends are one past the last pixel meant: x 10 and size 2 run from 8 to 13, which is 8 to
        // 12 with the end left out, even about the centre.
        lines.push_back({{x - a, y}, {x + a + 1, y}});
        lines.push_back({{x, y - a}, {x, y + a + 1}});
        break;
    case 1:
        lines.push_back({{x - a, y - a}, {x + a + 1, y + a + 1}});
        lines.push_back({{x - a, y + a}, {x + a + 1, y - a - 1}});
        break;
    case 2: {
        // The disc is made of rows: full width up to h from the centre, then one pixel shorter at
        // each side per row. Size 4 has five full rows of 9 pixels, then rows of 7 and 5 above and
        // below.
        const int h = a / 2;
        for (int row = y - h; row <= y + h; ++row)
            lines.push_back({{x - a, row}, {x + a + 1, row}});
        for (int k = h + 1; k <= a; ++k) {
            const int inset = k - h;
            lines.push_back({{x - a + inset, y - k}, {x + a + 1 - inset, y - k}});
            lines.push_back({{x - a + inset, y + k}, {x + a + 1 - inset, y + k}});
        }
        break;
    }
    default: break;
    }
    return lines;
}

IntRect markerCircle(DevicePoint at, unsigned size)
{
    const int a = static_cast<int>(std::min<unsigned>(size, std::numeric_limits<int>::max() / 4));
    return {at.x - a, at.y - a, 2 * a + 1, 2 * a + 1};
}

IntRect inkLayerArea(const IntRect& visibleArea)
{
    return {visibleArea.x - kBitmapBorder, visibleArea.y - kBitmapBorder, visibleArea.width + 2 * kBitmapBorder,
            visibleArea.height + 2 * kBitmapBorder};
}

StrokeBitmap planStrokeBitmap(const IntRect& strokeRect, const IntRect& layerArea)
{
    StrokeBitmap plan;
    // The origin moves back by the border, so the extent grows by twice the border and one more:
    // 10 becomes 19. Extents near the int limit saturate.
    const auto widen = [](int extent) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(extent) + 2 * kBitmapBorder + 1,
                                                    std::numeric_limits<int>::max()));
    };
    const IntRect around{strokeRect.x - kBitmapBorder, strokeRect.y - kBitmapBorder, widen(strokeRect.width),
                         widen(strokeRect.height)};
    plan.area = intersect(around, layerArea);
    plan.visible = plan.area.width > 0 && plan.area.height > 0;
    if (!plan.visible)
        return plan;
    // The 16-bit test is on coordinates relative to the layer, up to the last pixel: left 32760
    // passes with width 8 and fails with width 9.
    const long long left = static_cast<long long>(strokeRect.x) - layerArea.x;
    const long long top = static_cast<long long>(strokeRect.y) - layerArea.y;
    plan.render = fitsInt16(left) && fitsInt16(left + strokeRect.width - 1) && fitsInt16(top)
               && fitsInt16(top + strokeRect.height - 1);
    return plan;
}

void splitRenderedPixels(const std::uint8_t* argb, std::size_t count, std::uint8_t* rgb, std::uint8_t* alpha)
{
    for (std::size_t i = 0; i < count; ++i) {
        const int a = argb[4 * i];
        alpha[i] = static_cast<std::uint8_t>(a);
        for (int c = 0; c < 3; ++c) {
            // With alpha 128, a blend of 127 gives colour 0. At low alpha, rounding can leave the
            // range, hence the clamp; at alpha 0 no colour can be recovered and the blend is kept.
            const int blended = argb[4 * i + 1 + c];
            // blended = 255 - (255 - colour) * a / 255, rounded.
            const int colour = a == 0 ? blended : 255 - ((255 - blended) * 255 + a / 2) / a;
            rgb[3 * i + c] = static_cast<std::uint8_t>(std::clamp(colour, 0, 255));
        }
    }
}

void premultiplyRenderedPixels(const std::uint8_t* argb, std::size_t count, std::uint32_t* pixels)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = argb + 4 * i;
        const int a = p[0];
        std::uint32_t word = static_cast<std::uint32_t>(a) << 24;
        // A blend of 200 at alpha 128 gives 73. The clamp holds each channel to at most alpha, as
        // premultiplied pixels require; the shifts 16, 8 and 0 place red, green and blue.
        for (int c = 0; c < 3; ++c)
            word |= static_cast<std::uint32_t>(std::clamp(p[1 + c] - 255 + a, 0, a)) << (16 - 8 * c);
        pixels[i] = word;
    }
}

} // namespace quillane
