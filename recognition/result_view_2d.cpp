// The engine's view of a two-dimensional recognizer's last run: its
// resampled ink, and the items of its result with their ranges, boxes and
// point mapping.
#include "recognition/engine_calls.h"
#include "recognition/resampled_ink_2d.h"
#include "recognition/result_ink_ranges.h"

#include "engine/include/qz_engine_music.h"

namespace quillane {

namespace {

// A negative count is treated as a failed call and goes through checkEngineCall before any loop
// uses it. Zero is a valid count and simply gives an empty loop.
std::int32_t checkedCount(qzEngine view, std::int32_t count)
{
    checkEngineCall(view, count >= 0);
    return count;
}

} // namespace

EngineInk2D readEngineInk2D(qzEngine view, qzObject recognizer)
{
    const auto& table = requireEngineInterface<qzResultView2DTable>(view, QZ_IF_RESULT_VIEW_2D);
    EngineInk2D ink;
    ink.pointCount = checkedCount(view, table.pointCount(view, recognizer));
    ink.points = table.points(view, recognizer);
    // A null pointer is a failure here even when the count read before it is zero; the stroke ends
    // follow the same rule.
    checkEngineCall(view, ink.points != nullptr);
    ink.strokeCount = checkedCount(view, table.strokeCount(view, recognizer));
    ink.strokeEnds = table.strokeEnds(view, recognizer);
    checkEngineCall(view, ink.strokeEnds != nullptr);
    return ink;
}

// Everything is read into local variables, and the caller's record is assigned only once all calls
// have succeeded. A throw on the way therefore leaves the caller's old record as it was.
void readResultInkRanges(ResultInkRanges& ranges, qzEngine view, qzObject recognizer)
{
    const auto& table = requireEngineInterface<qzResultView2DTable>(view, QZ_IF_RESULT_VIEW_2D);
    const auto& mapping = requireEngineInterface<qzPointMappingTable>(view, QZ_IF_POINT_MAPPING);

    // Grown call by call: a count is only as good as the calls it announces.
    std::vector<EngineItem> items;
    const std::int32_t itemCount = checkedCount(view, table.itemCount(view, recognizer));
    for (std::int32_t i = 0; i < itemCount; ++i) {
        EngineItem& item = items.emplace_back();
        const std::int32_t rangeCount = checkedCount(view, table.itemRangeCount(view, recognizer, i));
        for (std::int32_t j = 0; j < rangeCount; ++j) {
            EngineItemRange& range = item.ranges.emplace_back();
            // The call has to deliver the engine's own stroke number as well, but only the input
            // stroke is kept, in range.stroke.
            std::int32_t engineStroke = 0;
            checkEngineCall(view, table.itemRange(view, recognizer, i, j, &engineStroke, &range.stroke,
                                                  &range.firstPoint, &range.lastPoint) == 1);
        }
        // Four floats are written as left, top, right, bottom. collectResultInkRanges later makes
        // a width and height of them: 10, 20, 40, 60 becomes x 10, y 20, width 30, height 40.
        checkEngineCall(view, table.itemBox(view, recognizer, i, item.box.data()) == 1);
    }
    std::array<float, 2> numbers{};
    checkEngineCall(view, table.resultNumbers(view, recognizer, numbers.data()) == 1);

    // The lambda holds references to locals of this call, which is enough because the mapping is
    // used only while collectResultInkRanges runs. It is not called for ranges whose stroke is -1.
    ranges = collectResultInkRanges(items, numbers, [&](std::int32_t stroke, float point) {
        qzInkPosition position{};
        checkEngineCall(view, mapping.mapPoint(view, recognizer, stroke, point, &position) == 1);
        return InkPosition{position.list, position.stroke, position.point};
    });
}

} // namespace quillane
