// How readers and writers are chosen for a path: by the text after the last
// "." of the path, lower-cased.
#pragma once

#include <optional>
#include <string>

namespace quillane {

// Everything after the last "." anywhere in the path (so it may hold a
// separator when the dot lies in a folder name), with the ASCII letters in
// lower case; none when the path has no dot. Only ASCII letters change, as
// every registered extension is ASCII and a locale's own rules (a dotless i)
// must not keep a path from its reader.
std::optional<std::wstring> pathExtension(const std::wstring& path);

// True when the path's extension is exactly the given one.
bool hasExtension(const std::wstring& path, const wchar_t* extension);

} // namespace quillane
