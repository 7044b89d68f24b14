// The main window of a test: built over a store in the test's folder and
// destroyed with the test unless the test closes it.
#pragma once

#include "app/core/app_test_support.h"
#include "app/gui/quillane_frame.h"
#include "gui_test_support.h"
#include "temp_folder.h"

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <string>

#include <gtest/gtest.h>

namespace qztest {

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() : store_(folder_.path() / "settings.cfg") {}
    ~MainFrameTest() override { close(); }

    quillane::QuillaneFrame& open()
    {
        frame_ = new quillane::QuillaneFrame(store_.store());
        // As the application does before showing it.
        frame_->updateTitle();
        frame_->Show();
        qztest::processEvents();
        return *frame_;
    }
    void close()
    {
        if (frame_)
            frame_->Destroy();
        frame_ = nullptr;
        qztest::processEvents();
    }
    std::string status(int field) { return narrow(frame_->GetStatusBar()->GetStatusText(field)); }
    // A menu command, as the menu sends it.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
    }
    wxMenuItem* item(int id) { return frame_->GetMenuBar()->FindItem(id); }
    void updateUi()
    {
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        frame_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
    // A qnf file of the given number of pages with strokes on its first.
    std::wstring inkFile(const std::string& name, int strokes, int pages = 1)
    {
        std::string text = "StartPage\n";
        for (int i = 0; i < strokes; ++i)
            text += "AddStroke\n" + std::to_string(100 * i) + " 100\n" + std::to_string(100 * i + 50) + " 200\n";
        for (int p = 1; p < pages; ++p)
            text += "StartPage\n";
        return folder_.write(name, text);
    }

    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    quillane::QuillaneFrame* frame_ = nullptr;
};

} // namespace qztest
