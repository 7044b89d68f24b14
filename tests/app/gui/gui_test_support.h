// Helpers of the window tests: event processing, pixels of a drawing, and a
// page view host without a main window.
#pragma once

#include "app/gui/page_view_host.h"
#include "document/document.h"
#include "toolkit_tests.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace qztest {

inline std::string narrow(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

// The named child of a window, of the control's type; a failure when there
// is none.
template <class Control>
Control* child(wxWindow& parent, const char* name)
{
    auto* window = dynamic_cast<Control*>(parent.FindWindow(name));
    EXPECT_NE(window, nullptr) << name;
    return window;
}

struct Rgb {
    int r;
    int g;
    int b;

    bool operator==(const Rgb&) const = default;
};

inline Rgb pixel(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 24)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline bool isWhite(const Rgb& c)
{
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// How many pixels of a rectangle are close to a colour.
inline int countNear(const wxImage& image, const wxRect& area, const Rgb& colour, int tolerance = 24)
{
    int count = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight()
                && near(pixel(image, x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

inline std::string describe(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// An image of side by side pixels in four quadrants: red, green (top),
// blue, black (bottom).
inline wxImage quadrantImage(int side)
{
    wxImage image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool right = x >= side / 2;
            const bool bottom = y >= side / 2;
            image.SetRGB(x, y, !right && !bottom ? 255 : 0, right && !bottom ? 255 : 0, !right && bottom ? 255 : 0);
        }
    }
    return image;
}

// Shows the dialog modally and presses Escape in the window that has the
// focus, as the toolkit sends it; the code the dialog ended with, or
// wxID_ABORT when Escape left it open.
inline int escapeEnds(wxDialog& dialog)
{
    const RealModalLoops real;
    dialog.CallAfter([&dialog] {
        wxWindow* target = wxWindow::FindFocus();
        if (!target || wxGetTopLevelParent(target) != &dialog)
            target = &dialog;
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(escape);
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    return dialog.ShowModal();
}

// A page view host that holds its own page.
class FakeHost : public quillane::PageViewHost {
public:
    quillane::Page page;
    quillane::FrameTab tab = quillane::FrameTab::InkEdition;
    int position = 0;
    std::set<std::size_t> selected;
    int titleUpdates = 0;
    quillane::RecognitionTree* tree = nullptr;

    quillane::Page& currentPage() override { return page; }
    quillane::FrameTab selectedTab() const override { return tab; }
    int timeLinePosition() const override { return position; }
    bool isStrokeSelected(std::size_t index) const override { return selected.count(index) > 0; }
    bool hasStrokeSelection() const override { return !selected.empty(); }
    void clearStrokeSelection() override { selected.clear(); }
    quillane::RecognitionTree* resultTree() const override { return tree; }
    quillane::FloatBox selectionBox() const override { return {}; }
    void updateTitle() override { ++titleUpdates; }
    void showCursorPosition(quillane::Point) override {}

    void addStroke(std::initializer_list<quillane::Point> points)
    {
        quillane::Stroke stroke;
        for (const quillane::Point& p : points)
            stroke.addPoint(p);
        page.strokes.append(stroke);
    }
};

} // namespace qztest
