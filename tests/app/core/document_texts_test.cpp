// The texts the document operations make without a document: the companion
// script file of a list, the default page file name, file-dialog filters.
#include "dialogs/common/dialog_wildcard.h"
#include "app/core/document_flows.h"
#include "app/core/script_list.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Turns parsed lines back into text so that scripts can be compared with plain strings.
std::vector<std::wstring> texts(const Script& script)
{
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : script)
        lines.push_back(line.toText());
    return lines;
}

ScriptList read(const std::string& text)
{
    std::istringstream in(text);
    return readScriptList(in);
}

// Twenty slashes at the start of a line end a block; a case below shows that nineteen do not.
const std::string slashes(20, '/');

} // namespace

TEST(ScriptList, BlocksOfFilesAndTheSessionBlock)
{
    // Three blocks go in, yet fileScripts holds two: the block with the mark goes to sessionScript
    // without its mark line and takes no place among the files, so SetMode lands at index 1 and
    // not 2.
    const ScriptList list = read("AddActiveBox 0 0 10 10\n" + slashes + "\nSESSION CODE\nAddResDir res\n" + slashes
                                 + " the rest is dropped\nSetMode Text\n");
    ASSERT_EQ(list.fileScripts.size(), 2u);
    EXPECT_EQ(texts(list.fileScripts[0]), std::vector<std::wstring>{L"AddActiveBox 0 0 10 10"});
    EXPECT_EQ(texts(list.fileScripts[1]), std::vector<std::wstring>{L"SetMode Text"});
    ASSERT_TRUE(list.sessionScript);
    EXPECT_EQ(texts(*list.sessionScript), std::vector<std::wstring>{L"AddResDir res"});
}

TEST(ScriptList, LinesAndBlocks)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::wstring>> files;
        // Has no value when the text has no session block, and also when that block holds nothing
        // but the mark.
        std::optional<std::vector<std::wstring>> session;
    };
    const std::string nineteen(19, '/');
    const std::vector<Case> cases = {
        {"empty file", "", {}, std::nullopt},
        {"empty blocks take no place", slashes + "\n" + slashes + "\nA\n" + slashes + "\n", {{L"A"}}, std::nullopt},
        {"an empty line is a line", "\n" + slashes + "\n", {{L""}}, std::nullopt},
        {"carriage returns before line feeds go", "A 1\r\nB\r\n" + slashes + "\r\nC", {{L"A 1", L"B"}, {L"C"}},
         std::nullopt},
        {"fewer slashes, or slashes later, make a line", nineteen + "\n x" + slashes + "\n",
         {{std::wstring(19, L'/'), L" x" + std::wstring(20, L'/')}}, std::nullopt},
        {"lines before the mark are the session's too", "A\nSESSION CODE\nB\n", {}, {{L"A", L"B"}}},
        {"the mark alone keeps the session", "SESSION CODE\n" + slashes + "\nA\n", {{L"A"}}, std::nullopt},
        {"the mark must be the whole line", "SESSION CODE \nsession code\n", {{L"SESSION CODE ", L"session code"}},
         std::nullopt},
        {"the last session block counts", "SESSION CODE\nA\n" + slashes + "\nB\n" + slashes + "\nSESSION CODE\nC\n",
         {{L"B"}}, {{L"C"}}},
        {"UTF-8, and bytes that are no UTF-8", "AddString \xC3\xA9t\xC3\xA9\n\xFF\n", {{L"AddString \u00E9t\u00E9", L"\uFFFD"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const ScriptList list = read(c.text);
        std::vector<std::vector<std::wstring>> files;
        for (const Script& script : list.fileScripts)
            files.push_back(texts(script));
        EXPECT_EQ(files, c.files) << c.name;
        EXPECT_EQ(list.sessionScript.has_value(), c.session.has_value()) << c.name;
        // Both must be present before either is dereferenced; a mismatch is already reported by
        // the check above, and the loop goes on to the next case.
        if (list.sessionScript && c.session)
            EXPECT_EQ(texts(*list.sessionScript), *c.session) << c.name;
    }
    EXPECT_EQ(scriptListPath(L"/d/list.dbd"), L"/d/list.dbd.script_list");
}

TEST(PageFileName, BaseNamePageNumberAndExtension)
{
    // The folder is dropped and the page part goes before the last dot of the base name, so
    // a.tar.gz becomes a.tar_p1.gz. A dot that opens the name, as in .hidden, or that lies in a
    // folder, as in /a.b/c, starts no extension; with none, or an empty one, .qnf is used.
    const struct {
        const wchar_t* name;
        // Counted from zero, while the number in the file name counts from one: page 9 of c gives
        // c_p10.qnf.
        std::size_t page;
        const wchar_t* expected;
    } cases[] = {
        {L"/ink/notes.qnf", 2, L"notes_p3.qnf"},
        {L"unnamed", 0, L"unnamed_p1.qnf"},
        {L"/ink/notes.", 0, L"notes_p1.qnf"},
        {L"/ink/.hidden", 0, L".hidden_p1.qnf"},
        {L"/a.b/c", 9, L"c_p10.qnf"},
        {L"more.INK", 1, L"more_p2.INK"},
        {L"a.tar.gz", 0, L"a.tar_p1.gz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageFileName(c.name, c.page), c.expected) << c.name;
}

TEST(ToolkitWildcard, AllFilesPatternsMatchNamesWithoutDots)
{
    // Labels and patterns alternate at each bar, and the patterns of one field are split at
    // semicolons, so in *.png;*.*;*.jpg only the middle part changes. A text with no bar is taken
    // as patterns alone, which is why a lone *.* becomes * while the *.* before a bar stays.
    const struct {
        const wchar_t* filter;
        const wchar_t* expected;
    } cases[] = {
        {L"All files (*.*)|*.*|Ink (*.ink)|*.ink", L"All files (*.*)|*|Ink (*.ink)|*.ink"},
        {L"Script files (*.script)|*.script|All (*.*)|*.*", L"Script files (*.script)|*.script|All (*.*)|*"},
        {L"*.*", L"*"},
        {L"Images|*.png;*.*;*.jpg", L"Images|*.png;*;*.jpg"},
        // Labels stay as written, patterns other than "*.*" too.
        {L"*.*|*.qnf", L"*.*|*.qnf"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkitWildcard(c.filter), c.expected) << c.filter;
}
