// The modal dialog that shows an analyzer result's picture, the PNG that
// Inkscape made of its SVG text: the wheel zooms, a left drag moves the
// picture (on release), and the pop-up menu saves the SVG text elsewhere.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>

#include <filesystem>
#include <memory>

class wxPanel;
class wxMouseEvent;

namespace quillane {

inline constexpr int kSaveAsSvgId = 5003;

// Copies the SVG file to the chosen path through the safe save, so a failed
// copy leaves a file there as it was. A target that is the source itself is
// left as it is (it already holds the text). False when the copy failed.
bool copySvgFile(const std::filesystem::path& source, const std::filesystem::path& target);

class AnalyzerResultViewer : public wxDialog {
public:
    // The title given is replaced by the viewer's own.
    AnalyzerResultViewer(wxWindow* parent, const std::wstring& title, const std::filesystem::path& svgFileName,
                         const std::filesystem::path& pngFileName);
    ~AnalyzerResultViewer() override;

    double zoom() const { return zoom_; }
    wxPoint imageOffset() const { return imageOffset_; }
    bool hasImage() const;
    wxPanel* panel() const { return panel_; }

    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onContextMenu(wxMouseEvent& event);
    void onSaveAsSvg(wxCommandEvent& event);
    // Saves to the path as the menu's dialog would, with the error box on a
    // failed copy.
    void saveSvgTo(const std::filesystem::path& target);

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);

    wxPanel* panel_ = nullptr;
    // Made once: the paint handler runs at every zoom, drag and resize.
    wxBitmap picture_;
    double zoom_ = 1.0;
    bool dragging_ = false;
    wxPoint dragStart_{0, 0};
    wxPoint imageOffset_{0, 0};
    wxPoint dragCurrent_{0, 0};
    std::filesystem::path pngFileName_;
    std::filesystem::path svgFileName_;
};

} // namespace quillane
