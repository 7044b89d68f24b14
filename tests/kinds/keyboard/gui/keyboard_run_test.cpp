// A keyboard sample recognized end to end in the main window: the kind
// "Keyboard" active, the built-in "en_US" layout in the page's script, taps
// on its keys as the page's strokes, and the result listed in the text
// kind's tree.
#include "kinds/keyboard/keyboard_extension.h"
#include "recognition/recognition_context.h"
#include "kinds/keyboard/keyboard_layouts.h"
#include "kinds/text/text_tree.h"

#include "app/gui/page_view.h"
#include "dialogs/common/command_ids.h"
#include "main_frame_fixture.h"
#include "recognition/engine_support.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

class KeyboardRunTest : public qztest::MainFrameTest {};

} // namespace

TEST_F(KeyboardRunTest, TapsOnTheLayoutAreListedAsTheirText)
{
    registerKeyboardExtension();
    store_.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    store_.store().Write("QuillaneExtension", "Keyboard");
    QuillaneFrame& frame = open();
    frame.clearGeneralScript();
    frame.currentPage().script =
        Script::parse(L"StartField typing\nAddActiveBox 0 500 800 400\n" + keyboardLayoutText(0));
    // Short strokes inside the keys h, i, the space bar, o, k.
    for (const auto& [x, y] : {std::pair{444.0f, 733.0f}, {534, 663}, {400, 873}, {594, 663}, {564, 733}})
        frame.currentPage().strokes.push_back(Stroke{{x, y}, {x + 3, y + 2}, {x + 5, y + 1}});

    command(ids::Recognize);
    qztest::processEvents();
    auto* tree = dynamic_cast<TextRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    const wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(item.IsOk());
    // Blanks of the label shown as U+2423.
    EXPECT_EQ(tree->GetItemText(item).ToStdWstring(), L"[typing]    \"hi\x2423ok\"    (nrs: 0.90)");
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    EXPECT_EQ(recognitionOf(frame.currentPage()).result(0)->label(), L"hi ok");
}

// Each field's result counts its strokes from 0: a Ctrl+click on a tap of
// the second field selects that field's word, not the first field's word of
// the same stroke number.
TEST_F(KeyboardRunTest, ACtrlClickInTheSecondFieldSelectsThatFieldsWord)
{
    registerKeyboardExtension();
    store_.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    store_.store().Write("QuillaneExtension", "Keyboard");
    QuillaneFrame& frame = open();
    frame.SetSize(1000, 800);
    frame.clearGeneralScript();
    frame.currentPage().script = Script::parse(
        L"StartField first\nAddActiveBox 0 0 400 200\nAddKey 0 0 100 100 0 h 0\nAddKey 100 0 100 100 0 i 0\n"
        L"StartField second\nAddActiveBox 0 300 400 200\nAddKey 0 300 100 100 0 o 0\n"
        L"AddKey 100 300 100 100 0 k 0\n");
    for (const auto& [x, y] : {std::pair{50.0f, 50.0f}, {150, 50}, {50, 350}, {150, 350}})
        frame.currentPage().strokes.push_back(Stroke{{x, y}, {x + 20, y + 15}, {x + 30, y + 5}});
    command(ids::Recognize);
    qztest::processEvents();
    auto* tree = dynamic_cast<TextRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 2u);
    EXPECT_EQ(recognitionOf(frame.currentPage()).result(1)->label(), L"ok");
    ASSERT_EQ(frame.selectedTab(), FrameTab::Recognition);
    PageView* view = frame.pageViewOf(FrameTab::Recognition);
    ASSERT_EQ(view->tool(), PageTool::Selector);

    // The tap on "k", the second stroke of the second field.
    const DevicePoint p = view->transform().toDevicePoint({170, 365});
    view->tools()->leftDown({p, false, true});
    view->tools()->leftUp({p, false, true});
    qztest::processEvents();
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ(tree->selectedResultIndex(), 1);
    EXPECT_NE(tree->GetItemText(tree->GetSelection()).Find("\"ok\""), wxNOT_FOUND)
        << tree->GetItemText(tree->GetSelection());
}
