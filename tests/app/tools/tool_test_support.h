// A page view without a display for the tool tests: its transform and zoom,
// and what the tools asked of it.
#pragma once

#include "app/core/page_viewport.h"
#include "app/edit/edit_test_support.h"
#include "app/tools/page_tool_controller.h"

#include <string>
#include <vector>

namespace qztest {

// Stands in for the page view: it answers the tools' questions with fixed values and records what
// they ask for. The controller pans by writing to the transform it gets by reference, and zooms
// through zoomAt, which uses the real viewport code. ToolFixture joins this port to an editor and
// a controller and turns lists of points into mouse events.
class FakeToolPort : public quillane::ToolPort {
public:
    quillane::ViewTransform& transform() override { return viewport.transform; }
    quillane::IntRect clientArea() const override { return {0, 0, 800, 600}; }
    void setZoomFitOff() override { viewport.zoomFit = false; }
    void zoomAt(bool zoomIn, quillane::DevicePoint p, double factor) override
    {
        viewport.zoomAt(zoomIn, p, factor, 800, 600);
        // Counts calls, not notches: several wheel notches in one event arrive as one call with a
        // larger factor.
        ++zooms;
    }
    double zoomFactor() const override { return 2.0; }
    double wheelZoomFactor() const override { return 1.5; }
    // A tool cursor replaces a stock one, so stock goes back to Tool; setStockCursor leaves cursor
    // as it was.
    void setCursor(quillane::ToolCursor c) override { cursor = c; stock = quillane::FrameCursor::Tool; }
    void setStockCursor(quillane::FrameCursor c) override { stock = c; }
    void showCursorPosition(quillane::Point p) override { position = p; }
    void refresh() override {}
    void scrolled() override { ++scrolls; }
    void relayout() override {}
    void showMessage(const std::wstring& text) override { messages.push_back(text); }
    void showStrokeViewer(int stroke) override { viewedStrokes.push_back(stroke); }
    void showResultAt(quillane::Point) override {}
    void selectResultAt(quillane::Point, double) override {}
    void addResourcesToActiveBox(const quillane::ActiveBox& box) override { resourceBoxes.push_back(box); }

    quillane::PageViewport viewport;
    int zooms = 0;
    // Repaints asked after the offsets alone changed.
    int scrolls = 0;
    quillane::ToolCursor cursor = quillane::ToolCursor::Pencil;
    quillane::FrameCursor stock = quillane::FrameCursor::Tool;
    quillane::Point position;
    std::vector<std::wstring> messages;
    std::vector<int> viewedStrokes;
    std::vector<quillane::ActiveBox> resourceBoxes;
};

// A window, its editor and one page view's tools.
struct ToolFixture {
    // Without a margin a device point is the page point times zoom plus the offset, which keeps
    // the tests' numbers easy to follow.
    ToolFixture() { port.viewport.transform.margin = 0; }

    void setZoom(double zoom, int offsetX = 0, int offsetY = 0)
    {
        // Written straight to the transform, so it does not add to zooms.
        port.viewport.transform.zoom = zoom;
        port.viewport.transform.offsetX = offsetX;
        port.viewport.transform.offsetY = offsetY;
    }
    // A press, motions through the points and a release at the last one.
    void drag(std::initializer_list<quillane::DevicePoint> points, bool shift = false)
    {
        // The list must hold at least one point. A single point gives a press and release with no
        // motion, which is a click.
        const quillane::DevicePoint* p = points.begin();
        tools.leftDown({*p, shift});
        for (++p; p != points.end(); ++p)
            tools.motion({*p, shift});
        // The last point has already been sent as a motion, so the release comes where the pointer
        // already is.
        tools.leftUp({*(points.end() - 1), shift});
    }
    void click(quillane::DevicePoint p) { drag({p}); }
    std::size_t history() const { return edit.processor.GetCommands().size(); }

    EditFixture edit;
    FakeEditTarget& target = edit.target;
    FakeToolPort port;
    // Declared last because it is built from the editor and the port, and members are constructed
    // in order of declaration.
    quillane::PageToolController tools{edit.target, edit.editor, port};
};

} // namespace qztest
