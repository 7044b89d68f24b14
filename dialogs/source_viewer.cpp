#include "dialogs/source_viewer.h"

#include "dialogs/common/command_ids.h"
#include "dialogs/common/tool_pictures.h"
#include "dialogs/escape_closes.h"
#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace quillane {

namespace {

// The start of a line, or of a character, at or before the end.
std::size_t cutBefore(const std::string& bytes, std::size_t end)
{
    const std::size_t lineEnd = bytes.rfind('\n', end - 1);
    if (lineEnd != std::string::npos && lineEnd >= end / 2)
        return lineEnd + 1;
    std::size_t cut = end;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return cut;
}

// Ink files are often binary: bytes that are no UTF-8, and zero bytes, show
// as U+FFFD rather than reaching the text control, which takes neither. A
// large file shows its start only: the control would take seconds and
// hundreds of megabytes for the whole.
std::optional<std::wstring> fileText(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    std::error_code error;
    if (!name || !std::filesystem::is_regular_file(*name, error))
        return std::nullopt;
    std::ifstream in;
    openInput(in, path);
    if (!in.is_open())
        return std::nullopt;
    // One byte more than is shown tells whether there is more.
    std::string bytes(SourceViewer::shownBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const bool whole = bytes.size() <= SourceViewer::shownBytes;
    if (!whole)
        bytes.resize(cutBefore(bytes, SourceViewer::shownBytes));
    std::wstring text = widenUtf8(bytes);
    std::replace(text.begin(), text.end(), L'\0', static_cast<wchar_t>(replacementCharacter));
    if (!whole) {
        const std::uintmax_t size = std::filesystem::file_size(*name, error);
        text += L"\n[The rest of the file is not shown";
        if (!error)
            text += L": " + std::to_wstring(bytes.size()) + L" of " + std::to_wstring(size) + L" bytes are shown";
        text += L".]\n";
    }
    return text;
}

} // namespace

SourceViewer::SourceViewer(wxWindow* parent, const std::wstring& path)
    : wxDialog(parent, wxID_ANY, path, wxDefaultPosition, wxSize(490, 620), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               "dialog")
{
    wxIcon icon;
    icon.CopyFromBitmap(toolPicture(ids::Source));
    SetIcon(icon);
    auto* text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxHSCROLL | wxTE_DONTWRAP,
                                wxDefaultValidator, "text");
    if (const std::optional<std::wstring> content = fileText(path))
        text->ChangeValue(*content);
    else
        wxLogError("Cannot read the file %s.", path);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
    CentreOnParent();
    closeOnEscape(*this);
}

} // namespace quillane
