// The ink behind each item of a two-dimensional result, both as the engine
// resampled it and as it was written, and the cut points where the ranges of
// two items meet.
#pragma once

#include "engine/include/qz_engine.h"
#include "recognition/input_range.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillane {

// A point of an ink: its list, its stroke and its (fractional) point index.
struct InkPosition {
    std::int32_t list = 0;
    std::int32_t stroke = 0;
    float point = 0.0f;

    bool operator==(const InkPosition&) const = default;
};

struct ResultInkRange {
    InkPosition resampledFirst;
    InkPosition resampledLast;
    InkPosition inputFirst;
    InkPosition inputLast;

    bool operator==(const ResultInkRange&) const = default;
};

struct InkCut {
    InkPosition resampled;
    InkPosition input;

    bool operator==(const InkCut&) const = default;
};

struct ResultInkRanges {
    // Per item of the engine's result, its ranges.
    std::vector<std::vector<ResultInkRange>> items;
    // One per range, items in order: the box of the range's item.
    std::vector<CharacterBox> boxes;
    std::array<float, 2> numbers{};
    std::vector<InkCut> cuts;
};

// One range of an item as the engine gives it: the input stroke (-1 when the
// engine's stroke is none of the input) and its first and last point.
struct EngineItemRange {
    std::int32_t stroke = -1;
    float firstPoint = 0.0f;
    float lastPoint = 0.0f;
};

struct EngineItem {
    std::vector<EngineItemRange> ranges;
    std::array<float, 4> box{};  // left, top, right, bottom
};

// From a point of the engine's ink to the same point of the input ink.
using InkPointMapping = std::function<InkPosition(std::int32_t stroke, float point)>;

// The record of the items' ranges. The cuts are the positions that end more
// than one range, ascending, the i-th of the resampled ink paired with the
// i-th of the input ink; a range without input stroke takes no part in them.
ResultInkRanges collectResultInkRanges(const std::vector<EngineItem>& items, const std::array<float, 2>& numbers,
                                       const InkPointMapping& mapping);

// The same, read through the engine's view of a recognizer's last run. A
// failed engine call throws QuillaneException with the engine's error name.
void readResultInkRanges(ResultInkRanges& ranges, qzEngine view, qzObject recognizer);

} // namespace quillane
