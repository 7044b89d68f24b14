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

// One entry of a file dialog's filter: "label (*.ext)|*.ext"; a null text
// counts as empty.
std::wstring dialogFilterEntry(const wchar_t* label, const wchar_t* extension);

// The open dialogs' filter: the entry for all files, then one entry per item
// (of a list of owning pointers to readers) that has a label.
template <class Items>
std::wstring openDialogFilter(const Items& items)
{
    std::wstring filter = L"All files (*.*)|*.*";
    for (const auto& item : items) {
        if (item->label())
            filter += L"|" + dialogFilterEntry(item->label(), item->extension());
    }
    return filter;
}

// The first item whose extension the path has, or null.
template <class Items>
auto firstForPath(const Items& items, const std::wstring& path) -> decltype(items.front().get())
{
    for (const auto& item : items) {
        if (hasExtension(path, item->extension()))
            return item.get();
    }
    return nullptr;
}

} // namespace quillane
