// The zoom and position of a page view, apart from its window: the two fit
// modes, explicit zooming and the content box that zoom fit shows.
#pragma once

#include "document/float_geometry.h"
#include "document/view_transform.h"

namespace quillane {

class Page;

// What the settings say about zoom fit.
struct FitSettings {
    // 0 fits the ink and the layout, 1 the ink and the layout objects other
    // than active boxes.
    int zoomFitBehaviour = 0;
    // Percentages of the box added on each side.
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
};

// The page area a background image covers; none when no valid image is set.
struct BackgroundArea {
    bool valid = false;
    int width = 0;
    int height = 0;
};

// The stored zoom steps as the tools use them. The settings keep what the
// user typed, even a value that reads as 0, which would shrink the page to
// a dot: a tool's factor must exceed 1 and the wheel's 0 (below 1 the wheel
// runs the other way), else the default 1.5 stands.
double toolZoomFactor(double stored);
double wheelZoomFactor(double stored);

class PageViewport {
public:
    ViewTransform transform;
    // What switching zoom fit off returns to; a zoom of 0 means nothing.
    ViewTransform savedTransform = initialSaved();
    // The page point at the centre of the last fit.
    Point fitCentre;
    bool zoomFit = false;
    bool fitBackground = false;

    // Switching off returns to the transform saved when zoom fit was last
    // switched on; every other switch saves the current transform. Leaves
    // the background fit. The caller lays the view out again.
    void setZoomFit(bool on);
    // Multiplies or divides the zoom (held to the transform's limits) and
    // leaves both fit modes.
    void zoomBy(bool zoomIn, double factor);
    // Zooms so that the page point under the device point comes to the
    // centre of a client area of the given size.
    void zoomAt(bool zoomIn, DevicePoint point, double factor, int clientWidth, int clientHeight);

    // The box the view shows: what zoom fit fits, or with zoom fit off
    // everything the page holds; the background area joins it.
    FloatBox contentBox(const Page& page, const FitSettings& settings, const BackgroundArea& background) const;
    // Zoom and offsets for a content box in a client area of the given size.
    void relayout(const FloatBox& content, const BackgroundArea& background, int clientWidth, int clientHeight);

private:
    static ViewTransform initialSaved();
};

} // namespace quillane
