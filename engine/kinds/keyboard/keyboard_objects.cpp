/*
 * Keeps the pen strokes of a keyboard input and finds the key a tap means. A stroke runs from
 * penDown through penMove to penUp, and open_ holds its place and last point in between, so one
 * stroke at most is open. The layout collects keys through addKey, and keyAt searches them in the
 * order they were added.
 */
#include "engine/kinds/keyboard/keyboard_objects.h"

#include "engine/core/error.h"

namespace qzengine {

namespace {

// No layout has more keys (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxKeys = 10000;

} // namespace

void KeyboardInput::penDown(float x, float y, int32_t strokeId)
{
    require(!open_, QZ_E_INVALID_STATE);
    addItem({.kind = QZ_ITEM_POINTS, .points = {finite(x), finite(y)}, .strokeId = strokeId});
    const LayoutData& data = *layout();
    // The new item is the last of the last row. Indices are kept instead of a pointer, since later
    // growth of the vectors could move the item.
    open_ = OpenStroke{data.rows.size() - 1, data.rows.back().items.size() - 1, strokeId, x, y};
}

void KeyboardInput::penMove(float x, float y, int32_t strokeId)
{
    require(open_ && open_->strokeId == strokeId, QZ_E_INVALID_STATE);
    const float point[2] = {finite(x), finite(y)};
    extendLastItem(open_->row, open_->item, point, 1);
    open_->lastX = x;
    open_->lastY = y;
}

void KeyboardInput::penUp(float x, float y, int32_t strokeId)
{
    require(open_ && open_->strokeId == strokeId, QZ_E_INVALID_STATE);
    // Down and up both at (10, 10) leave one point; an up at (12, 10) adds a second.
    const float point[2] = {finite(x), finite(y)};
    // The caller repeats the last point here.
    if (x != open_->lastX || y != open_->lastY)
        extendLastItem(open_->row, open_->item, point, 1);
    open_.reset();
}

void KeyboardLayout::addKey(std::vector<Alternative> candidates, const std::array<float, 4>& box, int32_t flags)
{
    require(!candidates.empty(), QZ_E_INVALID_ARGUMENT);
    for (float value : box)
        finite(value);
    // The 10000th key is still taken, the next refused. All checks come before the push, so a
    // refused key leaves the layout as it was.
    require(keys_.size() < kMaxKeys, QZ_E_INPUT_LIMIT_EXCEEDED);
    keys_.push_back({std::move(candidates), box, flags});
}

std::vector<Alternative> KeyboardLayout::keyAt(float x, float y) const
{
    const Key* nearest = nullptr;
    double best = 0;
    // Box edges count as inside: with boxes {0, 0, 10, 10} and {10, 0, 10, 10}, a tap at x = 10
    // reads the key added first.
    for (const Key& key : keys_) {
        const auto& [left, top, width, height] = key.box;
        if (x >= left && x <= left + width && y >= top && y <= top + height)
            return key.candidates;
        const double dx = double{x} - (double{left} + double{width} / 2);
        const double dy = double{y} - (double{top} + double{height} / 2);
        // Squared distances order the keys as real ones would, and double keeps the squares of
        // large float coordinates from overflowing.
        const double distance = dx * dx + dy * dy;
        if (nearest == nullptr || distance < best) {
            nearest = &key;
            best = distance;
        }
    }
    return nearest ? nearest->candidates : std::vector<Alternative>{};
}

} // namespace qzengine
