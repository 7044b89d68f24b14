// The window tests run in one process under Xvfb: the toolkit is started once
// with a plain application object, with the home and XDG folders in a
// temporary folder and two test recognition kinds registered, and every test
// builds and destroys its own windows.
#include "gui_kinds.h"
#include "gui_test_support.h"

#include <unistd.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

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

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

namespace {

// A failed toolkit assertion fails the test instead of waiting in a box.
void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << function.utf8_str() << ": "
                                          << condition.utf8_str() << " " << message.utf8_str();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qztest::registerWindowTestKinds();
    const std::filesystem::path home = makeHome();
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The toolkit did not start: the window tests need a display (xvfb-run).\n");
        return 1;
    }
    wxSetAssertHandler(failOnAssert);
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    // Toolkit messages go to standard error, never into boxes that would wait.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    qztest::processEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
