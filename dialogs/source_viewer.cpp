#include "dialogs/source_viewer.h"

#include "dialogs/common/command_ids.h"
#include "dialogs/common/tool_pictures.h"
#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace quillane {

namespace {

// Ink files are often binary: bytes that are no UTF-8, and zero bytes, show
// as U+FFFD rather than reaching the text control, which takes neither.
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
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::wstring text = widenUtf8(bytes);
    std::replace(text.begin(), text.end(), L'\0', static_cast<wchar_t>(replacementCharacter));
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
}

} // namespace quillane
