// The main window's six status fields: each is as wide as the widest text it
// has to show in the bar's font, and never narrower than its given width
// (given for another platform's font, it cut numbers short here).
#pragma once

#include <array>
#include <cstddef>
#include <string>

class wxFrame;

namespace quillane {

class StatusFields {
public:
    static constexpr int count = 6;

    // Creates the frame's status bar.
    void create(wxFrame& frame);
    // A text wider than any before widens its field (the first field takes
    // the room that is left).
    void setText(wxFrame& frame, int field, const std::wstring& text);
    int width(int field) const { return widths_[static_cast<std::size_t>(field)]; }

private:
    // Whether the field grew.
    bool fit(wxFrame& frame, int field, const std::wstring& text);

    std::array<int, count> widths_{-1, 160, 80, 80, 70, 100};
};

} // namespace quillane
