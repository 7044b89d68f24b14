// How a resource file chosen for an active box is written in its
// "AddResource" line: relative to the first resource directory it lies in,
// so that a script moves with its resources; otherwise its full path.
#pragma once

#include <string>
#include <vector>

namespace quillane {

// The path relative to the first directory that holds it (compared with
// regard to case, and only on a "/" boundary, so "/res" does not hold
// "/res2/a.res"); the path unchanged when none does.
std::wstring resourceText(const std::wstring& path, const std::vector<std::wstring>& directories);

// "AddResource", a blank and the resource text of the path.
std::wstring addResourceLineText(const std::wstring& path, const std::vector<std::wstring>& directories);

} // namespace quillane
