// The time line of the main window: each of the three tabs shows its items
// (active boxes on "Layout", strokes on "Ink Edition", results on
// "Recognition") up to a position of its own, and remembers how many items
// it had when that position was set; when the count changes the position
// jumps to the new end.
#pragma once

#include <array>

namespace quillane {

// The notebook's tabs, by their indices.
enum class FrameTab { Layout = 0, InkEdition = 1, Recognition = 2 };
constexpr int kFrameTabCount = 3;

class TimeLine {
public:
    // Makes the tab's slot current; when its recorded length differs from
    // count, its position and length both become count. Returns count.
    int sync(FrameTab tab, int count);
    // Stores the position, with count as the length, in the current slot.
    void setPosition(int position, int count);
    // The current slot's position; 0 before the first sync.
    int position() const { return positions_[current_]; }
    int position(FrameTab tab) const { return positions_[slot(tab)]; }
    // Makes the tab's next sync move its position to the end.
    void invalidate(FrameTab tab) { lengths_[slot(tab)] = -1; }

private:
    // The pairs are kept in the order Recognition, Layout, Ink Edition.
    static int slot(FrameTab tab);

    std::array<int, kFrameTabCount> positions_{};
    std::array<int, kFrameTabCount> lengths_{};
    int current_ = 0;
};

} // namespace quillane
