// What a page view reads of the main window and tells it.
#pragma once

#include "app/core/time_line.h"
#include "document/float_geometry.h"

#include <cstddef>

namespace quillane {

struct ActiveBox;
class EditTarget;
class FrameEditor;
class Page;
class RecognitionTree;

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
    // The active kind's tree of the page's results; null when there is none.
    virtual RecognitionTree* resultTree() const = 0;
    // The tree may still list the results of another page: its selection,
    // as an index into the current page's results, counts only when it
    // lists this page's. -1 for none.
    virtual long selectedResultIndex() const;
    virtual bool resultTreeListsCurrentPage() const { return true; }
    // Unset while no selected stroke has a point.
    virtual FloatBox selectionBox() const = 0;

    virtual void updateTitle() = 0;
    virtual void showCursorPosition(Point p) = 0;

    // The edits the view's tools make; a host without them (a view that only
    // draws) leaves the tools out.
    virtual EditTarget* toolEditTarget() { return nullptr; }
    virtual FrameEditor* toolEditor() { return nullptr; }
    // The kind's viewer of the result at the page point.
    virtual void showResultOf(Point) {}
    // Asks for resource files for the box; nothing for an unset box.
    virtual void addResourcesTo(const ActiveBox&) {}
    // The stroke viewer with the stroke current.
    virtual void viewStroke(std::size_t) {}
};

} // namespace quillane
