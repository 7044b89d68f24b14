// The main window of a test with the "Plain" kind's result tree, which
// records what it is asked to draw.
#pragma once

#include "app/gui/page_view.h"
#include "gui_kinds.h"
#include "main_frame_fixture.h"
#include "recognition/recognition_context.h"
#include "recognition/test_kind/test_kind.h"

#include <wx/dcmemory.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace qztest {

class ResultTreeTest : public MainFrameTest {
protected:
    RecordingTree& tree()
    {
        auto* tree = dynamic_cast<RecordingTree*>(frame_->resultTree());
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame_->GetEventHandler()->ProcessEvent(event);
        processEvents();
    }
    void selectTab(quillane::FrameTab tab)
    {
        frame_->selectTab(tab);
        processEvents();
    }
    // Results delivered to the current page and listed in the tree as a run
    // lists them.
    void deliverResults(std::initializer_list<const wchar_t*> names)
    {
        quillane::RecognitionContext& context = recognitionOf(frame_->session().currentPage());
        for (const wchar_t* name : names) {
            context.deliverResult(
                std::make_unique<TestResult>(std::vector<quillane::StrokeList>{}, name, L"label"));
            frame_->onRecognitionResult(context.result(context.resultCount() - 1));
        }
        frame_->syncTimeLine();
        frame_->updateTitle();
    }
    // What the Recognition tab's view asks the tree to draw in one paint.
    std::vector<RecordingTree::Drawn> drawnResults()
    {
        tree().drawn.clear();
        wxBitmap bitmap(200, 200);
        wxMemoryDC dc(bitmap);
        frame_->pageViewOf(quillane::FrameTab::Recognition)->renderTo(dc);
        return tree().drawn;
    }
    wxTreeItemId topLevel(int position)
    {
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree().GetRootItem();
        wxTreeItemId item = tree().GetFirstChild(root, cookie);
        for (int i = 0; i < position && item.IsOk(); ++i)
            item = tree().GetNextChild(root, cookie);
        return item;
    }
};

} // namespace qztest
