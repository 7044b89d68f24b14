/*
 * Turns a stroke's samples into a smoothed polyline. The begin and add methods fill parallel lists
 * of samples, with one interval fewer than samples; emitting runs the fit, converts each spline
 * piece to a Bezier and halves it until it is flat enough. The fit factorises one band matrix and
 * solves it twice, for x and for y, so the factors must be ready before either solve. When there
 * are too few samples or the fit fails, the samples themselves go to the sink.
 */
#include "curve_fitter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qz {

namespace {

constexpr double minDistance = 1e-6;

// A size hint from a file must not reserve without bound; longer strokes still
// grow their vectors as samples arrive.
constexpr int maxReserve = 1 << 20;

// Halves without overflowing for values near the double range; for any other
// value this equals (a + b) / 2 exactly.
inline double mid(double a, double b) { return 0.5 * a + 0.5 * b; }

} // namespace

// P1 and P2 lie a third of h along the tangents at the two ends, and P3 is the piece's value at h.
// For 3·u² over h = 1 (v2 = 3, the rest 0) the control values are 0, 0, 1, 3.
CubicCurve CubicCurve::toBezier(double h) const
{
    const double a = v0, b = v1, c = v2, d = v3;
    return {a, a + b * h / 3.0, a + (2.0 * b + c * h) * h / 3.0, ((d * h + c) * h + b) * h + a};
}

// The last average is the curve's own midpoint; it ends one half and begins the other, so they
// join exactly. 0, 0, 1, 3 splits into 0, 0, 0.25, 0.75 and 0.75, 1.25, 2, 3.
void CubicCurve::split(CubicCurve& left, CubicCurve& right) const
{
    const double m01 = mid(v0, v1);
    const double m12 = mid(v1, v2);
    const double m23 = mid(v2, v3);
    const double l2 = mid(m01, m12);
    const double r1 = mid(m12, m23);
    const double m = mid(l2, r1);
    const double p0 = v0, p3 = v3; // left or right may alias *this
    left = {p0, m01, l2, m};
    right = {m, r1, m23, p3};
}

double segmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by)
{
    const double ux = bx - ax, uy = by - ay;
    const double wx = px - ax, wy = py - ay;
    // The projection is left unscaled, to be compared with the squared length. A zero-length
    // segment gives t = 0 and returns at the first test, so the division at the end does not meet
    // l = 0.
    const double t = wx * ux + wy * uy;
    if (t <= 0.0)
        return wx * wx + wy * wy;
    const double l = ux * ux + uy * uy;
    if (t >= l) {
        const double vx = px - bx, vy = py - by;
        return vx * vx + vy * vy;
    }
    const double cross = wx * uy - wy * ux;
    return cross * cross / l;
}

void CurveFitter::beginByDistance(double x, double y, double w)
{
    intervals.clear();
    xs.clear();
    ys.clear();
    values.clear();
    xs.push_back(x);
    ys.push_back(y);
    values.push_back(w);
}

void CurveFitter::addSampleByDistance(double x, double y, double w)
{
    if (xs.empty())
        return; // no begin: nothing to measure from
    const double dx = x - xs.back(), dy = y - ys.back();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > minDistance) {
        intervals.push_back(d);
        xs.push_back(x);
        ys.push_back(y);
        values.push_back(w);
    }
}

void CurveFitter::begin(double x, double y, double /*t*/, double w)
{
    beginByDistance(x, y, w);
    lastTime = 0.0;
}

void CurveFitter::addSample(double x, double y, double t, double w)
{
    if (xs.empty())
        return;
    const double dx = x - xs.back(), dy = y - ys.back();
    if (dx * dx + dy * dy > minDistance) {
        // lastTime moves only with accepted samples, so the time of dropped ones joins the next
        // interval: accepted at 10, dropped at 20, accepted at 30 gives 20.
        intervals.push_back(t - lastTime);
        xs.push_back(x);
        ys.push_back(y);
        values.push_back(w);
        lastTime = t;
    }
}

void CurveFitter::reserve(int n)
{
    n = std::min(n, maxReserve);
    if (n <= 0)
        return;
    const auto count = static_cast<size_t>(n);
    intervals.reserve(count - 1);
    xs.reserve(count);
    ys.reserve(count);
    values.reserve(count);
}

