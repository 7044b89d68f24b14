// The ink input of a text result as the engine laid it out: one row per
// input unit, one item per stroke, character or string in sending order.
// Results hit-test it and the result tree draws it.
#pragma once

#include "document/float_geometry.h"
#include "engine/include/qz_engine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillane {

struct InputLayoutItem {
    std::int32_t kind = 0;      // QZ_ITEM_...: 0 a stroke, 2 a boxed character
    std::vector<Point> points;  // of a stroke
    FloatBox box;               // of a boxed character

    bool operator==(const InputLayoutItem&) const = default;
};

struct InputLayout {
    std::vector<std::vector<InputLayoutItem>> rows;

    bool operator==(const InputLayout&) const = default;
};

// The layout an engine snapshot holds, read through the engine's layout
// service; empty when the engine has none or refuses a call.
InputLayout readInputLayout(qzEngine engine, qzObject snapshot);

// The box of one item: the extent of a stroke's points (a side of 0 counted
// as 1), a boxed character's box; unset for any other item, for a point-less
// stroke and for a place outside the layout.
FloatBox inkRangesBoundingBox(const InputLayout& layout, std::size_t unit, std::size_t item);
// The union of every item's box.
FloatBox inputLayoutBoundingBox(const InputLayout& layout);
// The union of the boxed characters' boxes.
FloatBox boxedItemsBoundingBox(const InputLayout& layout);

} // namespace quillane
