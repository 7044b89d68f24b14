/*
 * Runs configuration scripts through the test kind's parser and compares the messages, their line
 * numbers and the fields that result. Most tests hand a whole script to parse(), which splits it
 * into lines, uses a fresh parser and returns validity, messages and fields together. Others drive
 * a parser or a single line parser directly, to check repeated parses, registration and fields of
 * a foreign kind. The resource test first builds a folder tree, environment variables and a stored
 * setting, which must be in place before a script is parsed because fields take their directories
 * from them.
 */
#include "recognition/configuration_parser.h"

#include "recognition/test_kind/test_kind.h"

#include "app/core/app_test_support.h"
#include "settings/config_store.h"
#include "document/utf8_text.h"
#include "fuzz_seeds.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quillane;
using qztest::TestField;

namespace {

namespace fs = std::filesystem;

// Line feeds separate lines rather than end them: "a\n" gives "a" and an empty line. Other white
// space, such as a carriage return, stays in the line for the parser to deal with.
std::vector<std::wstring> splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    // Without this check an empty text would give one empty line instead of none, as the loop runs
    // once for size 0.
    if (text.empty())
        return lines;
    for (std::size_t start = 0; start <= text.size();) {
        // The last line has no line feed, so find() gives npos. Limiting it to the size puts the
        // next start one past the end and stops the loop; npos + 1 would wrap to 0 and start over.
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Parsed {
    bool valid = false;
    std::vector<ParseMessage> messages;
    RecognitionFieldList fields;

    // The cast is to a reference, so a field of another kind throws std::bad_cast instead of
    // giving a null pointer.
    const TestField& field(std::size_t index) const { return dynamic_cast<const TestField&>(*fields.at(index)); }
};

// The lines of the text (split at line feeds) through the test kind's
// parser; the text also seeds the fuzz target of the grammar.
Parsed parse(const std::wstring& text)
{
    qztest::fuzzSeed("recognition_script", narrowToUtf8(text));
    qztest::TestParser parser;
    Parsed parsed;
    parsed.valid = parser.parse(splitLines(text), parsed.fields);
    // Copied out, since the parser ends with this function.
    parsed.messages = parser.messages();
    return parsed;
}

constexpr std::int32_t W = ParseMessage::warning;
constexpr std::int32_t E = ParseMessage::error;

} // namespace

// Each row compares the complete message list: order, line, text and severity. An unexpected extra
// message therefore fails a row as much as a lacking one.
TEST(ConfigurationParser, MessagesOfTheGrammar)
{
    struct Case {
        const char* what;
        std::wstring script;
        std::vector<ParseMessage> messages;
    };
    const std::vector<Case> cases = {
        {"comments, blank lines and SetMode lines", L"# note\n\n  \t \nSetMode Text\nAddStroke 1 2\nSetMode x y z", {}},
        {"the implicit field is validated when the first line starts a field",
         L"StartField A\nAddStroke 1 1",
         {{0, L"Nothing to recognize in field Default", E}}},
        {"command words are case-sensitive", L"AddStroke 1 1\naddactivebox 0 0 10 10",
         {{1, L"Unknown command addactivebox", W}}},
        {"a word without a blank before its # is no comment", L"AddStroke 1 1\nFoo#bar 1",
         {{1, L"Unknown command Foo#bar", W}}},
        {"a reader that fails", L"AddStroke 1 1\nAddResource", {{1, L"Syntax is: AddResource name", E}}},
        {"a reader that fails leaves no extra parameters", L"AddStroke 1 1\nAddStroke 1 2 3 x",
         {{1, L"Syntax is: AddStroke x1 y1 ... xn yn", E}}},
        {"a number beyond a float", L"AddStroke 1 1\nAddActiveBox 0 0 1e39 1",
         {{1, L"Syntax is: AddActiveBox x y width height", E}}},
        {"a kind's own command", L"AddStroke 1 1\nSetLevel x\nSetLevel 12\nSetLevel 9",
         {{1, L"Syntax is: SetLevel level", E}, {2, L"Level must be between 0 and 9", E}}},
        {"extra parameters", L"AddActiveBox 0 0 10 10 20", {{0, L"Extra parameters 20 are discarded", W}}},
        {"extra parameters after a refused value", L"AddStroke 1 1\nSetLevel 12  a b \t",
         {{1, L"Level must be between 0 and 9", E}, {1, L"Extra parameters a b are discarded", W}}},
        {"trailing white space is no parameter", L"AddActiveBox 0 0 10 10 \t \r", {}},
        {"a tab ends the command word", L"AddStroke\t1 2", {}},
        {"a box inside a box", L"AddActiveBox 0 0 10 10\nAddActiveBox 1 1 5 5",
         {{1, L"Active box already contained in 0.00 0.00 10.00 10.00", E}}},
        {"a box around a box", L"AddActiveBox 1 1 5 5\nAddActiveBox 0 0 10 10",
         {{1, L"Active box contains 1.00 1.00 5.00 5.00", E}}},
        {"overlapping boxes", L"AddActiveBox 0 0 10 10\nAddActiveBox 5 5 10 10", {}},
        {"an unset box is inside any box", L"AddActiveBox 0 0 10 10\nAddActiveBox 50 50 -1 5",
         {{1, L"Active box already contained in 0.00 0.00 10.00 10.00", E}}},
        {"an unset box holds any box", L"AddActiveBox 0.126 0 -1 -1\nAddActiveBox 50 50 5 5",
         {{1, L"Active box contains 0.13 0.00 -1.00 -1.00", E}}},
        {"a field that ends empty, reported on the line before the next",
         L"AddStroke 1 1\nStartField B\nStartField C\nAddStroke 1 1",
         {{1, L"Nothing to recognize in field B", E}}},
        {"the last field, reported on the last line", L"AddStroke 1 1\nStartField B\n# end",
         {{2, L"Nothing to recognize in field B", E}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.messages, c.messages);
        // Warnings alone make the script invalid too.
        EXPECT_EQ(parsed.valid, c.messages.empty());
    }
}

TEST(ConfigurationParser, FieldsHoldWhatTheirLinesSet)
{
    const Parsed parsed = parse(L"AddActiveBox 0 0 10 10 20\n"
                                L"StartField first extra\n"
                                L"SetLevel 3\n"
                                L"AddStroke 1 2 3.5 4\n"
                                L"SetMode Text\n"
                                L"AddActiveBox 5 5 10 10\n"
                                L"StartField\n"
                                L"AddActiveBox 1 1 5 5\n"
                                L"AddActiveBox 0 0 10 10\n");
    ASSERT_EQ(parsed.fields.size(), 3u);
    EXPECT_EQ(parsed.field(0).name(), L"Default");
    // Discarding the extra 20 does not discard the box that was read before it.
    EXPECT_EQ(parsed.field(0).activeBoxes(), std::vector<ActiveBox>{ActiveBox(0, 0, 10, 10)});
    EXPECT_EQ(parsed.field(1).name(), L"first");  // the rest of a StartField line is not examined
    EXPECT_EQ(parsed.field(1).level(), 3);
    EXPECT_EQ(parsed.field(1).strokes(), std::vector<Stroke>{Stroke({{1, 2}, {3.5f, 4}})});
    EXPECT_EQ(parsed.field(1).activeBoxes(), std::vector<ActiveBox>{ActiveBox(5, 5, 10, 10)});
    EXPECT_EQ(parsed.field(2).name(), L"");
    EXPECT_EQ(parsed.field(2).activeBoxes(), std::vector<ActiveBox>{ActiveBox(1, 1, 5, 5)});
    // A refused value leaves its reason on the field until the next check.
    EXPECT_EQ(parsed.messages, (std::vector<ParseMessage>{{0, L"Extra parameters 20 are discarded", W},
                                                          {8, L"Active box contains 1.00 1.00 5.00 5.00", E}}));
}

TEST(ConfigurationParser, NoLinesGiveNoFieldAndNoMessage)
{
    qztest::TestParser parser;
    RecognitionFieldList fields;
    // The implicit field comes with the first line; without lines the list stays empty and there
    // is nothing to validate.
    EXPECT_TRUE(parser.parse({}, fields));
    EXPECT_TRUE(fields.empty());
    EXPECT_TRUE(parser.messages().empty());

    // Fields given before the parse are checked at its end all the same.
    fields.push_back(parser.createField(L"given"));
    // The message needs a line number even though there are no lines, and gets 0.
    EXPECT_FALSE(parser.parse({}, fields));
    EXPECT_EQ(parser.messages(), (std::vector<ParseMessage>{{0, L"Nothing to recognize in field given", E}}));

    // Each parse reports its own lines only.
    RecognitionFieldList again;
    // The same parser as above, whose last parse left an error behind. It must be gone now.
    EXPECT_TRUE(parser.parse({L"AddStroke 0 0"}, again));
    EXPECT_TRUE(parser.messages().empty());
}

TEST(ConfigurationParser, LineParsersAreFoundByTheirExactWordAndRegisteredOnce)
{
    qztest::TestParser parser;
    ASSERT_NE(parser.findLineParser(L"AddResDir"), nullptr);
    EXPECT_EQ(parser.findLineParser(L"AddResDir")->syntax(), L"dir");
    EXPECT_EQ(parser.findLineParser(L"addresdir"), nullptr);
    EXPECT_EQ(parser.findLineParser(L"Add_Res_Dir"), nullptr);
    EXPECT_EQ(parser.findLineParser(L"StartField"), nullptr);  // the grammar's own word

    // A kind built on two kinds registers the shared words twice: the first
    // parser stays.
    IRecognitionFieldLineParser* first = parser.findLineParser(L"SetLevel");
    // The second parser carries the syntax "other" so that it can be told from the first, both by
    // address and by text.
    parser.addLineParser(L"SetLevel", std::make_unique<RecognitionFieldLineParser<std::int32_t, TestField>>(
                                          L"SetLevel", L"other", readInt, &TestField::setLevel));
    EXPECT_EQ(parser.findLineParser(L"SetLevel"), first);
    EXPECT_EQ(first->syntax(), L"level");
}

TEST(ConfigurationParser, ALineParserMeetsOnlyFieldsOfItsKind)
{
    // A field of another kind is refused like a malformed line, not cast.
    RecognitionFieldLineParser<std::int32_t, TestField> level(L"SetLevel", L"level", readInt, &TestField::setLevel);
    // A plain base class field, which has no level to set. The line itself is well formed, so only
    // the field's kind can cause the refusal.
    RecognitionField common(L"common");
    std::wistringstream in(L" 3");
    EXPECT_FALSE(level.parse(common, in));
    EXPECT_EQ(level.message(), L"Syntax is: SetLevel level");

    TestField own(L"own");
    std::wistringstream three(L" 3");
    EXPECT_TRUE(level.parse(own, three));
    // Success must clear the syntax message that the refusal before left in the same line parser.
    EXPECT_EQ(level.message(), L"");
    EXPECT_EQ(own.level(), 3);
}

TEST(ConfigurationParser, HugeAndMalformedLinesGiveMessages)
{
    const std::wstring word(1'000'000, L'x');
    // 100,000 pairs make a complete stroke. Appending " 3" below gives 200,001 numbers, an x
    // without its y, and so a syntax error.
    std::wstring points = L"AddStroke";
    for (int k = 0; k < 100'000; ++k)
        points += L" 1 2";
    qztest::TestParser parser;
    // The explicit length 16 keeps the null character inside the string; built from the pointer
    // alone, it would end after the 13 characters of "AddStroke 1 2".
    RecognitionFieldList fields;
    // The text after a character no number starts with is not read.
    parser.parse({word, points, points + L" 3", L"AddActiveBox " + word, std::wstring(L"AddStroke 1 2\0 3", 16),
                  L"AddResource " + word},
                 fields);
    ASSERT_EQ(fields.size(), 1u);
    const auto& field = dynamic_cast<const TestField&>(*fields[0]);
    EXPECT_EQ(field.strokes().size(), 2u);
    EXPECT_EQ(field.strokes().at(0).size(), 100'000u);
    std::vector<std::pair<std::int32_t, std::wstring>> seen;
    // Cutting to 40 characters keeps the million-letter words out of the comparison. The syntax
    // messages still fit whole, the longest with exactly 40.
    for (const ParseMessage& message : parser.messages())
        seen.emplace_back(message.line, message.text.substr(0, 40));
    EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::wstring>>{
                        {0, L"Unknown command xxxxxxxxxxxxxxxxxxxxxxxx"},
                        {2, L"Syntax is: AddStroke x1 y1 ... xn yn"},
                        {3, L"Syntax is: AddActiveBox x y width height"},
                        {5, L"Resource xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}}));
}

TEST(ConfigurationParser, ResourcesAndResourceDirectories)
{
    const qztest::TempFolder temp;
    const fs::path root = temp.path();
    // "deep" lies two levels below r2, so it can be found by its bare name only after r2/sub has
    // joined the list.
    for (const char* folder : {"app/rel", "r1", "r2/sub/deep"})
        fs::create_directories(root / folder);
    // both.res is placed in two listed folders to be ambiguous; the other files exist once each,
    // so finding one shows which folder was searched.
    for (const char* file : {"r1/one.res", "r1/both.res", "r2/both.res", "r1/my file.res", "app/app.res",
                             "app/rel/rel.res", "r2/sub/sub.res", "r2/sub/deep/deep.res"})
        qztest::writeBytes(root / file, "{}");
    // A second path to r1. Were folders compared by spelling, one.res would count as found in two
    // directories.
    fs::create_directory_symlink(root / "r1", root / "link");
    const std::wstring base = widenUtf8(root.string());
    // APPDIR makes root/app the program's folder, and HOME makes "~/app/rel" name the same folder
    // as "rel" below it.
    const qztest::ScopedEnv appdir("APPDIR", (root / "app").string());
    const qztest::ScopedEnv home("HOME", root.string());
    qztest::InstalledStore installed(root / "settings.cfg");
    // The same folder twice, spelt two ways.
    installed.store().Write("ResourceDirectories", wxString(base + L"/r1;" + base + L"/r2;" + base + L"/r1/./"));

    struct Case {
        const char* what;
        std::wstring lines;
        std::vector<std::pair<std::int32_t, std::wstring>> errors;
        std::vector<std::wstring> resources;
    };
    // An ambiguous resource is reported but still added to the field, while one that is not found
    // is reported and left out. Blanks around a name are dropped, those within it kept. A path to
    // a regular file counts as a directory that doesn't exist.
    const std::vector<Case> cases = {
        {"in one folder, though listed twice", L"AddResource one.res", {}, {L"one.res"}},
        {"blanks inside the name", L"AddResource  my file.res ", {}, {L"my file.res"}},
        {"in two folders", L"AddResource both.res", {{1, L"Resource both.res found in several resource directories"}},
         {L"both.res"}},
        {"nowhere", L"AddResource none.res", {{1, L"Resource none.res doesn't exist"}}, {}},
        {"an absolute path", L"AddResource " + base + L"/r2/both.res", {}, {base + L"/r2/both.res"}},
        {"an absolute path to nothing", L"AddResource " + base + L"/none.res",
         {{1, L"Resource " + base + L"/none.res doesn't exist"}}, {}},
        {"the program's folder joins the list once", L"AddResDir rel\nAddResDir ~/app/rel\nAddResource app.res\n"
                                                       L"AddResource rel.res",
         {}, {L"app.res", L"rel.res"}},
        {"a folder already listed", L"AddResDir " + base + L"/r1\nAddResDir ../r1/\nAddResource one.res", {},
         {L"one.res"}},
        {"relative to a listed folder", L"AddResDir sub\nAddResource sub.res", {}, {L"sub.res"}},
        {"a listed folder through a link", L"AddResDir " + base + L"/link\nAddResource one.res", {}, {L"one.res"}},
        {"a folder that does not exist", L"AddResDir missing\nAddResDir " + base + L"/r1/one.res",
         {{1, L"Resource directory missing doesn't exist"},
          {2, L"Resource directory " + base + L"/r1/one.res doesn't exist"}},
         {}},
        {"looked for again once a folder that holds it is listed",
         L"AddResDir deep\nAddResDir sub\nAddResDir deep\nAddResDir deep\nAddResource deep.res",
         {{1, L"Resource directory deep doesn't exist"}}, {L"deep.res"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(L"AddStroke 1 1\n" + c.lines);
        std::vector<std::pair<std::int32_t, std::wstring>> errors;
        for (const ParseMessage& message : parsed.messages)
            errors.emplace_back(message.line, message.text);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(parsed.field(0).resources(), c.resources);
    }

    // Six AddResDir lines name only two new folders, app/rel and r2/sub, in several spellings.
    // Nothing here gives the fields content; only their directory lists are compared.
    const Parsed parsed = parse(L"AddResDir rel\nAddResDir rel/\nAddResDir sub\nAddResDir " + base
                                + L"/app/rel\nAddResDir sub\nAddResDir rel\nStartField B\nAddResDir sub");
    // The setting's entries gain a closing slash where they lack one, but its two spellings of r1
    // both stay. Duplicates are left out only when a line adds a folder.
    const std::vector<std::wstring> setting{base + L"/r1/", base + L"/r2/", base + L"/r1/./"};
    // The program's folder comes first, then the setting, then the added folders in the order of
    // their first mention.
    EXPECT_EQ(parsed.field(0).resourceDirectories(),
              (std::vector<std::wstring>{base + L"/app", base + L"/r1/", base + L"/r2/", base + L"/r1/./",
                                         base + L"/app/rel/", base + L"/r2/sub/"}));
    // Each field starts from the setting, whatever the fields before it added.
    EXPECT_EQ(parsed.field(1).resourceDirectories(),
              (std::vector<std::wstring>{base + L"/app", base + L"/r1/", base + L"/r2/", base + L"/r1/./",
                                         base + L"/r2/sub/"}));
    // Field 0 is the implicit Default and 1 is A, so 2 is B. It has no AddResDir line, and its
    // list lacks the program's folder too: that one joins only with such a line.
    EXPECT_EQ(parse(L"StartField A\nAddResDir sub\nStartField B").field(2).resourceDirectories(), setting);
    // A field made outside a parse reads the setting itself.
    EXPECT_EQ(TestField(L"alone").resourceDirectories(), setting);
}