// λ = s⁴·N/L; NaN when there is no positive finite length to spread it over.
double CurveFitter::smoothingWeight() const
{
    double length = 0.0;
    for (double h : intervals)
        length += h;
    if (!(length > 0.0) || !std::isfinite(length))
        return std::nan("");
    const double s2 = smoothing * smoothing;
    return s2 * s2 * static_cast<double>(xs.size()) / length;
}

// Builds the band rows of the inner samples and factorises them in place
// (no pivoting). The matrix is the same for x and y, so it is done once.
bool CurveFitter::factorise(double mu)
{
    const size_t n = xs.size();
    // Only inner samples have an unknown, so row i belongs to sample i + 1. Two samples give no
    // rows at all and the fit becomes a straight line.
    const size_t rows = n - 2;
    bands.assign(rows, BandRow{});
    for (size_t i = 0; i < rows; ++i) {
        const size_t k = i + 1;
        const double hp = intervals[k - 1];
        const double hk = intervals[k];
        const double ip = 1.0 / hp, ik = 1.0 / hk;
        BandRow& row = bands[i];
        // With all intervals 1 a full row reads mu, 1 - 4·mu, 4 + 6·mu, 1 - 4·mu, mu; at mu = 0
        // this is the 1, 4, 1 of the interpolating spline.
        row.diagonal = mu * (ip * ip + (ip + ik) * (ip + ik) + ik * ik) + 2.0 * (hp + hk);
        if (i + 1 < rows) {
            const double hn = intervals[k + 1];
            row.right1 = hk - mu * (ip + 2.0 / hk + 1.0 / hn) / hk;
            bands[i + 1].left1 = row.right1;
        }
        if (i + 2 < rows) {
            row.right2 = mu / (hk * intervals[k + 1]);
            bands[i + 2].left2 = row.right2;
        }
    }

    // Afterwards left1 and left2 hold the elimination multipliers, and the diagonal and right
    // entries the upper triangle; solve relies on this layout.
    factors.assign(bands.begin(), bands.end());
    for (size_t i = 0; i < rows; ++i) {
        const BandRow& pivotRow = factors[i];
        const double pivot = pivotRow.diagonal;
        if (pivot == 0.0)
            return false;
        if (i + 1 < rows) {
            BandRow& r = factors[i + 1];
            const double l = r.left1 / pivot;
            r.left1 = l;
            r.diagonal -= l * pivotRow.right1;
            r.right1 -= l * pivotRow.right2;
        }
        if (i + 2 < rows) {
            BandRow& r = factors[i + 2];
            const double l = r.left2 / pivot;
            r.left2 = l;
            r.left1 -= l * pivotRow.right1;
            r.diagonal -= l * pivotRow.right2;
        }
    }
    return true;
}

void CurveFitter::solve(const std::vector<double>& v, std::vector<CubicCurve>& curves, double lambda)
{
    const size_t n = v.size();
    const size_t rows = n - 2;
    const std::vector<double>& h = intervals;

    work.resize(rows);
    for (size_t i = 0; i < rows; ++i) {
        const size_t k = i + 1;
        work[i] = 3.0 * ((v[k + 1] - v[k]) / h[k] - (v[k] - v[k - 1]) / h[k - 1]);
    }
    for (size_t i = 0; i < rows; ++i) {
        if (i + 1 < rows)
            work[i + 1] -= factors[i + 1].left1 * work[i];
        if (i + 2 < rows)
            work[i + 2] -= factors[i + 2].left2 * work[i];
    }
    // Back substitution runs from the last row, since each unknown needs the two after it; testing
    // before the decrement lets the unsigned index stop at 0.
    for (size_t i = rows; i-- > 0;) {
        double c = work[i];
        if (i + 1 < rows)
            c -= factors[i].right1 * work[i + 1];
        if (i + 2 < rows)
            c -= factors[i].right2 * work[i + 2];
        work[i] = c / factors[i].diagonal;
    }

    // The first and last v2 stay 0, which is the natural end condition.
    curves.assign(n, CubicCurve{});
    for (size_t i = 0; i < rows; ++i)
        curves[i + 1].v2 = work[i];

    // The fitted values move off the samples in proportion to lambda; at lambda = 0 the curve
    // would pass through them.
    const double twoLambda = 2.0 * lambda;
    curves[0].v0 = v[0] - twoLambda * (curves[1].v2 - curves[0].v2) / h[0];
    for (size_t k = 1; k + 1 < n; ++k) {
        const double ck = curves[k].v2;
        curves[k].v0 = v[k] - twoLambda * (curves[k - 1].v2 / h[k - 1] - (1.0 / h[k - 1] + 1.0 / h[k]) * ck
                                           + curves[k + 1].v2 / h[k]);
    }
    curves[n - 1].v0 = v[n - 1] - twoLambda * (curves[n - 2].v2 - curves[n - 1].v2) / h[n - 2];

    // Needs every v0 and v2 in place, because each piece reads those of its successor. The last
    // entry keeps only its value, as no piece starts there.
    for (size_t k = 0; k + 1 < n; ++k) {
        CubicCurve& piece = curves[k];
        const double c0 = piece.v2, c1 = curves[k + 1].v2;
        piece.v1 = (curves[k + 1].v0 - piece.v0) / h[k] - (2.0 * c0 + c1) * h[k] / 3.0;
        piece.v3 = (c1 - c0) / (3.0 * h[k]);
    }
}

