// Tests of windows run in one process under Xvfb (xvfb-run): the toolkit is
// started once with a plain application object, with the home and XDG
// folders in a temporary folder, and every test builds and destroys its own
// windows.
#pragma once

#include <wx/app.h>

namespace qztest {

// Runs the toolkit's pending events and idle handlers.
inline void processEvents()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

// While one lives, a modal dialog runs its own loop (a test that ends it
// itself); otherwise a modal dialog no test expected fails the test.
class RealModalLoops {
public:
    RealModalLoops();
    ~RealModalLoops();
    RealModalLoops(const RealModalLoops&) = delete;
    RealModalLoops& operator=(const RealModalLoops&) = delete;
};

// Starts the toolkit, runs every test and ends the toolkit; 1 when the
// toolkit cannot start (no display). A failed toolkit assertion fails the
// test, and toolkit messages go to standard error.
int runToolkitTests(int argc, char** argv);

} // namespace qztest
