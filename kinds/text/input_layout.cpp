/*
 * Copies a text input's layout out of an engine snapshot into plain rows of items and computes
 * boxes from that copy. Only readInputLayout calls the engine; the box functions need nothing but
 * the copy, so they work after the snapshot is gone. Items keep their row and position, by which
 * inkRangesBoundingBox finds them.
 */
#include "kinds/text/input_layout.h"

#include "engine/include/qz_engine_text.h"
#include "recognition/engine_library.h"

namespace quillane {

namespace {

// Counts come from the engine: no layout the application reads is larger.
constexpr std::size_t kMaxLayoutEntries = 1'000'000;

std::size_t countOf(std::int32_t answer)
{
    // A negative answer becomes 0; cast directly, -1 would turn into a huge unsigned count.
    return answer > 0 ? static_cast<std::size_t>(answer) : 0;
}

} // namespace

InputLayout readInputLayout(qzEngine engine, qzObject snapshot)
{
    InputLayout layout;
    const auto* table = engineInterface<qzInputLayoutTable>(engine, QZ_IF_INPUT_LAYOUT);
    if (table == nullptr || snapshot == nullptr)
        return layout;
    const std::size_t rows = countOf(table->rowCount(engine, snapshot));
    std::size_t entries = 0;
    // Rows and items use up the same budget, so a flood of empty rows ends the reading just as one
    // endless row does.
    for (std::size_t row = 0; row < rows && entries < kMaxLayoutEntries; ++row, ++entries) {
        const auto r = static_cast<std::int32_t>(row);
        std::vector<InputLayoutItem>& items = layout.rows.emplace_back();
        const std::size_t count = countOf(table->itemCount(engine, snapshot, r));
        for (std::size_t index = 0; index < count && entries < kMaxLayoutEntries; ++index, ++entries) {
            const auto i = static_cast<std::int32_t>(index);
            // The item is added before its data is asked for, so a refused call leaves an empty
            // item and later indices do not shift.
            InputLayoutItem& item = items.emplace_back();
            item.kind = table->itemKind(engine, snapshot, r, i);
            if (item.kind == QZ_ITEM_POINTS) {
                const float* xy = nullptr;
                std::int32_t n = 0;
                // n counts points, not floats: with n = 3 the last point is at xy[4] and xy[5].
                if (table->itemPoints(engine, snapshot, r, i, &xy, &n) == 1 && xy != nullptr)
                    for (std::size_t p = 0; p < countOf(n); ++p)
                        item.points.push_back({xy[2 * p], xy[2 * p + 1]});
            } else if (item.kind == QZ_ITEM_BOXED_CHARACTER) {
                float box[4];
                if (table->itemBox(engine, snapshot, r, i, box) == 1)
                    item.box = FloatBox(box[0], box[1], box[2], box[3]);
            }
        }
    }
    return layout;
}

FloatBox inkRangesBoundingBox(const InputLayout& layout, std::size_t unit, std::size_t item)
{
    if (unit >= layout.rows.size() || item >= layout.rows[unit].size())
        return {};
    const InputLayoutItem& it = layout.rows[unit][item];
    if (it.kind == QZ_ITEM_BOXED_CHARACTER)
        return it.box;
    if (it.kind != QZ_ITEM_POINTS || it.points.empty())
        return {};
    FloatBox box(it.points.front().x, it.points.front().y, 0.0f, 0.0f);
    for (const Point& p : it.points)
        box.unite(p);
    // The negated comparison also catches a NaN, which "width <= 0" would let through. A vertical
    // stroke from (10, 5) to (10, 25) gets a box 1 wide and 20 high.
    if (!(box.width > 0.0f))
        box.width = 1.0f;
    if (!(box.height > 0.0f))
        box.height = 1.0f;
    return box;
}

FloatBox inputLayoutBoundingBox(const InputLayout& layout)
{
    FloatBox box;
    for (std::size_t unit = 0; unit < layout.rows.size(); ++unit)
        for (std::size_t item = 0; item < layout.rows[unit].size(); ++item)
            box.unite(inkRangesBoundingBox(layout, unit, item));
    return box;
}

FloatBox boxedItemsBoundingBox(const InputLayout& layout)
{
    FloatBox box;
    for (const auto& row : layout.rows)
        for (const InputLayoutItem& item : row)
            if (item.kind == QZ_ITEM_BOXED_CHARACTER)
                box.unite(item.box);
    return box;
}

} // namespace quillane
