#include "recognition/result_ink_ranges.h"

#include <cmath>
#include <map>
#include <tuple>

namespace quillane {

namespace {

using PositionKey = std::tuple<std::int32_t, std::int32_t, float>;

class EndCounts {
public:
    // A range counts each of its ends once, and a range of one point counts it
    // once. Positions off the ink, or with no number as point, end nothing.
    void add(const InkPosition& first, const InkPosition& last)
    {
        addOne(first);
        if (!(last == first))
            addOne(last);
    }

    // Positions that end more than one range, ascending.
    std::vector<InkPosition> shared() const
    {
        std::vector<InkPosition> positions;
        for (const auto& [key, count] : counts_) {
            if (count > 1)
                positions.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
        }
        return positions;
    }

private:
    void addOne(const InkPosition& p)
    {
        if (p.stroke != -1 && std::isfinite(p.point))
            ++counts_[{p.list, p.stroke, p.point}];
    }

    std::map<PositionKey, int> counts_;
};

} // namespace

ResultInkRanges collectResultInkRanges(const std::vector<EngineItem>& items, const std::array<float, 2>& numbers,
                                       const InkPointMapping& mapping)
{
    ResultInkRanges record;
    record.numbers = numbers;
    EndCounts resampledEnds;
    EndCounts inputEnds;
    for (const EngineItem& item : items) {
        std::vector<ResultInkRange>& ranges = record.items.emplace_back();
        const CharacterBox box{item.box[0], item.box[1], item.box[2] - item.box[0], item.box[3] - item.box[1], 0};
        for (const EngineItemRange& engineRange : item.ranges) {
            const std::int32_t stroke = engineRange.stroke < 0 ? -1 : engineRange.stroke;
            ResultInkRange range;
            range.resampledFirst = {0, stroke, engineRange.firstPoint};
            range.resampledLast = {0, stroke, engineRange.lastPoint};
            resampledEnds.add(range.resampledFirst, range.resampledLast);
            // Ink that is none of the input's maps nowhere; its zero positions
            // would make cuts at the input's first point.
            if (stroke != -1) {
                range.inputFirst = mapping(stroke, engineRange.firstPoint);
                range.inputLast = mapping(stroke, engineRange.lastPoint);
                inputEnds.add(range.inputFirst, range.inputLast);
            }
            ranges.push_back(range);
            record.boxes.push_back(box);
        }
    }

    // More input cuts than resampled ones have no partner: they are left out.
    const std::vector<InkPosition> resampledCuts = resampledEnds.shared();
    const std::vector<InkPosition> inputCuts = inputEnds.shared();
    for (std::size_t i = 0; i < resampledCuts.size(); ++i)
        record.cuts.push_back({resampledCuts[i], i < inputCuts.size() ? inputCuts[i] : InkPosition{}});
    return record;
}

} // namespace quillane
