/*
 * Splits the engine's flat point array into strokes, appended to those already held.
 */
#include "recognition/resampled_ink_2d.h"

#include <algorithm>

namespace quillane {

ResampledInk2D::~ResampledInk2D() = default;

void ResampledInk2D::readEngineInk(const EngineInk2D& ink)
{
    if (ink.strokeEnds == nullptr || ink.strokeCount <= 0)
        return;
    // Without points each stroke is still added, empty, which keeps stroke indices aligned.
    const std::int32_t pointCount = ink.points == nullptr ? 0 : std::max(ink.pointCount, 0);
    std::int32_t begin = 0;
    for (std::int32_t s = 0; s < ink.strokeCount; ++s) {
        // Ends 3, 2, 9 over 5 points become 3, 3, 5: strokes of 3, 0 and 2 points.
        const std::int32_t end = std::clamp(ink.strokeEnds[s], begin, pointCount);
        Stroke stroke;
        stroke.reserve(static_cast<std::size_t>(end - begin));
        for (std::int32_t i = begin; i < end; ++i)
            stroke.push_back({ink.points[2 * static_cast<std::size_t>(i)], ink.points[2 * static_cast<std::size_t>(i) + 1]});
        strokes_.push_back(std::move(stroke));
        begin = end;
    }
}

} // namespace quillane
