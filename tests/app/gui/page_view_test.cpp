#include "app/gui/page_view.h"

#include "app/core/app_test_support.h"
#include "dialogs/common/image_files.h"
#include "settings/config_access.h"
#include "gui_test_support.h"
#include "temp_folder.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::pixel;
using qztest::Rgb;

namespace {

const Rgb dark{0, 0, 160};
const Rgb pale{160, 160, 221};

// A page view in a window of its own, over a fake host, with the settings
// in a store of the test's folder.
class PageViewTest : public ::testing::Test {
protected:
    PageViewTest()
        : store_(folder_.path() / "settings.cfg"),
          frame_(new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(600, 500))),
          view_(new PageView(frame_, host_))
    {
        frame_->Show();
        qztest::processEvents();
    }
    ~PageViewTest() override
    {
        frame_->Destroy();
        qztest::processEvents();
    }

    void set(const char* key, bool value) { writeConfigFlag(store_.store(), key, value); }

    wxImage render(int w = 800, int h = 600)
    {
        wxBitmap bitmap(w, h, 24);
        {
            wxMemoryDC dc(bitmap);
            view_->renderTo(dc);
        }
        return bitmap.ConvertToImage();
    }

    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    qztest::FakeHost host_;
    wxFrame* frame_;
    PageView* view_;
};

} // namespace

TEST_F(PageViewTest, InkBeforeTheTimeLineIsDarkAndAfterItPale)
{
    for (int i = 0; i < 4; ++i)
        host_.addStroke({{20.0f + 40 * i, 50}, {50.0f + 40 * i, 50}});
    host_.position = 2;
    const wxImage image = render();
    EXPECT_TRUE(qztest::near(pixel(image, 35, 50), dark)) << qztest::describe(pixel(image, 35, 50));
    EXPECT_TRUE(qztest::near(pixel(image, 75, 50), dark));
    EXPECT_TRUE(qztest::near(pixel(image, 115, 50), pale)) << qztest::describe(pixel(image, 115, 50));
    EXPECT_TRUE(qztest::near(pixel(image, 155, 50), pale));
    // Selected strokes are left to the selection.
    host_.selected = {0};
    EXPECT_TRUE(qztest::isWhite(pixel(render(), 35, 50)));
}

TEST_F(PageViewTest, LayoutTabDrawsTheInkGrey)
{
    host_.addStroke({{20, 50}, {80, 50}});
    host_.tab = FrameTab::Layout;
    const wxImage image = render();
    EXPECT_TRUE(qztest::near(pixel(image, 50, 50), {102, 102, 102})) << qztest::describe(pixel(image, 50, 50));
    host_.tab = FrameTab::Recognition;
    EXPECT_TRUE(qztest::isWhite(pixel(render(), 50, 50)));
}

TEST_F(PageViewTest, PageBorderOfAnA4Sheet)
{
    ViewTransform& t = view_->viewport().transform;
    t.zoom = 0.1;
    t.offsetX = 10;
    t.offsetY = 20;
    EXPECT_TRUE(qztest::isWhite(pixel(render(), 10, 100)));
    set("ViewA4PageBorders", true);
    const wxImage image = render();
    const Rgb border{80, 80, 80};
    // Page (0, 0) to (2100, 2970): device (10, 20) to (220, 317).
    EXPECT_TRUE(qztest::near(pixel(image, 10, 100), border)) << qztest::describe(pixel(image, 10, 100));
    EXPECT_TRUE(qztest::near(pixel(image, 220, 100), border));
    EXPECT_TRUE(qztest::near(pixel(image, 100, 20), border));
    EXPECT_TRUE(qztest::near(pixel(image, 100, 317), border));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 100, 100)));
    // Not on the Recognition tab.
    host_.tab = FrameTab::Recognition;
    EXPECT_TRUE(qztest::isWhite(pixel(render(), 10, 100)));
}

