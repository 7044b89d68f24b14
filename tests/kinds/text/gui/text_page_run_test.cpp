// A page with a text field opened in the main window with the kind "Text"
// active, recognized through the substitute engine: the result in the tree,
// and its label drawn over the page as a screenshot of the display shows it.
#include "kinds/text/text_extension.h"
#include "recognition/recognition_context.h"
#include "kinds/text/text_tree.h"

#include "app/gui/page_view.h"
#include "main_frame_fixture.h"
#include "outside_program.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quillane;

namespace {

// The label's dark red (not highlighted) and its smoothed edges on white;
// the frame around the ink is a full red.
int labelPixels(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            count += r - g > 40 && r < 235 && std::abs(g - b) < 30;
        }
    }
    return count;
}

class TextPageRunTest : public qztest::MainFrameTest {
protected:
    TextPageRunTest()
    {
        registerTextExtension();
        wxConfigBase& store = store_.store();
        store.Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
        store.Write("QuillaneExtension", "Text");
        store.Write("TreeFontSize", 24L);
        store.Write("TreeFontName", "DejaVu Sans");
        store.Write("ZoomFit", 1L);
        std::filesystem::create_directories(folder_.path() / "res");
        folder_.write("res/hello.res", R"({"qzres": 1, "type": "text", "name": "en", "words": ["hello"]})");
        store.Write("ResourceDirectories", wxString((folder_.path() / "res").wstring()));
    }

    // The whole display as the user sees it.
    wxImage screenshot(const std::string& name)
    {
        for (int i = 0; i < 20; ++i) {
            frame_->Refresh();
            frame_->Update();
            qztest::processEvents();
            wxMilliSleep(10);
        }
        const std::filesystem::path shot = qztest::buildFolder() / "tests" / name;
        const qztest::ProgramRun grab = qztest::runProgram({"import", "-window", "root", shot.string()});
        EXPECT_EQ(grab.status, 0) << grab.output;
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString(shot.wstring()), wxBITMAP_TYPE_PNG));
        return image;
    }
};

} // namespace

TEST_F(TextPageRunTest, ARecognizedFieldIsListedInTheTreeAndItsLabelDrawnOnThePage)
{
    // Five strokes close together in one text field: one word of five
    // letters, which the field's resource names.
    std::string page = "StartPage\nAddActiveBox 0 0 2000 2000\nAddResource hello.res\n";
    for (int k = 0; k < 5; ++k) {
        const int x = 300 + 200 * k;
        page += "AddStroke\n" + std::to_string(x) + " 600\n" + std::to_string(x + 75) + " 800\n" +
            std::to_string(x + 150) + " 600\n";
    }
    QuillaneFrame& frame = open();
    frame.SetSize(1000, 700);
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), &textExtension());
    ASSERT_TRUE(frame.openFile(folder_.write("field.qnf", page)));
    ASSERT_EQ(frame.currentPage().strokes.size(), 5u);
    const int before = labelPixels(screenshot("text_page_before.png"));

    frame.recognizeNow();
    qztest::processEvents();
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    auto* tree = dynamic_cast<TextRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    const wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(tree->GetItemText(item).ToStdWstring().rfind(L"[Field 1]    \"hello\"    (nrs: ", 0), 0u)
        << tree->GetItemText(item);
    EXPECT_EQ(frame.selectedTab(), FrameTab::Recognition);

    // The label in dark red above the ink, on the display and in the view's
    // own drawing.
    const int after = labelPixels(screenshot("text_page_recognized.png"));
    EXPECT_GT(after, before + 20) << before;
    PageView* view = frame.pageViewOf(FrameTab::Recognition);
    const wxSize size = view->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        view->renderTo(dc);
    }
    EXPECT_GT(labelPixels(bitmap.ConvertToImage()), 20);
}
