// Natural cubic smoothing spline through a stroke's samples, handed out as a
// polyline that stays within a tolerance of the curve.
//
// Use: begin a stroke in one flavour (chord length or time), add its samples,
// then emit into a CurveSink. The fitter keeps its buffers between strokes, so
// one fitter serves many strokes without allocating once it has seen a long one.
#pragma once

#include <vector>

namespace qz {

// Receives the output of CurveFitter::emit: exactly one start(), then zero or
// more add(), in curve order. x and y are in the units the samples were given
// in and are always finite; w is the carried value of the samples (e.g. a pen
// width), linearly interpolated along the curve and passed through unchecked.
// A sink is called synchronously from emit and is never stored by the fitter.
class CurveSink {
public:
    virtual ~CurveSink() = default;
    virtual void start(double x, double y, double w) = 0;
    virtual void add(double x, double y, double w) = 0;
};

// Four doubles: a spline piece a + b·u + c·u² + d·u³ over [0, h], or the
// control values P0..P3 of one coordinate of a cubic Bezier.
struct CubicCurve {
    double v0 = 0.0;
    double v1 = 0.0;
    double v2 = 0.0;
    double v3 = 0.0;

    CubicCurve toBezier(double h) const;
    // de Casteljau at one half.
    void split(CubicCurve& left, CubicCurve& right) const;
};

// One row of the five-band system: the entries two and one places left of the
// diagonal, the diagonal, and one and two places right of it.
struct BandRow {
    double left2 = 0.0;
    double left1 = 0.0;
    double diagonal = 0.0;
    double right1 = 0.0;
    double right2 = 0.0;
};

// Squared distance from P to the segment AB (to A when the segment is a point).
double segmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by);

class CurveFitter {
public:
    // Each halving of a Bezier shrinks its control points' distance from the
    // chord about fourfold, so a finite positive tolerance is met long before
    // this; it only stops a tolerance of 0 or a runaway curve.
    static constexpr int maxSubdivisionDepth = 10;

    double smoothing = 0.03;
    double precisionSquared = 0.0016;
    std::vector<double> intervals;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> values;
    std::vector<BandRow> bands;
    std::vector<BandRow> factors;
    std::vector<CubicCurve> xCurves;
    std::vector<CubicCurve> yCurves;
    double lastTime = 0.0;

    void setSmoothing(double s) { smoothing = s; }
    void setPrecision(double p) { precisionSquared = p * p; }

    // Chord-length flavour: the parameter runs along the distance between
    // samples; a sample within 1e-6 of the last accepted one is dropped.
    void beginByDistance(double x, double y, double w);
    void addSampleByDistance(double x, double y, double w);

    // Time flavour: the first sample counts as time 0 whatever t says, so
    // callers pass times relative to it; a sample whose squared distance to
    // the last accepted one is at most 1e-6 is dropped.
    void begin(double x, double y, double t, double w);
    void addSample(double x, double y, double t, double w);

    void reserve(int n);
    int sampleCount() const { return static_cast<int>(xs.size()); }

    // Fits x and y. False when the elimination meets a zero pivot, when the
    // weight or the result is not finite, or with fewer than two samples.
    bool fit();

    // The fitted curve (four or more samples and a successful fit), else the
    // finite samples as they are. May be repeated until the next begin.
    void emit(CurveSink& sink);

private:
    double smoothingWeight() const;
    bool factorise(double mu);
    void solve(const std::vector<double>& v, std::vector<CubicCurve>& curves, double lambda);
    bool curvesAreFinite() const;
    void flatten(CurveSink& sink, const CubicCurve& bx, const CubicCurve& by, double w0, double w1,
                 int depth) const;
    void emitSamples(CurveSink& sink) const;

    std::vector<double> work; // right-hand side, then the solution
};

} // namespace qz
