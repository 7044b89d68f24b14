/*
 * Takes the ASCII lower-cased text after a path's last dot, compares it, and builds dialog filter
 * entries.
 */
#include "document/path_extension.h"

namespace quillane {

std::optional<std::wstring> pathExtension(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return std::nullopt;
    // A path ending in its dot gives an empty extension, not none.
    std::wstring extension = path.substr(dot + 1);
    for (wchar_t& c : extension) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return extension;
}

bool hasExtension(const std::wstring& path, const wchar_t* extension)
{
    const std::optional<std::wstring> own = pathExtension(path);
    // Only the path's side was lower-cased, so a given extension with capital ASCII letters
    // matches no path.
    return own && extension && *own == extension;
}

std::wstring dialogFilterEntry(const wchar_t* label, const wchar_t* extension)
{
    const std::wstring ext = extension ? extension : L"";
    return std::wstring(label ? label : L"") + L" (*." + ext + L")|*." + ext;
}

} // namespace quillane