// Zero or repeated time intervals, or an overflowing weight, pass the pivot
// test and leave NaN or infinities in the pieces; those must not reach a sink.
bool CurveFitter::curvesAreFinite() const
{
    auto finite = [](const CubicCurve& c) {
        return std::isfinite(c.v0) && std::isfinite(c.v1) && std::isfinite(c.v2) && std::isfinite(c.v3);
    };
    const size_t pieces = intervals.size();
    for (size_t k = 0; k < pieces; ++k) {
        if (!finite(xCurves[k].toBezier(intervals[k])) || !finite(yCurves[k].toBezier(intervals[k])))
            return false;
    }
    return std::isfinite(xCurves[pieces].v0) && std::isfinite(yCurves[pieces].v0);
}

bool CurveFitter::fit()
{
    if (xs.size() < 2)
        return false;
    const double lambda = smoothingWeight();
    if (!std::isfinite(lambda))
        return false;
    // The factor 6 is the 3 of solve's right-hand side times the 2·lambda by which it moves the
    // values; change them together.
    if (!factorise(6.0 * lambda))
        return false;
    solve(xs, xCurves, lambda);
    solve(ys, yCurves, lambda);
    return curvesAreFinite();
}

void CurveFitter::emit(CurveSink& sink)
{
    const size_t n = xs.size();
    if (n == 0)
        return;
    if (n < 4 || !fit()) {
        emitSamples(sink);
        return;
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        const CubicCurve bx = xCurves[k].toBezier(intervals[k]);
        const CubicCurve by = yCurves[k].toBezier(intervals[k]);
        if (k == 0)
            sink.start(bx.v0, by.v0, values[0]);
        flatten(sink, bx, by, values[k], values[k + 1], 0);
    }
}

void CurveFitter::flatten(CurveSink& sink, const CubicCurve& bx, const CubicCurve& by, double w0, double w1,
                          int depth) const
{
    // A Bezier stays within the hull of its control points, so having both inner ones close to the
    // chord bounds the whole part. The default 0.0016 is a distance of 0.04.
    const bool flat =
        segmentDistanceSquared(bx.v1, by.v1, bx.v0, by.v0, bx.v3, by.v3) < precisionSquared
        && segmentDistanceSquared(bx.v2, by.v2, bx.v0, by.v0, bx.v3, by.v3) < precisionSquared;
    // At depth 10 a piece has become at most 1024 line segments.
    if (flat || depth >= maxSubdivisionDepth) {
        sink.add(bx.v3, by.v3, w1);
        return;
    }
    CubicCurve lx, rx, ly, ry;
    bx.split(lx, rx);
    by.split(ly, ry);
    const double wm = mid(w0, w1);
    flatten(sink, lx, ly, w0, wm, depth + 1);
    flatten(sink, rx, ry, wm, w1, depth + 1);
}

// The fallback path: samples as given, skipping any that are not finite.
void CurveFitter::emitSamples(CurveSink& sink) const
{
    bool started = false;
    for (size_t i = 0; i < xs.size(); ++i) {
        // The start goes to the first finite sample, which need not be the first sample.
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        if (started) {
            sink.add(xs[i], ys[i], values[i]);
        } else {
            sink.start(xs[i], ys[i], values[i]);
            started = true;
        }
    }
}

} // namespace qz
