// The stroke viewer, the boxed-fields dialog and the guide-line viewer, built
// for real under Xvfb.
#include "dialogs/common/command_ids.h"
#include "app/gui/gui_test_support.h"
#include "dialogs/guide_lines_viewer.h"
#include "dialogs/insert_boxed_fields_dialog.h"
#include "dialogs/stroke_viewer.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::child;
using qztest::narrow;
using qztest::Rgb;

namespace {

// What the window draws, on white, at its client size.
template <class Screen>
wxImage drawing(const Screen& screen)
{
    // The screen is asked to draw into a memory bitmap, so pixels can be read back without waiting
    // for a paint event or grabbing the display. The bitmap has the client size, so coordinates
    // from the screen's transform can be used on the image as they are.
    const wxSize size = screen.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    screen.draw(dc);
    // The bitmap is taken out of the device context first, so that drawing is finished before its
    // pixels are converted.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Pixels are compared with these colours through near and countNear, which allow a tolerance, not
// by equality.
constexpr Rgb kBlue{0, 0, 160};
constexpr Rgb kRed{160, 0, 0};
constexpr Rgb kDotGreen{0, 100, 0};

// Gives each test a shown parent frame. The dialogs are local variables of the test bodies, so
// they are destroyed before the fixture and thus before their parent; a dialog still alive when
// the frame goes would be deleted by the frame although it lives on the stack.
class PageDialogTest : public ::testing::Test {
protected:
    PageDialogTest() : owner_(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        owner_->SetSize(900, 700);
        owner_->Show();
    }
    ~PageDialogTest() override
    {
        // Destroy only schedules the deletion of a top-level window, so events are processed
        // afterwards to let it happen before the next test builds its own frame.
        owner_->Destroy();
        qztest::processEvents();
    }
    // Hands the command straight to the dialog's handler. ProcessEvent returns after the handler
    // has run, so the result can be checked on the next line without an event loop.
    static void tool(wxDialog& dialog, int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    // Which of the four time-line tools are enabled.
    static std::vector<bool> enabledTools(wxDialog& dialog)
    {
        // Tool states are refreshed by update events that otherwise wait for idle time. Forcing
        // them here keeps the toolbar from reporting the state of the previous stroke.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        auto* bar = child<wxToolBar>(dialog, "toolbar");
        std::vector<bool> enabled;
        // The loop needs the four identifiers to be consecutive, from TimeLineBeginning to
        // TimeLineEnd. The result follows that order, with the two tools that go back first and
        // the two that go on last.
        for (int id = ids::TimeLineBeginning; id <= ids::TimeLineEnd; ++id)
            enabled.push_back(bar->GetToolEnabled(id));
        return enabled;
    }

    // Released through Destroy in the destructor, not by delete, as wxWidgets expects for
    // top-level windows.
    wxFrame* owner_;
};

StrokeList viewedStrokes()
{
    // The lengths are easy to check by hand: a 3-4-5 triangle gives 5, a single point gives 0, and
    // 10 across plus 20 down gives 30.
    return {Stroke{{0, 0}, {3, 4}}, Stroke{{1.5f, 2.25f}}, Stroke{{10, 10}, {20, 10}, {20, 30}}};
}

} // namespace

TEST_F(PageDialogTest, StrokeViewerTitleAndPointsOfEachStroke)
{
    // Declared before the viewer, so the list outlives it.
    const StrokeList strokes = viewedStrokes();
    StrokeViewer viewer(owner_, strokes, 1);
    EXPECT_EQ(viewer.GetSize(), wxSize(660, 550));
    EXPECT_EQ(narrow(viewer.GetName()), "dialog");
    EXPECT_TRUE(viewer.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(viewer.HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(viewer.GetIcons().GetIconOfExactSize(16).IsOk());
    auto* text = child<wxTextCtrl>(viewer, "text");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsEditable());
    // Without wrapping, each point keeps a line of its own however narrow the window is.
    EXPECT_TRUE(text->HasFlag(wxTE_DONTWRAP));
    EXPECT_NE(viewer.FindWindow("panel"), nullptr);

    // The steps share one viewer, so each starts from the stroke the previous one left and their
    // order matters. A tool of 0 sends no command, which lets the first row check the state set by
    // the constructor. Titles count from one, so index 1 reads "Stroke 2/3".
    const struct {
        int tool;
        std::size_t index;
        const char* title;
        const char* points;
    } steps[] = {
        {0, 1, "Stroke 2/3 (1 points, length=0)", "1.5\t2.25\n"},
        {ids::TimeLineForward, 2, "Stroke 3/3 (3 points, length=30)", "10\t10\n20\t10\n20\t30\n"},
        // Forward at the last stroke stays.
        {ids::TimeLineForward, 2, "Stroke 3/3 (3 points, length=30)", "10\t10\n20\t10\n20\t30\n"},
        {ids::TimeLineBeginning, 0, "Stroke 1/3 (2 points, length=5)", "0\t0\n3\t4\n"},
        {ids::TimeLineBackward, 0, "Stroke 1/3 (2 points, length=5)", "0\t0\n3\t4\n"},
        {ids::TimeLineEnd, 2, "Stroke 3/3 (3 points, length=30)", "10\t10\n20\t10\n20\t30\n"},
        {ids::TimeLineBackward, 1, "Stroke 2/3 (1 points, length=0)", "1.5\t2.25\n"},
    };
    for (const auto& step : steps) {
        if (step.tool != 0)
            tool(viewer, step.tool);
        EXPECT_EQ(viewer.strokeIndex(), step.index);
        EXPECT_EQ(narrow(viewer.GetTitle()), step.title);
        EXPECT_EQ(narrow(text->GetValue()), step.points);
    }
}

TEST_F(PageDialogTest, StrokeViewerToolsFollowTheIndex)
{
    const StrokeList strokes = viewedStrokes();
    StrokeViewer viewer(owner_, strokes, 0);
    // At the first stroke there is nothing to go back to, at the last nothing to go on to, and in
    // between all four tools work. A list of one stroke is first and last at once, so all four are
    // off.
    EXPECT_EQ(enabledTools(viewer), (std::vector<bool>{false, false, true, true}));
    viewer.showStroke(1);
    EXPECT_EQ(enabledTools(viewer), (std::vector<bool>{true, true, true, true}));
    viewer.showStroke(2);
    EXPECT_EQ(enabledTools(viewer), (std::vector<bool>{true, true, false, false}));

    const StrokeList one{Stroke{{1, 1}, {2, 2}}};
    StrokeViewer single(owner_, one, 0);
    EXPECT_EQ(enabledTools(single), (std::vector<bool>{false, false, false, false}));
    // A start beyond the list shows its last stroke.
    StrokeViewer beyond(owner_, strokes, 7);
    EXPECT_EQ(beyond.strokeIndex(), 2u);
}

TEST_F(PageDialogTest, StrokeScreenDrawsLinesCrossesAndTheStart)
{
    // Three shapes for three ways of fitting: an L with extent in both directions, a single point,
    // and three points in the same place.
    const StrokeList strokes = {Stroke{{0, 0}, {100, 0}, {100, 50}}, Stroke{{7, 9}}, Stroke{{5, 5}, {5, 5}, {5, 5}}};
    StrokeViewer viewer(owner_, strokes, 0);
    viewer.Show();
    qztest::processEvents();
    StrokeScreen& screen = *viewer.screen();
    const wxSize client = screen.GetClientSize();
    // The pixel checks below need a screen that has really been laid out, so a tiny client area
    // ends the test here.
    ASSERT_GT(client.x, 100);
    {
        const wxImage image = drawing(screen);
        const ViewTransform& t = screen.transform();
        // Positions are taken from the screen's own transform, so the test holds for whatever zoom
        // the window size leads to. The middle point (50, 0) lies halfway along the first leg,
        // clear of the marks at its ends.
        const DevicePoint start = t.toDevicePoint({0, 0});
        const DevicePoint middle = t.toDevicePoint({50, 0});
        const DevicePoint corner = t.toDevicePoint({100, 0});
        EXPECT_TRUE(qztest::near(qztest::pixel(image, start.x + 1, start.y + 1), kDotGreen));
        EXPECT_TRUE(qztest::near(qztest::pixel(image, middle.x, middle.y), kBlue));
        // The cross's arms reach 3 pixels back and 3 on.
        EXPECT_TRUE(qztest::near(qztest::pixel(image, corner.x - 3, corner.y), kRed));
        EXPECT_TRUE(qztest::near(qztest::pixel(image, corner.x, corner.y + 3), kRed));
        // The stroke fits within the inset of 4 and the margin of 5.
        EXPECT_GE(start.x, 4);
        EXPECT_LE(corner.x, client.x - 4);
    }
    // One point: the dot alone.
    viewer.showStroke(1);
    {
        const wxImage image = drawing(screen);
        const wxRect all(0, 0, client.x, client.y);
        // The wider tolerance of 40 makes the absence check stricter, since even pale or blended
        // traces of a line or a cross would be counted.
        EXPECT_EQ(qztest::countNear(image, all, kBlue, 40), 0);
        EXPECT_EQ(qztest::countNear(image, all, kRed, 40), 0);
        EXPECT_GT(qztest::countNear(image, all, kDotGreen), 20);
    }
    // Points that coincide: zoom 1, in the middle of the screen.
    viewer.showStroke(2);
    // Coinciding points have no extent, so no zoom can be derived by dividing the screen size by
    // theirs; a fixed zoom stands in. The centre may be off by one pixel through rounding.
    EXPECT_EQ(screen.transform().zoom, 1.0);
    const DevicePoint centre = screen.transform().toDevicePoint({5, 5});
    EXPECT_NEAR(centre.x, client.x / 2, 1);
    EXPECT_NEAR(centre.y, client.y / 2, 1);

    // Resizing refits.
    viewer.showStroke(0);
    // The number is copied before the resize, because the transform read afterwards is the
    // refitted one.
    const double zoom = screen.transform().zoom;
    viewer.SetSize(1000, 800);
    // The new size reaches the screen through a size event, so the zoom is compared only after
    // events have run.
    qztest::processEvents();
    EXPECT_GT(screen.transform().zoom, zoom);
    viewer.Hide();
}

TEST_F(PageDialogTest, BoxedFieldsDialogComputesTheGridItShows)
{
    InsertBoxedFieldsDialog dialog(owner_, "Insert contiguous boxed fields", wxPoint(3, 3), wxSize(381, 647));
    EXPECT_EQ(narrow(dialog.GetTitle()), "Insert contiguous boxed fields");
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    // The requested size acts as a lower bound here: the dialog may be larger than asked, but not
    // smaller.
    EXPECT_GE(dialog.GetSize().x, 381);
    EXPECT_GE(dialog.GetSize().y, 647);
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);

    std::vector<std::string> groups;
    std::vector<std::string> labels;
    // The labels are children of the static boxes, not of the dialog, hence the two levels. Both
    // lists are compared in child order, which pins the layout order as well as the texts.
    for (wxWindow* c : dialog.GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(c)) {
            groups.push_back(narrow(box->GetLabel()));
            for (wxWindow* inner : box->GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(inner))
                    labels.push_back(narrow(label->GetLabel()));
        }
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Preview", "Grid size", "Guide boxes size",
                                                "Margins within active boxes", "Spacing between boxes",
                                                "Initial position"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"columns", "rows", "width", "height", "width", "height", "width",
                                                "height", "x", "y"}));
    // One row for each spin control, in the same order as the ten labels above: columns, rows,
    // then the pairs for guide box, margin, spacing and position.
    const struct {
        int minimum, maximum, initial;
    } ranges[] = {{1, 30, 8},  {1, 30, 2},  {1, 1000, 50}, {1, 1000, 100}, {0, 30, 10},
                  {0, 30, 10}, {0, 30, 0},  {0, 30, 0},    {0, 10000, 0},  {0, 10000, 0}};
    for (std::size_t i = 0; i < 10; ++i) {
        const wxSpinCtrl* spin = dialog.spinControls()[i];
        EXPECT_EQ(spin->GetMin(), ranges[i].minimum) << i;
        EXPECT_EQ(spin->GetMax(), ranges[i].maximum) << i;
        EXPECT_EQ(spin->GetValue(), ranges[i].initial) << i;
    }

    // Shown: the grid of the initial values.
    dialog.Show();
    qztest::processEvents();
    // Eight columns by two rows make 16 boxes, stored row by row, so index 8 is the first box of
    // the second row. Its width is 50 plus a margin of 10 on both sides, 70; its height is 100
    // plus 20, 120, which is also its y.
    ASSERT_EQ(dialog.boxes().size(), 16u);
    EXPECT_EQ(dialog.boxes()[8].box(), FloatBox(0, 120, 70, 120));

    // A changed value rebuilds the boxes at once.
    const auto change = [&](std::size_t i, int value) {
        // SetValue changes the number without sending an event, so the event a user's click would
        // cause is built and sent by hand.
        wxSpinCtrl* spin = dialog.spinControls()[i];
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(value);
        spin->GetEventHandler()->ProcessEvent(event);
    };
    change(6, 3);
    change(7, 4);
    change(8, 100);
    change(9, 200);
    // Spacing lies on both sides of a box. With position 100 and spacing 3, one column takes 70 +
    // 6 = 76, so the second box starts at 100 + 76 + 3 = 179; its y is 200 + 4 = 204.
    EXPECT_EQ(dialog.boxes()[1].box(), FloatBox(179, 204, 70, 120));
    // Values the control has not reported yet are read at OK.
    dialog.spinControls()[1]->SetValue(1);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.spinControls()[0]->SetValue(8);
    dialog.Hide();
    EXPECT_EQ(dialog.boxes().size(), 8u);
    EXPECT_EQ(dialog.preview()->GetBackgroundColour(), *wxWHITE);
}

