#include "ink_resampler.h"

#include "ink_model.h"

namespace qz {

template class InkResamplerT<int16_t>;
template class InkResamplerT<int32_t>;
template class InkResamplerT<float>;

namespace {

// Start and next points both become output points; the carried value is not
// used. Kept apart from InkResampler so its own virtual table stays as is.
class ResamplerSink final : public CurveSink {
public:
    explicit ResamplerSink(InkResampler& r) : resampler(r) {}
    void start(double x, double y, double) override { resampler.addPoint(x, y); }
    void add(double x, double y, double) override { resampler.addPoint(x, y); }

private:
    InkResampler& resampler;
};

} // namespace

void InkResampler::resample()
{
    clear();
    ResamplerSink sink(*this);
    fitter.emit(sink);
}

void InkStroke::resample(InkResampler& resampler) const
{
    if (points.empty())
        return;
    CurveFitter& fitter = resampler.fitter;
    fitter.reserve(pointCount());
    const InkPoint& first = points.front();
    fitter.beginByDistance(transformX(first.x, first.y), transformY(first.x, first.y), 1.0);
    for (size_t i = 1; i < points.size(); ++i) {
        const InkPoint& p = points[i];
        fitter.addSampleByDistance(transformX(p.x, p.y), transformY(p.x, p.y), 1.0);
    }
    resampler.resample();
}

void InkStroke::rescale(InkResampler& resampler) const
{
    resampler.clear();
    for (const InkPoint& p : points)
        resampler.addPoint(transformX(p.x, p.y), transformY(p.x, p.y));
}

} // namespace qz