TEST_F(PageViewTest, StrokeDirectionMarks)
{
    host_.addStroke({{100, 100}, {300, 100}, {300, 200}});
    set("ShowStrokesDirection", true);
    const wxImage image = render();
    // A green disc on the first point, a dark red diamond on the last.
    EXPECT_TRUE(qztest::near(pixel(image, 100, 100), {0, 100, 0})) << qztest::describe(pixel(image, 100, 100));
    EXPECT_TRUE(qztest::near(pixel(image, 300, 200), {150, 0, 0})) << qztest::describe(pixel(image, 300, 200));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 303, 203)));
    // The number "1" right of and below the first point.
    EXPECT_GT(qztest::countNear(image, wxRect(105, 101, 12, 16), {0, 0, 0}, 100), 0);
}

TEST_F(PageViewTest, RenderInkDrawsThroughTheRenderer)
{
    host_.addStroke({{50, 50}, {300, 120}, {500, 60}});
    host_.position = 1;
    const wxImage plain = render();
    set("RenderInk", true);
    const wxImage rendered = render();
    int differ = 0;
    int inked = 0;
    for (int y = 30; y < 140; ++y) {
        for (int x = 40; x < 510; ++x) {
            const Rgb c = pixel(rendered, x, y);
            differ += !(c == pixel(plain, x, y));
            if (qztest::isWhite(c))
                continue;
            ++inked;
            // Dark ink at some coverage.
            EXPECT_TRUE(c.r == c.g && c.b >= c.r) << x << "," << y << " " << qztest::describe(c);
        }
    }
    EXPECT_GT(inked, 200);
    EXPECT_GT(differ, 100);
}

TEST_F(PageViewTest, BackgroundLandsOnThePageOrigin)
{
    const wxImage quadrants = qztest::quadrantImage(20);
    const std::string path = (folder_.path() / "back.png").string();
    ASSERT_TRUE(quadrants.SaveFile(path, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(view_->setBackgroundImage(std::wstring(path.begin(), path.end())));
    view_->setBackgroundSize(400, 300);
    ViewTransform& t = view_->viewport().transform;
    t.zoom = 0.5;
    t.offsetX = 30;
    t.offsetY = 40;
    const wxImage image = render();
    // 200 x 150 pixels from (30, 40).
    EXPECT_TRUE(qztest::near(pixel(image, 60, 60), {255, 0, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 200, 60), {0, 255, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 60, 170), {0, 0, 255}));
    EXPECT_TRUE(qztest::near(pixel(image, 200, 170), {0, 0, 0}));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 240, 100)));
    // The background joins the box that zoom fit shows.
    EXPECT_EQ(view_->viewport().contentBox(host_.page, {}, {true, 400, 300}), (FloatBox{0, 0, 400, 300}));
}

TEST_F(PageViewTest, UnreadableBackgroundsAreReportedAndLeaveTheOldOne)
{
    const std::wstring missing = folder_.path().wstring() + L"/none.png";
    const std::wstring text = folder_.write("text.png", "not an image");
    wxTEST_DIALOG(EXPECT_FALSE(view_->setBackgroundImage(missing)),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("missing file"));
    wxTEST_DIALOG(EXPECT_FALSE(view_->setBackgroundImage(text)),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("not an image"));
    EXPECT_FALSE(view_->background().IsOk());
}

