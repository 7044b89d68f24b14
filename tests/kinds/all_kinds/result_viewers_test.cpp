// The kinds' own result viewers have no Cancel button: Escape ends them as
// their close box does.
#include "gui_test_support.h"
#include "kinds/analyzer/analyzer_viewer.h"
#include "kinds/math/math_result_viewer.h"
#include "kinds/music/music_viewer.h"
#include "temp_folder.h"

#include <wx/frame.h>

#include <initializer_list>
#include <typeinfo>

#include <gtest/gtest.h>

using namespace quillane;

// Shows three result viewers in turn under one owner frame, sends each an Escape, and expects it
// to end with the cancel code and be hidden. The viewers live on the stack in an inner block, so
// they are gone before the owner is destroyed. Destroying a frame is deferred, so the events are
// processed once more.
TEST(KindResultViewers, CloseOnEscape)
{
    const qztest::TempFolder folder;
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    {
        MathResultViewer math(owner, L"[Field 1]", L"x", L"<math/>", 11, L"");
        MusicResultViewer music(owner, L"[Field 1]", L"<score-partwise/>", 11, L"");
        AnalyzerResultViewer analyzer(owner, L"[Field 1]", folder.path() / "none.svg", folder.path() / "none.png");
        for (wxDialog* dialog : std::initializer_list<wxDialog*>{&math, &music, &analyzer}) {
            EXPECT_EQ(qztest::escapeEnds(*dialog), wxID_CANCEL) << typeid(*dialog).name();
            EXPECT_FALSE(dialog->IsShown());
        }
    }
    owner->Destroy();
    qztest::processEvents();
}
