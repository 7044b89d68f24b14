/*
 * Starts and ends the program. OnInit opens the log, sets up the configuration store, builds the
 * main window from that store, carries out the command line and then shows the window. shutDown
 * closes the log and deletes the store; OnExit and the destructor both call it. The Help commands
 * and the drop target work on the window made at start-up.
 */
#include "app/gui/quillane_app.h"

#include "dialogs/common/command_ids.h"
#include "app/core/command_line.h"
#include "settings/program_files.h"
#include "app/gui/frame_command_line.h"
#include "dialogs/common/image_files.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"
#include "dialogs/common/tool_pictures.h"
#include "settings/application_directory.h"
#include "settings/config_store.h"
#include "document/utf8_text.h"
#include "recognition/extension_registry.h"

#include <wx/aboutdlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <iostream>
#include <utility>

namespace quillane {

wxBEGIN_EVENT_TABLE(QuillaneApp, wxApp)
    EVT_MENU(ids::HelpContents, QuillaneApp::onHelpContents)
    EVT_MENU(ids::CommandLineSyntax, QuillaneApp::onCommandLineSyntax)
    EVT_MENU(ids::About, QuillaneApp::onAbout)
wxEND_EVENT_TABLE()

std::wstring helpFilePath(const std::wstring& applicationDirectory)
{
    // The two ".." parts stay in the text: from C:\Apps\bin\x64 the result is
    // C:\Apps\bin\x64\..\..\Quillane\Quillane.chm, which the system resolves to
    // C:\Apps\Quillane\Quillane.chm.
    wxFileName path(applicationDirectory, "");
    path.AppendDir("..");
    path.AppendDir("..");
    path.AppendDir("Quillane");
    path.SetFullName("Quillane.chm");
    return path.GetFullPath().ToStdWstring();
}

QuillaneApp::~QuillaneApp()
{
    // The toolkit does not call OnExit when OnInit returned false, so this call covers that way
    // out.
    shutDown();
}

int QuillaneApp::OnExit()
{
    shutDown();
    return wxApp::OnExit();
}

void QuillaneApp::shutDown()
{
    log_.close();
    // The settings functions lose the store before it is deleted, so they are not left with a
    // dangling pointer.
    setSettingsStore(nullptr);
    delete config_;
    // Both callers run on a normal exit; the null makes the second delete do nothing.
    config_ = nullptr;
}

namespace {

std::vector<std::wstring>& programArguments()
{
    // Created on first use, so setArguments can fill it before the application object exists.
    static std::vector<std::wstring> args;
    return args;
}

} // namespace

void QuillaneApp::setArguments(std::vector<std::wstring> args)
{
    programArguments() = std::move(args);
}

bool QuillaneApp::OnInit()
{
    // Not the base class's OnInit: its parser would refuse the program's own
    // options.
    const ProgramFiles files = locateProgramFiles(runningApplicationName());
    log_.open(files, getApplicationDirectory());
    SetAppName(files.applicationName);
    SetVendorName("Dravelin");
    installImageHandlers();
    config_ = new ConfigStore(files.configFile);
    setSettingsStore(config_);
    for (const std::wstring& name : ExtensionRegistry::instance().names())
        logText(L"Register extension " + name);

    // The window keeps a reference to the store, so the store must be set up first and outlive it.
    frame_ = new QuillaneFrame(*config_);
    // The window owns its drop target and deletes it.
    frame_->SetDropTarget(new QuillaneDropTarget(frame_));

    std::vector<std::wstring> args = programArguments();
    // Without a list from setArguments the toolkit's own arguments serve, with the program name at
    // index 0.
    if (args.empty()) {
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i].ToStdWstring());
    }
    const CommandLineFiles commandFiles = commandLineFiles();
    const CommandLine commandLine = readCommandLine(args, commandFiles);
    if (commandLine.help) {
        // The usage goes to standard output; the window, not yet shown, is destroyed, and
        // returning false ends the program without an event loop.
        std::cout << narrowToUtf8(commandLineUsage()) << std::flush;
        frame_->Destroy();
        return false;
    }
    FrameCommandLine target(*frame_);
    runCommandLine(args, commandLine, commandFiles, target);

    frame_->updateTitle();
    frame_->Show();
    SetTopWindow(frame_);
    // Recognition waits until the window is shown; the other requests ran before that.
    if (commandLine.requests.recognize)
        frame_->recognizeNow();
    return true;
}

void QuillaneApp::onHelpContents(wxCommandEvent&)
{
    const std::wstring path = helpFilePath(getApplicationDirectory());
    if (wxFileName::FileExists(path))
        wxLaunchDefaultApplication(path);
    else
        wxMessageBox("File " + wxString(path) + " doesn't exist", "Error on help display", wxOK | wxICON_ERROR,
                     frame_);
}

void QuillaneApp::onCommandLineSyntax(wxCommandEvent&)
{
    wxMessageBox(commandLineUsage(), "Command Line Syntax", wxOK, frame_);
}

void QuillaneApp::onAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetName("Quillane");
    info.SetIcon(programIcon());
    wxAboutBox(info, frame_);
}

} // namespace quillane

bool QuillaneDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    // Of several dropped files those after the first are ignored.
    if (files.empty())
        return true;
    frame_->openFile(files[0].ToStdWstring());
    frame_->pageView()->setZoomFit(true);
    frame_->updateTitle();
    return true;
}
