// The application object: start-up with the log, the configuration store,
// the main window and the command line, the Help commands, and shut-down.
#pragma once

#include "settings/program_log.h"

#include <wx/app.h>
#include <wx/dnd.h>

#include <string>
#include <vector>

class wxConfigBase;

namespace quillane {

class QuillaneFrame;

class QuillaneApp : public wxApp {
public:
    ~QuillaneApp() override;

    bool OnInit() override;
    // Ends the log and deletes the configuration store, which writes its
    // file: here rather than in the destructor, since the toolkit removes the
    // log's target between the two.
    int OnExit() override;

    // The command line as the program was given it, before the toolkit
    // starts.
    static void setArguments(std::vector<std::wstring> args);

    wxConfigBase*& getConfig() { return config_; }
    QuillaneFrame* getFrame() const { return frame_; }
    std::wstring getLogFilePath() const { return log_.path(); }

    void onHelpContents(wxCommandEvent& event);
    void onCommandLineSyntax(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);

private:
    void shutDown();

    wxConfigBase* config_ = nullptr;
    QuillaneFrame* frame_ = nullptr;
    ProgramLog log_;

    wxDECLARE_EVENT_TABLE();
};

// The help file: the folder "Quillane" two levels above the application
// directory.
std::wstring helpFilePath(const std::wstring& applicationDirectory);

} // namespace quillane

// Files dropped on the main window: the first one is opened.
class QuillaneDropTarget : public wxFileDropTarget {
public:
    explicit QuillaneDropTarget(quillane::QuillaneFrame* frame) : frame_(frame) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    quillane::QuillaneFrame* frame_;
};
