// What a page view reads of the main window and tells it.
#pragma once

#include "app/core/time_line.h"
#include "document/float_geometry.h"

#include <cstddef>

namespace quillane {

class Page;

class PageViewHost {
public:
    virtual ~PageViewHost() = default;

    virtual Page& currentPage() = 0;
    // The selected tab and its time-line position: every view draws as the
    // selected tab asks.
    virtual FrameTab selectedTab() const = 0;
    virtual int timeLinePosition() const = 0;
    // The ink selection of the current page.
    virtual bool isStrokeSelected(std::size_t index) const = 0;
    virtual bool hasStrokeSelection() const = 0;
    virtual void clearStrokeSelection() = 0;

    virtual void updateTitle() = 0;
    virtual void showCursorPosition(Point p) = 0;
};

} // namespace quillane
