/*
 * Keeps paths under identifiers that are handed out in rising order and not used again, so an
 * entry's identifier says nothing about its position.
 */
#include "dialogs/script_editor/recent_scripts.h"

#include <algorithm>

namespace quillane {

RecentScriptItems::RecentScriptItems(const std::vector<std::wstring>& paths)
{
    for (const auto& path : paths)
        items_.push_back({nextId_++, path});
}

bool RecentScriptItems::contains(const std::wstring& path) const
{
    return std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.path == path; });
}

int RecentScriptItems::addFront(const std::wstring& path)
{
    // The path is not looked up first, so one already listed gets a second entry; contains()
    // answers that beforehand.
    items_.insert(items_.begin(), {nextId_, path});
    return nextId_++;
}

const std::wstring* RecentScriptItems::pathOf(int id) const
{
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.id == id; });
    // The pointer leads into items_ and may dangle after the next addFront().
    return found == items_.end() ? nullptr : &found->path;
}

std::wstring menuLabelOfPath(const std::wstring& path)
{
    std::wstring label;
    for (const wchar_t c : path) {
        label += c;
        if (c == L'&')
            label += L'&';
    }
    return label;
}

} // namespace quillane
