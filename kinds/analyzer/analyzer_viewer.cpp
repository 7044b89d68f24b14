/*
 * Shows an analyzer result as a picture in a dialog and saves its SVG file elsewhere. What is
 * painted comes from the PNG file, loaded once in the constructor, while saving copies the SVG
 * file, so the two work independently. The mouse handlers change only the zoom and offset, then
 * ask for a repaint, and onPaint applies both. The context menu leads through onSaveAsSvg and
 * saveSvgTo to copySvgFile.
 */
#include "kinds/analyzer/analyzer_viewer.h"

#include "settings/config_access.h"
#include "settings/config_store.h"
#include "dialogs/escape_closes.h"
#include "inklib/safe_save/safe_save.h"

#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <fstream>
#include <system_error>

namespace quillane {

bool copySvgFile(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // The error code keeps equivalent from throwing. If the target does not exist yet, the
    // comparison yields false and the copy goes ahead.
    std::error_code error;
    // Copied onto itself, the file would be emptied before it is read.
    if (std::filesystem::equivalent(source, target, error))
        return true;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    // The lambda's result tells saveFile whether the content was written completely; a read error
    // counts as a failure just like a write error.
    return qz::saveFile(target.string(), [&in](std::ostream& out) {
               out << in.rdbuf();
               return !in.bad() && static_cast<bool>(out);
           }).saved;
}

AnalyzerResultViewer::AnalyzerResultViewer(wxWindow* parent, const std::wstring& title,
                                           const std::filesystem::path& svgFileName,
                                           const std::filesystem::path& pngFileName)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      pngFileName_(pngFileName), svgFileName_(svgFileName)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    panel_->SetBackgroundColour(*wxWHITE);
    sizer->Add(panel_, 1, wxEXPAND | wxALL, 0);
    SetTitle("Display of analyzer SVG result");
    std::error_code error;
    if (std::filesystem::is_regular_file(pngFileName_, error)) {
        // The handler list is global to the program, so PNG support is added only if nobody has
        // registered it. wxImage takes ownership of the new handler.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image;
        // Silences wxWidgets' log messages until the block ends. A PNG that does not load leaves
        // picture_ invalid, and the dialog opens with an empty white panel.
        wxLogNull quiet;
        if (image.LoadFile(wxString(pngFileName_.wstring()), wxBITMAP_TYPE_PNG))
            picture_ = wxBitmap(image);
    }
    SetSizer(sizer);
    Layout();
    CentreOnParent(wxBOTH);
    // The menu is popped up by the dialog itself, so its command arrives here.
    Bind(wxEVT_MENU, &AnalyzerResultViewer::onSaveAsSvg, this, kSaveAsSvgId);
    Bind(wxEVT_SIZE, &AnalyzerResultViewer::onSize, this);
    Bind(wxEVT_RIGHT_DOWN, &AnalyzerResultViewer::onContextMenu, this);
    // The picture is painted on the panel, which covers the dialog.
    panel_->Bind(wxEVT_PAINT, &AnalyzerResultViewer::onPaint, this);
    // Mouse events do not travel from a child window up to its parent, so the panel needs bindings
    // of its own.
    panel_->Bind(wxEVT_LEFT_DOWN, &AnalyzerResultViewer::onLeftDown, this);
    panel_->Bind(wxEVT_LEFT_UP, &AnalyzerResultViewer::onLeftUp, this);
    panel_->Bind(wxEVT_MOTION, &AnalyzerResultViewer::onMotion, this);
    panel_->Bind(wxEVT_MOUSEWHEEL, &AnalyzerResultViewer::onMouseWheel, this);
    panel_->Bind(wxEVT_RIGHT_UP, &AnalyzerResultViewer::onContextMenu, this);
    closeOnEscape(*this);
}

AnalyzerResultViewer::~AnalyzerResultViewer() = default;

bool AnalyzerResultViewer::hasImage() const
{
    return picture_.IsOk();
}

void AnalyzerResultViewer::onPaint(wxPaintEvent&)
{
    // The paint DC has to be created even when there is no picture: on some platforms the area
    // otherwise stays invalid and paint events keep coming.
    wxPaintDC dc(panel_);
    dc.SetPen(*wxBLACK_PEN);
    if (!hasImage())
        return;
    // The scale applies to the offset as well: at zoom 2 an offset of 10 draws the picture 20
    // pixels from the edge.
    dc.SetUserScale(zoom_, zoom_);
    dc.DrawBitmap(picture_, imageOffset_.x, imageOffset_.y, true);
}

void AnalyzerResultViewer::onLeftDown(wxMouseEvent& event)
{
    dragging_ = true;
    // Both ends start at the same point, so a click without movement shifts the picture by
    // nothing.
    dragStart_ = dragCurrent_ = event.GetPosition();
}

void AnalyzerResultViewer::onMotion(wxMouseEvent& event)
{
    if (dragging_)
        dragCurrent_ = event.GetPosition();
}

void AnalyzerResultViewer::onLeftUp(wxMouseEvent&)
{
    // A release without a press before it (the press went elsewhere) moves
    // nothing.
    if (dragging_)
        imageOffset_ += dragCurrent_ - dragStart_;
    dragging_ = false;
    Refresh(true);
}

void AnalyzerResultViewer::onMouseWheel(wxMouseEvent& event)
{
    // Steps multiply, so two turns up give 1.21 times the zoom and two turns down undo them, apart
    // from rounding.
    if (event.GetWheelRotation() > 0)
        zoom_ *= 1.1;
    else if (event.GetWheelRotation() < 0 && zoom_ > 0)
        zoom_ /= 1.1;
    Refresh(true);
}

void AnalyzerResultViewer::onContextMenu(wxMouseEvent& event)
{
    wxMenu menu;
    menu.Append(kSaveAsSvgId, "&Save as SVG file", "", wxITEM_NORMAL);
    wxPoint at = event.GetPosition();
    // Positions are relative to the window that got the event, but PopupMenu expects the dialog's
    // coordinates, hence the detour over the screen for events from the panel.
    if (event.GetEventObject() == panel_)
        at = ScreenToClient(panel_->ClientToScreen(at));
    PopupMenu(&menu, at);
}

void AnalyzerResultViewer::onSaveAsSvg(wxCommandEvent&)
{
    std::wstring directory;
    if (const wxConfigBase* store = settingsStore())
        directory = getLastSavedInkDir(*store);
    wxFileDialog dialog(GetParent(), "Save As SVG file", directory, "analyzer.svg", "SVG file (*.svg)|*.*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    // Cancelling ends here with nothing written. The dialog's overwrite prompt has already asked
    // about an existing file, so saveSvgTo does not ask again.
    if (dialog.ShowModal() != wxID_OK)
        return;
    saveSvgTo(std::filesystem::path(dialog.GetPath().ToStdWstring()));
}

void AnalyzerResultViewer::saveSvgTo(const std::filesystem::path& target)
{
    if (!copySvgFile(svgFileName_, target))
        wxMessageBox("Cannot save result as SVG file!", "Error", wxOK | wxICON_ERROR, this);
}

void AnalyzerResultViewer::onSize(wxSizeEvent& event)
{
    Refresh(true);
    Layout();
    // Lets the default size handling run as well.
    event.Skip();
}

} // namespace quillane
