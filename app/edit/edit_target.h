// What the edit commands and the main window's edit operations work through:
// the document, the current page and tab, the time line, the page view's
// edited boxes and the few window updates around an edit. The main window
// implements it; the tests fake it, so that every command is done, undone and
// redone without a display.
#pragma once

#include "app/core/time_line.h"

#include <cstddef>
#include <string>

namespace quillane {

class Document;
class Page;
struct LayoutEditState;

class EditTarget {
public:
    virtual ~EditTarget() = default;

    virtual Document& document() = 0;
    virtual std::size_t currentPageIndex() const = 0;
    virtual Page& currentPage() = 0;
    // Makes the page current; a change of page re-synchronises the time line.
    virtual void setCurrentPage(std::size_t index) = 0;

    virtual FrameTab selectedTab() const = 0;
    // Selects the tab unless it is selected, re-synchronising its time line.
    virtual void selectTab(FrameTab tab) = 0;

    virtual TimeLine& timeLine() = 0;
    // The selected tab's item count for the current page.
    virtual int timeLineLength() const = 0;
    virtual int syncTimeLine() = 0;
    virtual int timeLinePosition() const = 0;
    // The current slot's position, with the current item count as its length.
    virtual void setTimeLinePosition(int position) = 0;

    // The edited boxes of the current page view.
    virtual LayoutEditState& layoutEdit() = 0;
    // The page view takes its current tool again (its cursor and drag state).
    virtual void reapplyTool() = 0;

    virtual void setModified(bool modified) = 0;
    // Lays the view out again and refreshes the slider, status and title.
    virtual void updateTitle() = 0;
    // Lays the page view out again and repaints it.
    virtual void refreshView() = 0;
    // Field 0 of the status bar, when the window has one.
    virtual void showStatus(const std::wstring& text) = 0;
};

} // namespace quillane
