/*
 * Checks the menu bar and tool bar tables that are built from a few flags about the active
 * document kind. The first flag says whether a kind is active, and the later ones, which tell what
 * that kind supports, count only when it is set. The helpers flatten the specs into plain lists of
 * labels or ids, so that order and separators can be compared along with the entries.
 */
#include "dialogs/common/command_ids.h"
#include "app/core/menu_tables.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The title must be in the bar, as the search result is dereferenced unchecked. The reference
// points into the bar: a temporary bar lasts only to the end of the full expression, so callers
// copy what they need within it.
const MenuSpec& menu(const std::vector<MenuSpec>& bar, const wchar_t* title)
{
    return *std::find_if(bar.begin(), bar.end(), [&](const MenuSpec& m) { return m.title == title; });
}

// Separators become "-" whatever their label holds, so the expected lists show where the groups
// end.
std::vector<std::wstring> labels(const MenuSpec& m)
{
    std::vector<std::wstring> out;
    for (const MenuItemSpec& i : m.items)
        out.push_back(i.kind == ItemKind::Separator ? L"-" : i.label);
    return out;
}

// Separators stay in the list with id 0, which keeps positions equal to those in the tool bar.
std::vector<int> toolIds(const std::vector<ToolSpec>& tools)
{
    std::vector<int> out;
    for (const ToolSpec& t : tools)
        out.push_back(t.id);
    return out;
}

bool hasTool(const std::vector<ToolSpec>& tools, int id)
{
    const std::vector<int> all = toolIds(tools);
    return std::find(all.begin(), all.end(), id) != all.end();
}

} // namespace

TEST(MenuTables, SevenMenusInOrder)
{
    const std::vector<MenuSpec> bar = menuBarSpec({});
    std::vector<std::wstring> titles;
    for (const MenuSpec& m : bar)
        titles.push_back(m.title);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"&File", L"&Edit", L"&View", L"&Page", L"T&ime", L"&Tools", L"&Help"}));
}

TEST(MenuTables, FileMenuWithoutAndWithAnActiveKind)
{
    // The two separators in a row are part of the expected menu when no kind is active.
    EXPECT_EQ(labels(menu(menuBarSpec({}), L"&File")),
              (std::vector<std::wstring>{L"&New\tCtrl+N", L"&Open...\tCtrl+O", L"&Save\tCtrl+S", L"Save &As...", L"-",
                                         L"Open &Previous File\tCtrl+LEFT", L"Open Ne&xt File\tCtrl+RIGHT",
                                         L"Open File By Index", L"-", L"-", L"Convert &Files...", L"-",
                                         L"&Exit\tCtrl+W"}));
    const std::vector<std::wstring> withKind = labels(menu(menuBarSpec({true}), L"&File"));
    // Only the last four entries are compared, as the background item comes just before the final
    // separator and Exit.
    EXPECT_EQ(std::vector<std::wstring>(withKind.end() - 4, withKind.end()),
              (std::vector<std::wstring>{L"-", L"Load &Background File...", L"-", L"&Exit\tCtrl+W"}));
    EXPECT_EQ(menu(menuBarSpec({}), L"&File").items[1].help, L"Open an document");
}

TEST(MenuTables, BoxedFieldsItemFollowsTheKind)
{
    const std::vector<std::wstring> without = labels(menu(menuBarSpec({true, false}), L"&Edit"));
    const auto down = std::find(without.begin(), without.end(), L"Move Selection &Down\tShift+DOWN");
    // Stops the test here if the label is gone, before the lines below step past the end.
    ASSERT_NE(down, without.end());
    EXPECT_EQ(*(down + 1), L"-");
    EXPECT_EQ(*(down + 2), L"&Find Candidate\tCtrl+F");
    const std::vector<std::wstring> with = labels(menu(menuBarSpec({true, true}), L"&Edit"));
    const auto down2 = std::find(with.begin(), with.end(), L"Move Selection &Down\tShift+DOWN");
    // The new item stands two places after Move Selection Down, and the separator that was one
    // place after it is now three places after.
    EXPECT_EQ(*(down2 + 2), L"Add Contiguous &Boxed Fields...");
    EXPECT_EQ(*(down2 + 3), L"-");
    // Without an active kind the capability counts for nothing.
    EXPECT_EQ(labels(menu(menuBarSpec({false, true}), L"&Edit")), without);
}

TEST(MenuTables, ToolBarHoldsTheLayoutToolsTheKindSupports)
{
    const std::vector<ToolSpec> plain = toolBarSpec({true, true, false, false});
    EXPECT_TRUE(hasTool(plain, ids::FirstTool + 3));
    EXPECT_FALSE(hasTool(plain, ids::FirstTool + 4));
    EXPECT_FALSE(hasTool(plain, ids::FirstTool + 5));
    const std::vector<ToolSpec> text = toolBarSpec({true, true, true, true});
    const std::vector<int> all = toolIds(text);
    const auto box = std::find(all.begin(), all.end(), ids::FirstTool + 3);
    // The two optional tools follow the box tool directly, and the id 0 after them is the
    // separator that closes the group.
    EXPECT_EQ(*(box + 1), ids::FirstTool + 4);
    EXPECT_EQ(*(box + 2), ids::FirstTool + 5);
    EXPECT_EQ(*(box + 3), 0);
    EXPECT_EQ(text.size(), 44u);  // 36 tools and 8 separators
    EXPECT_EQ(text.back().label, L"Last");
    // The index counts separators as well as tools.
    EXPECT_EQ(text[6].label, L"Open File n\u00B0");
    // The kind's support counts only for an active kind.
    EXPECT_FALSE(hasTool(toolBarSpec({false, true, true, true}), ids::FirstTool + 4));
}

TEST(MenuTables, KindChoiceNeedsTwoKinds)
{
    EXPECT_FALSE(hasKindChoice({}));
    EXPECT_FALSE(hasKindChoice({L"Text"}));
    EXPECT_TRUE(hasKindChoice({L"Math", L"Text"}));
    // Names are matched without regard to case, so "text" finds "Text" at 1. An unknown name falls
    // back to the first entry, 0.
    EXPECT_EQ(kindChoiceSelection({L"Math", L"Text"}, L"text"), 1);
    EXPECT_EQ(kindChoiceSelection({L"Math", L"Text"}, L"Other"), 0);
}
