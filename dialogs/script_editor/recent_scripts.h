// The entries of the editor's recent-scripts menu. Each entry keeps its path
// by its menu identifier: a menu label is no faithful copy of a path ("&"
// marks a mnemonic there).
#pragma once

#include <string>
#include <vector>

namespace quillane {

class RecentScriptItems {
public:
    struct Item {
        int id;
        std::wstring path;
    };

    // The history's paths, in order, get the identifiers 0, 1, 2 ...
    explicit RecentScriptItems(const std::vector<std::wstring>& paths);

    bool contains(const std::wstring& path) const;
    // Puts the path at the top with a fresh identifier, which it returns.
    int addFront(const std::wstring& path);
    // Null for an identifier of no entry.
    const std::wstring* pathOf(int id) const;
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
    int nextId_ = 0;
};

// The path as a menu shows it: every "&" doubled.
std::wstring menuLabelOfPath(const std::wstring& path);

} // namespace quillane