TEST_F(PageViewTest, ImagesTooLargeToShowAreRefusedUnread)
{
    // A PNG header announcing 100000 x 100000 pixels: 30 GB once decoded.
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 13);
    png += std::string("\0\0\0\0", 4);
    const std::wstring path = folder_.write("huge.png", png);
    EXPECT_FALSE(loadImageFile(path).IsOk());
    EXPECT_FALSE(loadImageFile(folder_.path().wstring() + L"/none.png").IsOk());
    wxImage fine(10, 10);
    const std::string small = (folder_.path() / "small.png").string();
    ASSERT_TRUE(fine.SaveFile(small, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(loadImageFile(std::wstring(small.begin(), small.end())).IsOk());
}

TEST_F(PageViewTest, ZoomFitCentresTheInkAndSwitchingItOffRestores)
{
    host_.addStroke({{1000, 1000}, {1200, 1100}});
    view_->viewport().transform.zoom = 3;
    view_->setZoomFit(true);
    view_->relayout();
    const wxSize client = view_->GetClientSize();
    ASSERT_GT(client.x, 0);
    const DevicePoint centre = view_->transform().toDevicePoint({1100, 1050});
    EXPECT_NEAR(centre.x, client.x / 2, 2);
    EXPECT_NEAR(centre.y, client.y / 2, 2);
    // The page box is filled in from the content.
    EXPECT_FALSE(host_.page.box.isUnset());
    view_->setZoomFit(false);
    EXPECT_EQ(view_->transform().zoom, 3);
}

TEST_F(PageViewTest, ZoomAtKeepsThePointUnderTheCentre)
{
    view_->zoomAt(true, wxPoint(100, 80), 2);
    const wxSize client = view_->GetClientSize();
    EXPECT_EQ(view_->transform().zoom, 2);
    EXPECT_EQ(view_->transform().toDevicePoint({100, 80}), (DevicePoint{client.x / 2, client.y / 2}));
    EXPECT_EQ(host_.titleUpdates, 1);
    EXPECT_FALSE(view_->zoomFit());
}

TEST_F(PageViewTest, StartsWithThePencilAndItsCursor)
{
    EXPECT_EQ(view_->tool(), PageTool::Pencil);
    for (int c = 0; c <= static_cast<int>(ToolCursor::Arrow); ++c)
        EXPECT_TRUE(view_->cursors()[static_cast<ToolCursor>(c)].IsOk()) << c;
    EXPECT_TRUE(view_->GetCursor().IsSameAs(view_->cursors()[ToolCursor::Pencil]));
}

TEST_F(PageViewTest, TimeLineMovesClearTheSelectionAndRepaint)
{
    for (int i = 0; i < 10; ++i)
        host_.addStroke({{10.0f * i, 15}, {10.0f * i + 6, 15}});
    host_.position = 10;
    render();
    host_.selected = {3};
    host_.position = 4;
    view_->refreshTimeLine();
    EXPECT_TRUE(host_.selected.empty());
    qztest::processEvents();
    // Strokes 4 to 9 are pale now.
    const wxImage image = render();
    EXPECT_TRUE(qztest::near(pixel(image, 33, 15), dark)) << qztest::describe(pixel(image, 33, 15));
    EXPECT_TRUE(qztest::near(pixel(image, 63, 15), pale)) << qztest::describe(pixel(image, 63, 15));
}

namespace {

// The view's page on a context of the client size: as its paint handler puts
// it there (paintTo), or as a paint of the whole draws it (renderTo).
wxImage paintWith(PageView& view, void (PageView::*paint)(wxDC&))
{
    const wxSize size = view.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        (view.*paint)(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage paintKept(PageView& view)
{
    return paintWith(view, &PageView::paintTo);
}

wxImage paintWhole(PageView& view)
{
    return paintWith(view, &PageView::renderTo);
}

// Bytes that differ, by how much at most, and the inked pixels of the whole.
struct Comparison {
    std::size_t bytes = 0;
    int most = 0;
    std::size_t inked = 0;
};

Comparison compare(const wxImage& kept, const wxImage& whole)
{
    Comparison c;
    const std::size_t n = static_cast<std::size_t>(whole.GetWidth()) * whole.GetHeight() * 3;
    if (kept.GetSize() != whole.GetSize())
        return {n, 255, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const int d = std::abs(kept.GetData()[i] - whole.GetData()[i]);
        c.bytes += d != 0;
        c.most = std::max(c.most, d);
    }
    for (std::size_t i = 0; i < n; i += 3)
        c.inked += whole.GetData()[i] != 255 || whole.GetData()[i + 1] != 255 || whole.GetData()[i + 2] != 255;
    return c;
}

} // namespace

// The kept page, moved by scrolls and painted again in the strips they
// uncover, equals a paint of the whole after each: plain lines byte for byte;
// rendered ink, whose renderer rounds a stroke moved by whole pixels a little
// differently now and then, within one step of a channel in a few pixels.
// Each band of a paint moves its strokes to its own top, so how many differ
// depends on the bands the machine's cores cut the view into: about one in a
// hundred inked pixels at most, a little over with four cores.
// Scrolls sideways cross the strokes that reach over the view's left and
// right edges, whose outlines cairo cuts there.
TEST_F(PageViewTest, AKeptPageScrolledEqualsAPaintOfTheWhole)
{
    // Rows of small loops over the whole view and beyond it, many wider than
    // the strips the scrolls uncover.
    for (int s = 0; s < 1200; ++s) {
        const float x = -20.0f + (s % 48) * 13.0f;
        const float y = -20.0f + (s / 48) * 23.0f;
        host_.addStroke({{x, y}, {x + 6, y - 9}, {x + 12, y + 3}, {x + 4, y + 12}, {x + 13, y + 8}, {x + 3, y + 1}});
    }
    host_.addStroke({{300, 200}});
    // Long lines across the whole view, few points each, some with nothing
    // else in their rows.
    for (int s = 0; s < 6; ++s) {
        const float y = 30.0f + 90 * s;
        host_.addStroke({{-50, y}, {700, y + 37 + 5 * s}});
        host_.addStroke({{50.0f + 97 * s, -40}, {150.0f + 61 * s, 700}});
    }
    host_.position = 500;
    const wxSize size = view_->GetClientSize();
    const struct {
        int dx;
        int dy;
    } scrolls[] = {{0, -size.y / 10}, {0, -size.y / 10}, {0, 7}, {3, 0}, {-11, 0}, {5, -9}, {-1, 1}, {13, 17}, {0, 1}, {-40, -3}};
    for (const bool renderInk : {false, true}) {
        set("RenderInk", renderInk);
        view_->transform() = ViewTransform();
        view_->Refresh();
        Comparison c = compare(paintKept(*view_), paintWhole(*view_));
        EXPECT_EQ(c.bytes, 0u) << "first paint, RenderInk " << renderInk;
        EXPECT_GT(c.inked, 20000u);
        for (const auto& s : scrolls) {
            ViewTransform& t = view_->transform();
            t.offsetX += s.dx;
            t.offsetY += s.dy;
            c = compare(paintKept(*view_), paintWhole(*view_));
            const std::string where = "scrolled by " + std::to_string(s.dx) + ", " + std::to_string(s.dy)
                                    + ", RenderInk " + std::to_string(renderInk);
            if (renderInk) {
                EXPECT_LE(c.bytes * 50, c.inked) << where;
                EXPECT_LE(c.most, 1) << where;
            } else {
                EXPECT_EQ(c.bytes, 0u) << where << ", at most " << c.most;
            }
        }
        // The time line changes the colour of the strokes between, in a
        // bounded repaint.
        host_.position = 250;
        view_->refreshTimeLine();
        c = compare(paintKept(*view_), paintWhole(*view_));
        EXPECT_LE(c.bytes * 100, renderInk ? c.inked : 0) << "time line, RenderInk " << renderInk;
        // An edit of the page that only a refresh tells.
        host_.page.strokes.translate({3, 0});
        view_->Refresh();
        EXPECT_EQ(compare(paintKept(*view_), paintWhole(*view_)).bytes, 0u) << "edited, RenderInk " << renderInk;
    }
}

// An expose puts the kept page back as it was; the view's own refreshes, and
// a change of tab, paint it again.
TEST_F(PageViewTest, AnExposeBlitsTheKeptPageAndARefreshPaintsItAgain)
{
    host_.addStroke({{20, 50}, {120, 50}});
    host_.position = 1;
    const wxImage first = paintKept(*view_);
    EXPECT_TRUE(qztest::near(pixel(first, 70, 50), dark)) << qztest::describe(pixel(first, 70, 50));
    // Moved without telling the view: an expose still shows the kept page.
    host_.page.strokes.translate({0, 40});
    const wxImage exposed = paintKept(*view_);
    EXPECT_TRUE(qztest::near(pixel(exposed, 70, 50), dark));
    EXPECT_TRUE(qztest::isWhite(pixel(exposed, 70, 90)));
    view_->Refresh();
    const wxImage refreshed = paintKept(*view_);
    EXPECT_TRUE(qztest::isWhite(pixel(refreshed, 70, 50)));
    EXPECT_TRUE(qztest::near(pixel(refreshed, 70, 90), dark)) << qztest::describe(pixel(refreshed, 70, 90));
    // The Layout tab draws the ink grey.
    host_.tab = FrameTab::Layout;
    EXPECT_FALSE(qztest::near(pixel(paintKept(*view_), 70, 90), dark));
}
