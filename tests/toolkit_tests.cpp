#include "toolkit_tests.h"

#include <unistd.h>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Outside the unnamed namespace: the toolkit's macro below defines a
// wxGetApp() for it, which would otherwise be an unused function here.
class ToolkitTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

namespace {

std::filesystem::path makeHome()
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qz_gui_home_" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    // No accessibility bus and no Wayland under Xvfb.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    return home;
}

// A failed toolkit assertion fails the test instead of waiting in a box.
void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << function.utf8_str() << ": "
                                          << condition.utf8_str() << " " << message.utf8_str();
}

// A modal dialog no test expected fails the test and is cancelled, rather
// than waiting for a user until the test run times out. The expectations of
// wxTEST_DIALOG come first, as hooks run from the last registered.
int realModalLoops = 0;

class UnexpectedDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (realModalLoops > 0)
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_str() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(ToolkitTestApp);

namespace qztest {

RealModalLoops::RealModalLoops()
{
    ++realModalLoops;
}

RealModalLoops::~RealModalLoops()
{
    --realModalLoops;
}

int runToolkitTests(int argc, char** argv)
{
    const std::filesystem::path home = makeHome();
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The toolkit did not start: the window tests need a display (xvfb-run).\n");
        return 1;
    }
    wxSetAssertHandler(failOnAssert);
    UnexpectedDialogs unexpectedDialogs;
    unexpectedDialogs.Register();
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    // Toolkit messages go to standard error, never into boxes that would wait.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    processEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}

} // namespace qztest
