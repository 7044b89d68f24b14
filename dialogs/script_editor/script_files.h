// Reading and writing script files for the editor's import and export, and
// the text a file chooser writes for a chosen path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// UTF-8, or the Unicode encoding a byte-order mark names (UTF-8, UTF-16 or
// UTF-32, either byte order); bytes that are no UTF-8 and carry no mark are
// read as ISO 8859-1, so that older scripts open with every character kept.
std::wstring decodeScriptBytes(std::string_view bytes);
// None when the file cannot be read.
std::optional<std::wstring> readScriptFile(const std::wstring& path);
// Saves the text as UTF-8 through the safe save routine.
bool writeScriptFile(const std::wstring& path, const std::wstring& text);

// The path relative to the first non-empty base directory that is a prefix
// of it without regard to letter case; the path unchanged when none is.
std::wstring chooserPathText(const std::wstring& path, const std::vector<std::wstring>& baseDirectories);

} // namespace quillane
