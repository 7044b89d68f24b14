/*
 * Keeps one position and length pair per tab; slot picks the pair, and sync must come before
 * setPosition, which writes to whichever tab was synced last.
 */
#include "app/core/time_line.h"

namespace quillane {

int TimeLine::slot(FrameTab tab)
{
    switch (tab) {
    case FrameTab::Recognition: return 0;
    case FrameTab::Layout: return 1;
    case FrameTab::InkEdition: return 2;
    }
    return 0;
}

int TimeLine::sync(FrameTab tab, int count)
{
    current_ = slot(tab);
    if (lengths_[current_] != count) {
        positions_[current_] = count;
        lengths_[current_] = count;
    }
    return count;
}

void TimeLine::setPosition(int position, int count)
{
    positions_[current_] = position;
    lengths_[current_] = count;
}

} // namespace quillane
