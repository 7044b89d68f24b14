/*
 * Checks the recent-scripts menu entries, the reading and writing of script files, and the
 * shortening of chosen paths. Bytes are decoded by their mark, then as UTF-8, then one byte per
 * character; the file functions are tried on a temporary folder, while the menu and path checks
 * need no files.
 */
#include "dialogs/script_editor/recent_scripts.h"
#include "dialogs/script_editor/script_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace quillane;
using namespace std::string_literals;

TEST(RecentScripts, EachEntryKeepsItsPathByIdentifier)
{
    RecentScriptItems items({L"/a/one.script", L"/b/R&D.script"});
    // Identifiers count from 0 in list order, so 1 is the second path.
    EXPECT_EQ(*items.pathOf(1), L"/b/R&D.script");
    // A single ampersand in a menu label marks the shortcut letter, so it is doubled to be shown.
    EXPECT_EQ(menuLabelOfPath(L"/b/R&D.script"), L"/b/R&&D.script");
    EXPECT_TRUE(items.contains(L"/a/one.script"));
    EXPECT_FALSE(items.contains(L"/A/one.script"));
    const int id = items.addFront(L"/c/&x&.script");
    // The new entry goes to the front but takes the next free identifier, so earlier ones keep
    // their paths.
    EXPECT_EQ(id, 2);
    EXPECT_EQ(*items.pathOf(id), L"/c/&x&.script");
    EXPECT_EQ(items.items().front().path, L"/c/&x&.script");
    EXPECT_EQ(items.pathOf(99), nullptr);
    for (int i = 0; i < 5; ++i)
        items.addFront(L"/p" + std::to_wstring(i));
    EXPECT_EQ(items.items().size(), 8u);  // the menu keeps all while open
}

TEST(ScriptFiles, DecodesUtf8TheMarkedEncodingsAndOlderBytes)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // Texts with zero bytes need the s suffix, or they would end at the first zero. The UTF-32
    // mark FF FE 00 00 begins with the UTF-16 one, so the longer must be tried first.
    const Case cases[] = {
        {"AddResDir \xC3\xA9t\xC3\xA9\n", L"AddResDir \u00e9t\u00e9\n"},
        {"\xEF\xBB\xBFx\xE2\x82\xAC", L"x\u20ac"},
        {"\xFF\xFEx\0\xAC\x20"s, L"x\u20ac"},
        {"\xFE\xFF\0x\x20\xAC"s, L"x\u20ac"},
        {"\xFE\xFF\xD8\x3D\xDE\x00"s, L"\U0001F600"},
        {"\xFF\xFE\0\0x\0\0\0"s, L"x"},
        {"\0\0\xFE\xFF\0\0\0x"s, L"x"},
        {"caf\xE9", L"caf\u00e9"},
        {"\xFF\xFEx"s, L""},
        {"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeScriptBytes(c.bytes), c.text);
}

TEST(ScriptFiles, ReadsWritesAndRefusesWhatIsNoFile)
{
    qztest::TempFolder folder;
    const std::wstring path = (folder.path() / "a.script").wstring();
    ASSERT_TRUE(writeScriptFile(path, L"AddResDir \u00e9\n"));
    EXPECT_EQ(readScriptFile(path), L"AddResDir \u00e9\n");
    EXPECT_FALSE(readScriptFile(folder.path().wstring()));
    EXPECT_FALSE(readScriptFile((folder.path() / "missing").wstring()));
    // A missing parent folder is not created.
    EXPECT_FALSE(writeScriptFile((folder.path() / "no" / "x").wstring(), L"x"));
}

TEST(ChooserPaths, RelativeToTheFirstBaseThatIsAPrefix)
{
    // The empty base must be passed over, since it is a prefix of everything.
    const std::vector<std::wstring> bases{L"", L"/data/res", L"/data"};
    EXPECT_EQ(chooserPathText(L"/data/res/en/lk.res", bases), L"en/lk.res");
    EXPECT_EQ(chooserPathText(L"/data/other/x.res", bases), L"other/x.res");
    EXPECT_EQ(chooserPathText(L"/elsewhere/x.res", bases), L"/elsewhere/x.res");
    // The prefix test ignores letter case; the relative path stays one that
    // leads to the file on a file system where case counts.
    EXPECT_EQ(chooserPathText(L"/Data/x.res", {L"/data"}), L"../Data/x.res");
    EXPECT_EQ(chooserPathText(L"/data/x.res", {L"/DATA"}), L"../data/x.res");
}
