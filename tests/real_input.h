// Keys and clicks sent through the X server (XTEST), as a user's reach a
// window, and the toolkit's events run until what they cause has happened.
// For tests of modal dialogs: the steps run inside the dialog's own loop.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "toolkit_tests.h"

namespace qztest {

// Runs the toolkit's events until the condition holds, for at most the
// given time; the condition's last answer.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 4000)
{
    for (int waited = 0; waited < milliseconds; waited += 5) {
        wxTheApp->Yield(true);
        if (done())
            return true;
        wxMilliSleep(5);
    }
    return done();
}

// Lets the events of what was just sent arrive and run.
inline void settle()
{
    waitFor([] { return false; }, 150);
}

inline void clickOn(wxWindow* window, wxPoint offset = wxPoint(-1, -1))
{
    wxUIActionSimulator input;
    const wxRect area = window->GetScreenRect();
    const wxPoint at = offset.x < 0 ? area.GetPosition() + wxPoint(area.width / 2, area.height / 2)
                                    : area.GetPosition() + offset;
    input.MouseMove(at);
    settle();
    input.MouseClick();
    settle();
}

inline void typeText(const std::string& text)
{
    wxUIActionSimulator input;
    input.Text(text.c_str());
    settle();
}

inline void pressKey(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator input;
    input.Char(key, modifiers);
    settle();
}

// Shows the dialog modally and runs the steps inside its loop; the dialog is
// ended afterwards when the steps left it open, and after the time limit
// when a step hangs. The dialog's result.
inline int runModalSteps(wxDialog& dialog, const std::function<void()>& steps,
                         const std::function<int()>& show = nullptr, int limitMilliseconds = 60000)
{
    const RealModalLoops ownLoop;
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog's steps did not end in time";
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    limit.StartOnce(limitMilliseconds);
    dialog.CallAfter([&] {
        settle();
        steps();
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    return show ? show() : dialog.ShowModal();
}

} // namespace qztest
