// The ink of a field as the engine resampled it for a two-dimensional
// recognition, which the ranges of its result count in.
#pragma once

#include "document/stroke_list.h"
#include "engine/include/qz_engine.h"

#include <cstdint>

namespace quillane {

// The engine's resampled ink: all points, x and y interleaved, and per stroke
// the index one past its last point.
struct EngineInk2D {
    const float* points = nullptr;
    std::int32_t pointCount = 0;
    const std::int32_t* strokeEnds = nullptr;
    std::int32_t strokeCount = 0;
};

class ResampledInk2D {
public:
    // Empty; the source is the engine view the ink is read through.
    explicit ResampledInk2D(qzEngine source) : source_(source) {}
    virtual ~ResampledInk2D();

    // Appends one stroke per stroke of the engine's ink, from the end of the
    // one before (0 for the first) to its own end. Ends out of order or
    // beyond the points are held to them, so a bad view never reads past it.
    void readEngineInk(const EngineInk2D& ink);

    const StrokeList& strokes() const { return strokes_; }
    qzEngine source() const { return source_; }

private:
    StrokeList strokes_;
    qzEngine source_;
};

// The resampled ink of a recognizer's last run, through the engine's view;
// valid until the recognizer runs again or is released. A failed engine call
// throws QuillaneException with the engine's error name.
EngineInk2D readEngineInk2D(qzEngine view, qzObject recognizer);

} // namespace quillane
