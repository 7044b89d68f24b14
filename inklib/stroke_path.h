// The outline of a drawn stroke or polyline: a band around the points whose
// half width varies from point to point, with round caps and round outer
// joins, or the polygon of a round dot for a single point. Arcs are divided
// so that every chord stays within the tolerance of the true circle.
#pragma once

#include "curve_fitter.h"

#include <vector>

namespace qz {

class Rasterizer;

// Receives outline points in pixels; the first of each contour is a move.
class OutlineSink {
public:
    virtual ~OutlineSink() = default;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
};

// Also the sink of the curve fitter, so a smoothed stroke goes straight in.
class StrokePath : public CurveSink {
public:
    double tolerance = 0.125; // largest distance in pixels between an arc and its chords
    double width = 1.0;       // nominal full width in pixels

    // Points are in pixels, each with a width weight: the half width at a
    // point is width / 2 * weight. Points with a non-finite value are
    // dropped and negative weights count as 0.
    void start(double x, double y, double w) override;
    // An exact repeat of the last point is dropped, weight and all.
    void add(double x, double y, double w) override;
    void reserve(int n);

    int size() const { return static_cast<int>(xs_.size()); }
    const std::vector<double>& xs() const { return xs_; }
    const std::vector<double>& ys() const { return ys_; }
    const std::vector<double>& weights() const { return weights_; }

    // The band around two or more points; nothing for fewer.
    void outline(Rasterizer& rasterizer) const;
    void outline(OutlineSink& sink) const;
    // The polygon of a dot around the first point.
    void dot(Rasterizer& rasterizer) const;
    void dot(OutlineSink& sink) const;

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> weights_;
};

} // namespace qz
