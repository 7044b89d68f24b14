// The main window's menus and tool bar as data: labels, help texts, kinds and
// which items the active recognition kind adds. The window builds its bars
// from these tables; both are rebuilt whenever the active kind changes.
#pragma once

#include <string>
#include <vector>

namespace quillane {

// What the bars depend on of the active recognition kind.
struct KindFeatures {
    bool active = false;
    bool boxedFields = false;
    bool guideBoxes = false;
    bool guideLines = false;
};

enum class ItemKind { Normal, Check, Radio, Separator };

struct MenuItemSpec {
    int id = 0;
    std::wstring label;  // mnemonic and, after a tab, the accelerator
    std::wstring help;
    ItemKind kind = ItemKind::Normal;

    bool operator==(const MenuItemSpec&) const = default;
};

struct MenuSpec {
    std::wstring title;
    std::vector<MenuItemSpec> items;
};

// "&File", "&Edit", "&View", "&Page", "T&ime", "&Tools", "&Help", in order.
std::vector<MenuSpec> menuBarSpec(const KindFeatures& kind);

struct ToolSpec {
    int id = 0;
    std::wstring label;
    std::wstring shortHelp;
    ItemKind kind = ItemKind::Normal;

    bool operator==(const ToolSpec&) const = default;
};

// The tools in order, separators included; the kind choice, when there is
// one, and a separator come before them.
std::vector<ToolSpec> toolBarSpec(const KindFeatures& kind);

// Whether the tool bar holds the choice of the active kind.
bool hasKindChoice(const std::vector<std::wstring>& kindNames);
// The entry the kind choice selects: the stored name, else the first entry.
int kindChoiceSelection(const std::vector<std::wstring>& kindNames, const std::wstring& storedName);

} // namespace quillane
