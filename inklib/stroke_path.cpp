#include "stroke_path.h"

#include "fixed_point.h"
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qz {

namespace {

constexpr double kPi = std::numbers::pi;
// Far beyond any buffer; keeps every outline coordinate finite.
constexpr double kCoordinateLimit = 16777216.0;
constexpr double kMaxRadius = 16777216.0;
// Bounds the work of one arc when the radius is huge or the tolerance tiny
// or invalid; a chord of a radius-2^22 arc at this count is still sub-pixel
// close to the circle at every sensible tolerance.
constexpr int kMaxArcPoints = 8192;

double clampCoordinate(double v)
{
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

// Angle between neighbouring arc points of the radius whose chords keep
// within the tolerance of the circle.
double arcStep(double radius, double tolerance)
{
    return 2.0 * std::acos(radius / (radius + tolerance));
}

int arcCount(double angle, double step)
{
    if (!(step > 0.0))
        return kMaxArcPoints;
    const double n = std::trunc(angle / step);
    return n >= kMaxArcPoints ? kMaxArcPoints : saturateToInt32(n);
}

// Nominal half width, or a negative value when nothing is to be drawn.
double halfWidth(double width)
{
    const double h = width / 2.0;
    if (!(h > 0.0) || !std::isfinite(h))
        return -1.0;
    return std::min(h, kMaxRadius);
}

class RasterizerSink final : public OutlineSink {
public:
    explicit RasterizerSink(Rasterizer& rasterizer) : rasterizer_(rasterizer) {}
    void moveTo(double x, double y) override { rasterizer_.moveToPixel(x, y); }
    void lineTo(double x, double y) override { rasterizer_.lineToPixel(x, y); }

private:
    Rasterizer& rasterizer_;
};

} // namespace

void StrokePath::start(double x, double y, double w)
{
    xs_.clear();
    ys_.clear();
    weights_.clear();
    add(x, y, w);
}

void StrokePath::add(double x, double y, double w)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w))
        return;
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    if (!xs_.empty() && xs_.back() == x && ys_.back() == y)
        return;
    xs_.push_back(x);
    ys_.push_back(y);
    weights_.push_back(std::max(w, 0.0));
}

void StrokePath::reserve(int n)
{
    if (n <= 0)
        return;
    xs_.reserve(static_cast<size_t>(n));
    ys_.reserve(static_cast<size_t>(n));
    weights_.reserve(static_cast<size_t>(n));
}

void StrokePath::outline(Rasterizer& rasterizer) const
{
    RasterizerSink sink(rasterizer);
    outline(sink);
}

void StrokePath::dot(Rasterizer& rasterizer) const
{
    RasterizerSink sink(rasterizer);
    dot(sink);
}

void StrokePath::outline(OutlineSink& sink) const
{
    const int n = size();
    const double h = halfWidth(width);
    if (n < 2 || h < 0.0)
        return;
    const double step = arcStep(h, tolerance);
    const int capCount = std::max(arcCount(kPi, step), 3);
    const auto& x = xs_;
    const auto& y = ys_;

    auto radius = [&](int k) { return std::min(h * weights_[k], kMaxRadius); };
    // Points 1..count-1 of an arc around point k, from the angle `from`
    // through `sweep`; the ends are left to the neighbouring side lines.
    bool first = true;
    auto arc = [&](int k, double from, double sweep, int count) {
        const double r = radius(k);
        for (int i = 1; i < count; ++i) {
            const double angle = from + i * sweep / count;
            const double px = x[k] + r * std::cos(angle);
            const double py = y[k] + r * std::sin(angle);
            if (first)
                sink.moveTo(px, py);
            else
                sink.lineTo(px, py);
            first = false;
        }
    };
    // Side point of point k for the segment a -> b; side +1 is the first side.
    auto sidePoint = [&](int a, int b, int k, double side) {
        const double dx = x[b] - x[a];
        const double dy = y[b] - y[a];
        const double length = std::hypot(dx, dy);
        const double r = side * radius(k);
        sink.lineTo(x[k] + r * (dy / length), y[k] - r * (dx / length));
    };
    auto turn = [](double alpha, double beta) {
        const double delta = beta - alpha;
        return delta < 0.0 ? delta + 2.0 * kPi : delta;
    };

    arc(0, std::atan2(x[1] - x[0], y[0] - y[1]), kPi, capCount);
    for (int k = 1; k < n; ++k) {
        sidePoint(k - 1, k, k - 1, 1.0);
        sidePoint(k - 1, k, k, 1.0);
        if (k < n - 1) {
            const double alpha = std::atan2(x[k - 1] - x[k], y[k] - y[k - 1]);
            const double beta = std::atan2(x[k] - x[k + 1], y[k + 1] - y[k]);
            const double delta = turn(alpha, beta);
            if (delta <= kPi)
                arc(k, alpha, delta, arcCount(delta, step));
        }
    }
    arc(n - 1, std::atan2(x[n - 2] - x[n - 1], y[n - 1] - y[n - 2]), kPi, capCount);
    for (int k = n - 1; k >= 1; --k) {
        if (k < n - 1) {
            const double alpha = std::atan2(x[k + 1] - x[k], y[k] - y[k + 1]);
            const double beta = std::atan2(x[k] - x[k - 1], y[k - 1] - y[k]);
            const double delta = turn(alpha, beta);
            // Strictly less here: a full reversal gets its join on the first side only.
            if (delta < kPi)
                arc(k, alpha, delta, arcCount(delta, step));
        }
        sidePoint(k - 1, k, k, -1.0);
        sidePoint(k - 1, k, k - 1, -1.0);
    }
}

void StrokePath::dot(OutlineSink& sink) const
{
    const double h = halfWidth(width);
    if (xs_.empty() || h < 0.0)
        return;
    // Unlike the caps, the dot's step follows its weighted radius.
    const double rho = std::min(h * weights_[0], kMaxRadius);
    const int count = std::max(arcCount(2.0 * kPi, arcStep(rho, tolerance)), 6);
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * kPi * i / count;
        const double px = xs_[0] + rho * std::cos(angle);
        const double py = ys_[0] + rho * std::sin(angle);
        if (i == 0)
            sink.moveTo(px, py);
        else
            sink.lineTo(px, py);
    }
}

} // namespace qz
