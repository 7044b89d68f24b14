#include "document/guide_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillane {

namespace {

struct TurnRules {
    bool wholeUnits;     // compare y truncated to whole numbers
    bool runMiddle;      // a turn after a flat run lies in its middle
    bool flatGivesBoth;  // a stroke that never moves up or down counts
    std::size_t minimumPoints;
};

int direction(float from, float to, bool wholeUnits)
{
    const double a = wholeUnits ? std::trunc(from) : from;
    const double b = wholeUnits ? std::trunc(to) : to;
    return (b > a) - (b < a);
}

void collectTurns(const Stroke& stroke, const TurnRules& rules, StrokeTurns& turns)
{
    const std::size_t n = stroke.size();
    if (n == 0 || n < rules.minimumPoints)
        return;
    // The run [first, last] of equal y ends where the pen leaves it.
    auto at = [&](std::size_t first, std::size_t last, bool useFirst) {
        if (rules.runMiddle)
            return Point{(stroke[first].x + stroke[last].x) / 2.0f, stroke[first].y};
        return useFirst ? stroke[first] : stroke[last];
    };
    int heading = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const int d = direction(stroke[i - 1].y, stroke[i].y, rules.wholeUnits);
        if (d == 0)
            continue;
        if (d != heading) {
            // Moving down (y growing) starts from a top.
            const Point p = at(runStart, i - 1, heading == 0);
            (d > 0 ? turns.tops : turns.bottoms).push_back(p);
        }
        heading = d;
        runStart = i;
    }
    if (heading == 0) {
        if (rules.flatGivesBoth) {
            const Point p = at(0, n - 1, false);
            turns.tops.push_back(p);
            turns.bottoms.push_back(p);
        }
        return;
    }
    const Point last = rules.runMiddle ? at(runStart, n - 1, false) : stroke[n - 1];
    (heading > 0 ? turns.bottoms : turns.tops).push_back(last);
}

// Where each line starts, in deviations of the turns' heights from their
// mean (S), and how far it may move, as prior variances in squared
// deviations (P); lines in the order descender, baseline, midline,
// ascender. Case 3 is the one the estimation uses.
struct LineModel {
    std::array<double, 4> start;
    std::array<double, 4> prior;
};
constexpr LineModel kModels[] = {
    {{4.0, 0.8, -1.12, -4.0}, {2.0, 4.0, 4.0, 2.0}},
    {{3.0, 1.06, 0.1, -1.32}, {2.0, 4.0, 1.0, 2.0}},
    {{1.55, -0.05, -1.05, -3.0}, {2.0, 1.0, 4.0, 2.0}},
    {{2.6, 0.5, -0.65, -3.0}, {2.0, 4.0, 4.0, 2.0}},
};
constexpr int kModelCase = 3;
constexpr double kLikelihoodVariance = 0.25;  // times the variance of y
constexpr double kLineWeight = 1.0;
constexpr double kThresholdFactor = 0.75;
constexpr double kFirstRoundFactor = 0.25;
constexpr int kMaxRounds = 20;
constexpr double kSlopePull = 0.1;
constexpr double kSettled = 0.01;

double density(double residual, double variance)
{
    return std::exp(-residual * residual / (2.0 * variance)) / std::sqrt(2.0 * std::numbers::pi * variance);
}

} // namespace

StrokeTurns displayedTurns(const StrokeList& strokes)
{
    StrokeTurns turns;
    for (const Stroke& stroke : strokes)
        collectTurns(stroke, {false, true, true, 1}, turns);
    return turns;
}

StrokeTurns estimationTurns(const StrokeList& strokes)
{
    StrokeTurns turns;
    for (const Stroke& stroke : strokes)
        collectTurns(stroke, {true, false, false, 2}, turns);
    if (turns.tops.empty() && turns.bottoms.empty()) {
        for (const Stroke& stroke : strokes) {
            if (!stroke.empty()) {
                turns.tops.push_back(stroke.front());
                turns.bottoms.push_back(stroke.front());
                break;
            }
        }
    }
    return turns;
}

