/*
 * Keeps one bit per stroke together with the box around the selected strokes. Selecting one stroke
 * only grows the box, while selecting the first strokes or inverting measures it anew from the
 * bits. The bit set may be shorter or longer than the page, so reads stop at the shorter of the
 * two.
 */
#include "app/edit/ink_selection.h"

#include <algorithm>

namespace quillane {

bool InkSelection::any() const
{
    return std::find(bits_.begin(), bits_.end(), true) != bits_.end();
}

std::vector<std::size_t> InkSelection::indices(std::size_t count) const
{
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < std::min(bits_.size(), count); ++i) {
        if (bits_[i])
            selected.push_back(i);
    }
    return selected;
}

SelectionBits InkSelection::bitsFor(const StrokeList& strokes) const
{
    SelectionBits bits = bits_;
    // The min lets this resize only shrink: a shorter set stays short.
    bits.resize(std::min(bits.size(), strokes.size()));
    return bits;
}

void InkSelection::clear()
{
    bits_.clear();
    box_.reset();
}

void InkSelection::select(std::size_t index, const StrokeList& strokes)
{
    // Only strokes that exist: a bit beyond them would reach past the page.
    if (index >= strokes.size() || isSelected(index))
        return;
    if (bits_.size() <= index)
        bits_.resize(index + 1, false);
    bits_[index] = true;
    box_.unite(strokes[index].boundingBox());
}

void InkSelection::selectFirst(std::size_t count, const StrokeList& strokes)
{
    bits_.assign(std::min(count, strokes.size()), true);
    updateBox(strokes);
}

void InkSelection::resetTo(std::size_t count)
{
    bits_.assign(count, false);
    box_.reset();
}

void InkSelection::invert(const StrokeList& strokes)
{
    // Strokes beyond the old set start clear and so end up selected: bits 1, 0 on a page of four
    // strokes become 0, 1, 1, 1.
    bits_.resize(strokes.size(), false);
    for (std::size_t i = bits_.size(); i-- > 0;)
        bits_[i] = !bits_[i];
    updateBox(strokes);
}

void InkSelection::updateBox(const StrokeList& strokes)
{
    // Uniting can only grow a box, so it has to start unset.
    box_.reset();
    for (std::size_t i = std::min(bits_.size(), strokes.size()); i-- > 0;) {
        if (bits_[i])
            box_.unite(strokes[i].boundingBox());
    }
}

} // namespace quillane
