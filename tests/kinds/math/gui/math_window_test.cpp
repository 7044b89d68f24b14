// The kind "Math" in the main window: a page's math sample recognized by the
// Recognize command through the substitute, its result tree, and its
// formula rendered by latex and dvipng and drawn on the Recognition tab's
// page. The page's picture is kept in the build folder to be looked at.
#include "kinds/math/math_extension.h"
#include "kinds/math/math_result.h"
#include "kinds/math/math_tree.h"

#include "dialogs/common/command_ids.h"
#include "app/gui/main_frame_fixture.h"
#include "app/gui/page_view.h"
#include "document/utf8_text.h"
#include "recognition/engine_support.h"
#include "recognition/recognition_context.h"

#include <wx/dcmemory.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

class MathWindowTest : public qztest::MainFrameTest {};

} // namespace

TEST_F(MathWindowTest, AMathSampleIsRecognizedAndItsRenderedFormulaAppears)
{
    registerMathExtension();
    folder_.write("sample.res", R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree":
        {"rule": "horizontal pair", "children": [
           {"rule": "fraction", "children": [{"t": ["-"], "ranges": [[1, 0, -1]]},
                                             {"t": ["1"], "ranges": [[0, 0, -1]]},
                                             {"t": ["2"], "ranges": [[2, 0, -1]]}]},
           {"rule": "superscript", "children": [{"t": ["x"], "ranges": [[3, 0, -1]]},
                                                {"t": ["2"], "ranges": [[4, 0, -1]]}]}]},
        "corrections": []}})");
    wxConfigBase& store = store_.store();
    store.Write("DravelinEngine", wxString::FromUTF8(qztest::engineLibraryPath()));
    store.Write("QuillaneExtension", "Math");
    store.Write("LaTeXExecutable", "/usr/bin/latex");
    store.Write("DvipngExecutable", "/usr/bin/dvipng");
    store.Write("LaTeXTemporaryDirectory", wxString::FromUTF8(folder_.path().string()));
    QuillaneFrame& frame = open();
    frame.clearGeneralScript();
    frame.currentPage().script =
        Script::parse(L"AddResDir " + qztest::widePath(folder_.path()) +
                      L"\nStartField formula\nAddResource sample.res\n"
                      L"AddStroke 20 20 60 20\nAddStroke 10 40 70 40\nAddStroke 20 60 60 60\n"
                      L"AddStroke 90 40 110 60\nAddStroke 115 20 125 20\n");
    command(ids::Recognize);
    qztest::processEvents();

    auto* tree = dynamic_cast<MathRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    const auto& result = dynamic_cast<const MathRecognitionResult&>(*recognitionOf(frame.currentPage()).result(0));
    EXPECT_EQ(result.label(), L"\\dfrac {1} {2}x^{2}");
    ASSERT_FALSE(result.getImageFile().empty());
    wxTreeItemIdValue cookie;
    const wxTreeItemId top = tree->GetFirstChild(tree->GetRootItem(), cookie);
    // A math result carries no field name.
    EXPECT_EQ(tree->GetItemText(top).ToStdWstring(), L"[Field 1]    \"\\dfrac {1} {2}x^{2}\"");
    tree->SelectItem(top);
    qztest::processEvents();

    wxBitmap bitmap(600, 400, 24);
    {
        wxMemoryDC dc(bitmap);
        frame.pageViewOf(FrameTab::Recognition)->renderTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((qztest::buildFolder() / "tests/math_window.png").string()), wxBITMAP_TYPE_PNG);
    // The formula's glyphs are black; the ink and the frame are not.
    int black = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            black += image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
    EXPECT_GT(black, 50);
}