GuideLineEstimate estimateGuideLines(const StrokeList& strokes)
{
    const StrokeTurns turns = estimationTurns(strokes);
    const std::size_t count = turns.tops.size() + turns.bottoms.size();
    if (count == 0)
        return {};

    double sumX = 0.0;
    double sumY = 0.0;
    for (const auto* list : {&turns.tops, &turns.bottoms}) {
        for (const Point& p : *list) {
            sumX += p.x;
            sumY += p.y;
        }
    }
    const double meanX = sumX / static_cast<double>(count);
    const double meanY = sumY / static_cast<double>(count);
    double squares = 1e-6;
    for (const auto* list : {&turns.tops, &turns.bottoms}) {
        for (const Point& p : *list)
            squares += (p.y - meanY) * (p.y - meanY);
    }
    const double variance = squares / static_cast<double>(count);
    const double sigma = std::sqrt(variance);

    const LineModel& model = kModels[kModelCase];
    const double likelihood = kLikelihoodVariance * variance;
    std::array<double, 4> initial{};
    std::array<double, 4> prior{};
    for (int k = 0; k < 4; ++k) {
        initial[k] = meanY + model.start[k] * sigma;
        prior[k] = model.prior[k] * variance;
    }
    // Every line has the same variance and weight, so the mean of the four
    // peaks is one peak.
    const double peak = kLineWeight / std::sqrt(2.0 * std::numbers::pi * likelihood);

    double slope = 0.0;
    std::array<double, 4> positions = initial;
    int rounds = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        ++rounds;
        const double threshold = peak * kThresholdFactor * (round == 0 ? kFirstRoundFactor : 1.0);
        // Per line: count, sum of x - mean x, sum of y; and over every
        // assigned point the sums of u * u and u * y.
        std::array<double, 4> n{}, sumU{}, sumYk{};
        double sumUU = 0.0;
        double sumUY = 0.0;
        auto assign = [&](const std::vector<Point>& points, int lower) {
            for (const Point& p : points) {
                const double u = p.x - meanX;
                const double a = kLineWeight * density(p.y - slope * u - positions[lower], likelihood);
                const double b = kLineWeight * density(p.y - slope * u - positions[lower + 1], likelihood);
                const int k = b > a ? lower + 1 : lower;
                if (std::max(a, b) <= threshold)
                    continue;
                n[k] += 1.0;
                sumU[k] += u;
                sumYk[k] += p.y;
                sumUU += u * u;
                sumUY += u * p.y;
            }
        };
        assign(turns.bottoms, 0);
        assign(turns.tops, 2);

        // Least squares over the assigned points, residuals counted in
        // likelihood variances: each line is drawn toward its start with the
        // weight likelihood / prior, and the slope toward 0 with the weight
        // 0.1, which holds it level when few points spread along x.
        std::array<double, 4> w{};
        double slopeDenominator = sumUU + kSlopePull * likelihood;
        double slopeNumerator = sumUY;
        for (int k = 0; k < 4; ++k) {
            w[k] = likelihood / prior[k];
            slopeDenominator -= sumU[k] * sumU[k] / (n[k] + w[k]);
            slopeNumerator -= sumU[k] * (sumYk[k] + w[k] * initial[k]) / (n[k] + w[k]);
        }
        const double newSlope = slopeDenominator > 0.0 ? slopeNumerator / slopeDenominator : 0.0;
        double change = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double p = (sumYk[k] + w[k] * initial[k] - newSlope * sumU[k]) / (n[k] + w[k]);
            change += (p - positions[k]) * (p - positions[k]);
            positions[k] = p;
        }
        slope = newSlope;
        prior[0] *= 2.0;
        prior[3] *= 2.0;
        if (std::sqrt(change / 4.0) <= kSettled)
            break;
    }

    GuideLineEstimate estimate;
    estimate.slope = slope;
    estimate.rounds = rounds;
    for (int k = 0; k < 4; ++k)
        estimate.positions[k] = positions[k] - slope * meanX;
    return estimate;
}

void horizontalize(StrokeList& strokes, StrokeTurns& turns, GuideLineEstimate& estimate)
{
    const double s = estimate.slope;
    const double c = std::sqrt(1.0 + s * s);
    auto turn = [&](Point& p) {
        const double x = p.x;
        const double y = p.y;
        p = {static_cast<float>((x + s * y) / c), static_cast<float>((y - s * x) / c)};
    };
    for (Stroke& stroke : strokes)
        for (Point& p : stroke)
            turn(p);
    for (Point& p : turns.tops)
        turn(p);
    for (Point& p : turns.bottoms)
        turn(p);
    for (double& p : estimate.positions)
        p /= c;
    estimate.slope = 0.0;
}

} // namespace quillane
