#include "app/gui/status_fields.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace quillane {

namespace {

// The widest texts of the fields at their start: a position, a file, the
// zoom, a page and a time-line position with their longest word.
const wchar_t* const kWidestTexts[StatusFields::count] = {
    L"", L"(0000.0000, 0000.0000)", L"File 000/000", L"Zoom 00.0000", L"Page 000/000", L"InputUnit 0000/0000",
};

// The bar's borders, the text's margins and the gap between fields.
constexpr int kFieldPadding = 16;
// A field does not grow beyond this for a long text (a result's name).
constexpr int kWidestField = 400;

} // namespace

void StatusFields::create(wxFrame& frame)
{
    frame.CreateStatusBar(count);
    for (int field = 1; field < count; ++field)
        fit(frame, field, kWidestTexts[field]);
    frame.SetStatusWidths(count, widths_.data());
}

void StatusFields::setText(wxFrame& frame, int field, const std::wstring& text)
{
    if (!frame.GetStatusBar())
        return;
    if (field > 0 && fit(frame, field, text))
        frame.SetStatusWidths(count, widths_.data());
    frame.SetStatusText(text, field);
}

bool StatusFields::fit(wxFrame& frame, int field, const std::wstring& text)
{
    wxStatusBar* bar = frame.GetStatusBar();
    if (!bar || text.empty())
        return false;
    int wanted = bar->GetTextExtent(text).x + kFieldPadding;
    // The last field's text keeps clear of the size grip, a square of the
    // bar's height.
    if (field == count - 1)
        wanted += bar->GetSize().y;
    wanted = std::min(wanted, kWidestField);
    int& current = widths_[static_cast<std::size_t>(field)];
    if (wanted <= current)
        return false;
    current = wanted;
    return true;
}

} // namespace quillane
