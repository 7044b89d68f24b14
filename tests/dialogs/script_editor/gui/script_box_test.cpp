// A script box and the X primary selection: the editor's own caret moves put
// no text there that was never selected, and a box gives it up when it goes.
#include "dialogs/script_editor/script_box.h"

#include "toolkit_tests.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <functional>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The text this program offers as the primary selection ("" for none).
std::wstring primarySelection()
{
    wxClipboard* clipboard = wxTheClipboard;
    // The mode belongs to the one global clipboard object. It is switched back below, or later
    // clipboard calls would also work on the primary selection.
    clipboard->UsePrimarySelection(true);
    wxTextDataObject text;
    bool got = false;
    // A clipboard that cannot be opened reads the same as one without text: got stays false and
    // the result is empty.
    if (clipboard->Open()) {
        got = clipboard->GetData(text);
        clipboard->Close();
    }
    clipboard->UsePrimarySelection(false);
    return got ? text.GetText().ToStdWstring() : std::wstring();
}

class ScriptBoxTest : public ::testing::Test {
protected:
    ScriptBoxTest() : owner_(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        // The box is a child of the frame, so destroying owner_ takes it along.
        box_ = createScriptBox(owner_, L"abc abc");
        owner_->Show();
        qztest::processEvents();
    }
    ~ScriptBoxTest() override
    {
        owner_->Destroy();
        qztest::processEvents();
    }

    wxFrame* owner_;
    wxStyledTextCtrl* box_;
};

} // namespace

TEST_F(ScriptBoxTest, CaretMovesOfTheEditorLeaveThePrimarySelectionAlone)
{
    const struct {
        const char* name;
        std::function<void(ScriptBoxBuffer&)> edit;
    } cases[] = {
        {"insertion point", [](ScriptBoxBuffer& buffer) { buffer.setInsertionPoint(0); }},
        {"empty selection", [](ScriptBoxBuffer& buffer) { buffer.setSelection(2, 2); }},
        {"replacement", [](ScriptBoxBuffer& buffer) { buffer.replace(0, 3, L"xy"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same text with the caret at its end, whatever the case before
        // it left.
        box_->SetText("abc abc");
        box_->SetEmptySelection(box_->GetLength());
        const std::wstring before = primarySelection();
        {
            ScriptBoxBuffer buffer(*box_);
            c.edit(buffer);
            // The two start out different, so a selection() that wrote nothing would fail the
            // check.
            long from = 0;
            long to = 1;
            buffer.selection(from, to);
            EXPECT_EQ(from, to);
        }
        // Compared after the buffer is gone, so that anything done at its end counts too.
        EXPECT_EQ(primarySelection(), before);
    }
}

TEST_F(ScriptBoxTest, TheBoxGivesUpThePrimarySelectionAtItsEnd)
{
    box_->SetEmptySelection(box_->GetLength());
    // In "abc abc" the range from 4 to 6 covers the second "ab", without its "c".
    ScriptBoxBuffer(*box_).setSelection(4, 6);
    EXPECT_EQ(primarySelection(), L"ab");
    box_->Destroy();
    qztest::processEvents();
    EXPECT_EQ(primarySelection(), L"");
}
