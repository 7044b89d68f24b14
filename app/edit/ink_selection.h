// The ink selection of the current page: one bit per stroke and the box
// around the selected strokes' points. The bit set has its own length; an
// index at or beyond it counts as not selected.
#pragma once

#include "document/stroke_list.h"

#include <cstddef>
#include <vector>

namespace quillane {

class InkSelection {
public:
    const SelectionBits& bits() const { return bits_; }
    // Unset while no selected stroke has a point.
    const FloatBox& box() const { return box_; }
    bool isSelected(std::size_t index) const { return index < bits_.size() && bits_[index]; }
    bool any() const;
    // The selected indices below count, in ascending order.
    std::vector<std::size_t> indices(std::size_t count) const;
    // The bits cut to the page's strokes: a copy the commands can trust.
    SelectionBits bitsFor(const StrokeList& strokes) const;

    void clear();
    // Sets the stroke's bit, growing the set, and grows the box by the
    // stroke's; a stroke selected already changes nothing. An index that
    // names no stroke is ignored.
    void select(std::size_t index, const StrokeList& strokes);
    // The first count strokes (no more than the page has), then the box anew.
    void selectFirst(std::size_t count, const StrokeList& strokes);
    // A set of count clear bits; the box unset.
    void resetTo(std::size_t count);
    // Resized to the page's stroke count, then every bit flipped.
    void invert(const StrokeList& strokes);
    // The box of the selected strokes, grown from the last to the first.
    void updateBox(const StrokeList& strokes);

private:
    SelectionBits bits_;
    FloatBox box_;
};

} // namespace quillane
