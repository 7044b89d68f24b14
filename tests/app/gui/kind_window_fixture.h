// The main window of a test with one of the program's recognition kinds
// active over the substitute engine: the kind's resources in the folder
// "res" (the one resource directory), a window large enough for the page
// and the result tree, the page fitted to the view. For end-to-end tests of
// the kinds: an ink file opened, its page recognized, its results drawn.
#pragma once

#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "main_frame_fixture.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

// The Recognition tab's view as it paints the page now.
inline wxImage drawnRecognitionPage(quillane::QuillaneFrame& frame)
{
    quillane::PageView* view = frame.pageViewOf(quillane::FrameTab::Recognition);
    wxBitmap bitmap(view->GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        view->renderTo(dc);
    }
    return bitmap.ConvertToImage();
}

class KindWindowTest : public MainFrameTest {
protected:
    KindWindowTest(const std::wstring& kind, quillane::QuillaneExtension& extension)
    {
        quillane::ExtensionRegistry::instance().registerExtension(kind, &extension);
        std::filesystem::create_directories(folder_.path() / "res");
        wxConfigBase& store = store_.store();
        store.Write("DravelinEngine", wxString::FromUTF8(engineLibraryPath()));
        store.Write("ResourceDirectories", wxString((folder_.path() / "res").wstring()));
        store.Write("QuillaneExtension", wxString(kind));
        for (const auto& [key, value] : {std::pair{"x", 0L}, {"y", 0L}, {"width", 1100L}, {"height", 800L},
                                         {"ZoomFit", 1L}})
            store.Write(key, value);
    }

    // A qnf page of strokes, each a list of points.
    std::wstring inkFile(const std::string& name, const std::vector<std::vector<std::pair<int, int>>>& strokes)
    {
        std::string text = "StartPage\n";
        for (const auto& stroke : strokes) {
            text += "AddStroke\n";
            for (const auto& [x, y] : stroke)
                text += std::to_string(x) + " " + std::to_string(y) + "\n";
        }
        return folder_.write(name, text);
    }
    // Opens the file, lays the script over its page and recognizes it.
    void recognize(const std::wstring& ink, const std::wstring& pageScript)
    {
        ASSERT_TRUE(frame_->openFile(ink));
        frame_->currentPage().script = quillane::Script::parse(pageScript);
        command(quillane::ids::Recognize);
        processEvents();
    }
    wxImage drawnPage() { return drawnRecognitionPage(*frame_); }
    // The screen with the result tree beside the page, kept in the build
    // folder to be looked at.
    void keepScreen(const std::string& name)
    {
        command(quillane::ids::ResultDetails);
        frame_->Raise();
        processEvents();
        const std::string shot = (buildFolder() / "tests" / name).string();
        EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    }
};

} // namespace qztest