TEST_F(PageDialogTest, GuideLinesViewerMarksTurnsAndStraightens)
{
    StrokeList strokes;
    for (int letter = 0; letter < 10; ++letter) {
        Stroke s;
        // Each letter is a zigzag of period 20: the height is 1000 at i = 0, 900 at i = 10, 950 at
        // i = 15 and 1000 again at i = 20. Adding 0.1 * x tilts the whole line of writing, which
        // is the slope the estimate must recover.
        for (int i = 0; i <= 40; ++i) {
            const float x = static_cast<float>(letter * 60 + i);
            const float phase = static_cast<float>(i % 20) / 10.0f;
            const float height = phase <= 1.0f ? 1000.0f - 100.0f * phase : 800.0f + 100.0f * phase;
            s.addPoint({x, height + 0.1f * x});
        }
        strokes.append(s);
    }
    GuideLinesViewer viewer(owner_, strokes);
    EXPECT_EQ(narrow(viewer.GetTitle()), "Guide Lines");
    EXPECT_EQ(viewer.GetSize(), wxSize(800, 600));
    EXPECT_TRUE(viewer.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(viewer.HasFlag(wxMAXIMIZE_BOX));
    viewer.Show();
    qztest::processEvents();
    GuideLinesScreen& screen = *viewer.screen();
    EXPECT_NEAR(screen.estimate().slope, 0.1, 0.01);

    const wxRect all(0, 0, screen.GetClientSize().x, screen.GetClientSize().y);
    const Rgb green{0, 128, 0};
    // The count without extrema is the baseline; the marks share the green colour, so only a rise
    // in the count shows that they were drawn.
    const int plain = qztest::countNear(drawing(screen), all, green);
    auto* check = dynamic_cast<wxCheckBox*>(viewer.FindWindow(0));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(narrow(check->GetLabel()), "Show Extrema");
    // Setting the box sends no event, so the click is sent separately and carries the checked
    // state as its integer.
    check->SetValue(true);
    wxCommandEvent checked(wxEVT_CHECKBOX, 0);
    checked.SetEventObject(check);
    checked.SetInt(1);
    check->GetEventHandler()->ProcessEvent(checked);
    EXPECT_TRUE(screen.showsExtrema());
    EXPECT_GT(qztest::countNear(drawing(screen), all, green), plain);

    auto* button = dynamic_cast<wxButton*>(viewer.FindWindow(1));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(narrow(button->GetLabel()), "Horizontalize");
    wxCommandEvent click(wxEVT_BUTTON, 1);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    // Before the turn the first letter starts at y = 1000 and the last, at x = 540, at 1054. The
    // tolerance of 1 on the strokes therefore cannot be met by resetting the slope alone.
    EXPECT_EQ(screen.estimate().slope, 0.0);
    // The strokes turned with the lines: each letter's start is level again.
    EXPECT_NEAR(screen.strokes()[0][0].y, screen.strokes()[9][0].y, 1.0);
    viewer.Hide();
}

TEST_F(PageDialogTest, GuideLinesViewerWithoutInk)
{
    // No strokes, a stroke without points and a single point: none gives a line to estimate.
    // Drawing and the Horizontalize button must still come through, and reaching the end of the
    // loop is part of the check.
    for (const StrokeList& strokes : {StrokeList(), StrokeList{Stroke()}, StrokeList{Stroke{{3, 4}}}}) {
        GuideLinesViewer viewer(owner_, strokes);
        viewer.Show();
        qztest::processEvents();
        const wxImage image = drawing(*viewer.screen());
        EXPECT_TRUE(image.IsOk());
        wxCommandEvent click(wxEVT_BUTTON, 1);
        viewer.FindWindow(1)->GetEventHandler()->ProcessEvent(click);
        viewer.Hide();
    }
}
