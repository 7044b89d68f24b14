// The viewer of an analyzer result's picture under Xvfb: its title and
// picture, zoom by wheel steps, a drag applied on release at the zoom, and
// "Save as SVG file", which keeps the file it would replace until the copy
// is whole and never copies the SVG file onto itself.
#include "kinds/analyzer/analyzer_viewer.h"

#include "app/gui/dialog_expectations.h"
#include "settings/config_store.h"
#include "temp_folder.h"
#include "toolkit_tests.h"

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace quillane;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyzerViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setSettingsStore(&store);
        std::ofstream(svg, std::ios::binary) << "<svg/>";
        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 40, 30), 200, 0, 0);
        wxImage::AddHandler(new wxPNGHandler);
        ASSERT_TRUE(image.SaveFile(wxString(png.string()), wxBITMAP_TYPE_PNG));
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }
    wxMouseEvent mouse(wxEventType type, int x, int y, int rotation = 0) const
    {
        wxMouseEvent event(type);
        event.SetPosition({x, y});
        event.m_wheelRotation = rotation;
        return event;
    }

    qztest::TempFolder folder;
    ConfigStore store{wxString()};
    fs::path svg = folder.path() / "analyzer.svg";
    fs::path png = folder.path() / "analyzer.png";
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(AnalyzerViewerTest, OwnTitleAndThePicture)
{
    AnalyzerResultViewer viewer(frame, L"[Field 1]", svg, png);
    EXPECT_EQ(viewer.GetTitle(), "Display of analyzer SVG result");
    EXPECT_EQ(viewer.GetSize(), wxSize(800, 600));
    EXPECT_TRUE(viewer.hasImage());
    // Without a picture the panel only stays white.
    AnalyzerResultViewer empty(frame, L"x", svg, folder.path() / "none.png");
    EXPECT_FALSE(empty.hasImage());
    std::ofstream(folder.path() / "bad.png") << "not a picture";
    AnalyzerResultViewer bad(frame, L"x", svg, folder.path() / "bad.png");
    EXPECT_FALSE(bad.hasImage());
}

TEST_F(AnalyzerViewerTest, WheelStepsZoomAndADragMovesOnReleaseAtTheZoom)
{
    AnalyzerResultViewer viewer(frame, L"x", svg, png);
    for (int i = 0; i < 3; ++i) {
        wxMouseEvent forward = mouse(wxEVT_MOUSEWHEEL, 0, 0, 120);
        viewer.onMouseWheel(forward);
    }
    EXPECT_NEAR(viewer.zoom(), 1.331, 1e-12);
    wxMouseEvent still = mouse(wxEVT_MOUSEWHEEL, 0, 0, 0);
    viewer.onMouseWheel(still);
    EXPECT_NEAR(viewer.zoom(), 1.331, 1e-12);
    for (int i = 0; i < 3; ++i) {
        wxMouseEvent back = mouse(wxEVT_MOUSEWHEEL, 0, 0, -360);
        viewer.onMouseWheel(back);
    }
    EXPECT_NEAR(viewer.zoom(), 1.0, 1e-12);

    wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, 100, 100);
    viewer.onLeftDown(down);
    wxMouseEvent move = mouse(wxEVT_MOTION, 130, 110);
    viewer.onMotion(move);
    EXPECT_EQ(viewer.imageOffset(), wxPoint(0, 0)) << "the picture follows only on release";
    wxMouseEvent up = mouse(wxEVT_LEFT_UP, 500, 500);
    viewer.onLeftUp(up);
    EXPECT_EQ(viewer.imageOffset(), wxPoint(30, 10));
    // A press and release without motion leaves it; so does a stray release.
    viewer.onLeftDown(down);
    viewer.onLeftUp(up);
    viewer.onLeftUp(up);
    EXPECT_EQ(viewer.imageOffset(), wxPoint(30, 10));
    // Motion without a press moves nothing.
    viewer.onMotion(move);
    viewer.onLeftUp(up);
    EXPECT_EQ(viewer.imageOffset(), wxPoint(30, 10));
}

TEST_F(AnalyzerViewerTest, SaveCopiesTheSvgFileAndReportsAFailedCopy)
{
    AnalyzerResultViewer viewer(frame, L"x", svg, png);
    const fs::path target = folder.path() / "kept.svg";
    std::ofstream(target) << "older text";
    viewer.saveSvgTo(target);
    EXPECT_EQ(bytesOf(target), "<svg/>");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
        << "no temporary file is left";

    // The source chosen as the target: nothing is copied and nothing lost.
    viewer.saveSvgTo(svg);
    EXPECT_EQ(bytesOf(svg), "<svg/>");
    viewer.saveSvgTo(folder.path() / "." / "analyzer.svg");
    EXPECT_EQ(bytesOf(svg), "<svg/>");

    // A folder that is not there, and a missing source.
    wxTEST_DIALOG(viewer.saveSvgTo(folder.path() / "no" / "such.svg"),
                  qztest::ExpectMessage(L"Cannot save result as SVG file!", L"Error", wxID_OK, wxICON_ERROR));
    fs::remove(svg);
    wxTEST_DIALOG(viewer.saveSvgTo(target),
                  qztest::ExpectMessage(L"Cannot save result as SVG file!", L"Error", wxID_OK, wxICON_ERROR));
    EXPECT_EQ(bytesOf(target), "<svg/>") << "a failed copy keeps the file it would replace";
}

TEST_F(AnalyzerViewerTest, TheSaveDialogOffersAnalyzerSvgInTheLastSavedFolder)
{
    store.Write("LastSavedInkDir", wxString(folder.path().string()));
    AnalyzerResultViewer viewer(frame, L"x", svg, png);
    const fs::path chosen = folder.path() / "copy.svg";
    wxCommandEvent command(wxEVT_MENU, kSaveAsSvgId);
    wxTEST_DIALOG(viewer.onSaveAsSvg(command), qztest::ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                      EXPECT_EQ(dialog.GetMessage(), "Save As SVG file");
                      EXPECT_EQ(dialog.GetFilename(), "analyzer.svg");
                      EXPECT_EQ(dialog.GetDirectory(), wxString(folder.path().string()));
                      EXPECT_EQ(dialog.GetWildcard(), "SVG file (*.svg)|*.*");
                      EXPECT_TRUE(dialog.HasFlag(wxFD_OVERWRITE_PROMPT));
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(fs::exists(chosen)) << "cancelled";
    EXPECT_EQ(store.Read("LastSavedInkDir", wxString()), wxString(folder.path().string()));
}
