/*
 * Checks how recognition kinds are registered, looked up by name, made active and chosen at
 * start-up, and what the base extension class answers by default. Most registry tests build a
 * private registry through Kinds and compare the captured log with the exact lines expected,
 * because the log shows which names were tried and in what order. Settings come from an in-memory
 * store that has to be installed before the code under test reads it. Two tests touch process-wide
 * state: one switches the program's own registry, the other needs a fresh process in which no kind
 * is active.
 */
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"

#include "recognition/engine_support.h"
#include "recognition/test_kind/test_kind.h"

#include "app/core/app_test_support.h"
#include "settings/config_store.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace quillane;
using qztest::TestExtension;

namespace {

// The log's lines without their time stamps.
class CapturedLog : public qztest::CapturedLog {
public:
    // By the time the body runs, the base class is already the log target and the initializer has
    // saved the old time stamp format. Without the stamps the text can be compared exactly.
    CapturedLog() : timestamp_(wxLog::GetTimestamp()) { wxLog::DisableTimestamp(); }
    ~CapturedLog() override { wxLog::SetTimestamp(timestamp_); }

private:
    wxString timestamp_;
};

// A settings store in memory, installed while it lives.
class MemoryStore {
public:
    MemoryStore() { setSettingsStore(&store); }
    // The pointer is withdrawn before the member store is destroyed, so the settings never point
    // at a dead object.
    ~MemoryStore() { setSettingsStore(nullptr); }
    ConfigStore store{wxString()};
};

// One extension object per name, registered in the order given.
struct Kinds {
    // The registry keeps plain pointers to these objects. Map nodes do not move when further names
    // are inserted, so the addresses stay valid, and being declared first the objects outlive the
    // registry.
    std::map<std::wstring, TestExtension> objects;
    ExtensionRegistry registry;

    explicit Kinds(const std::vector<std::wstring>& names)
    {
        for (const std::wstring& name : names)
            registry.registerExtension(name, &objects[name]);
    }
    // at() throws for a name that was not registered, so a misspelled expectation fails instead of
    // comparing with null.
    const QuillaneExtension* object(const std::wstring& name) { return &objects.at(name); }
};

// Deliberately not alphabetical: a sorted names() cannot then come from the order of registration.
const std::vector<std::wstring> kRegistrationOrder{L"Keyboard", L"Text",     L"Shape", L"InkSearch",
                                                   L"Math",     L"Analyzer", L"Music"};

std::string logLines(std::initializer_list<const char*> names)
{
    std::string text;
    for (const char* name : names)
        text += std::string("Set active extension ") + name + "\n";
    return text;
}

} // namespace

TEST(ExtensionRegistry, NamesCompareWithoutRegardToCase)
{
    Kinds kinds(kRegistrationOrder);
    EXPECT_EQ(kinds.registry.names(), (std::vector<std::wstring>{L"Analyzer", L"InkSearch", L"Keyboard", L"Math",
                                                                 L"Music", L"Shape", L"Text"}));
    EXPECT_EQ(kinds.registry.find(L"text"), kinds.object(L"Text"));
    EXPECT_EQ(kinds.registry.find(L"INKSEARCH"), kinds.object(L"InkSearch"));
    EXPECT_EQ(kinds.registry.find(L"Tex"), nullptr);
    EXPECT_EQ(kinds.registry.find(L""), nullptr);

    // A second kind under a name that differs in case alone is ignored.
    TestExtension other;
    // The first registration wins: the name still finds the original object and the count stays at
    // 7.
    kinds.registry.registerExtension(L"TEXT", &other);
    EXPECT_EQ(kinds.registry.find(L"Text"), kinds.object(L"Text"));
    EXPECT_EQ(kinds.registry.names().size(), 7u);

    // A name comes before the longer names it starts.
    Kinds prefixes({L"ab", L"B", L"a", L"Abc"});
    // Comparing by character code would put both capitals first, as Abc, B, a, ab.
    EXPECT_EQ(prefixes.registry.names(), (std::vector<std::wstring>{L"a", L"ab", L"Abc", L"B"}));
}

TEST(ExtensionRegistry, SetActiveLogsTheNameAsGiven)
{
    Kinds kinds(kRegistrationOrder);
    CapturedLog log;
    EXPECT_EQ(kinds.registry.activeExtension(), nullptr);
    EXPECT_TRUE(kinds.registry.setActive(L"TEXT"));
    EXPECT_EQ(kinds.registry.activeExtension(), kinds.object(L"Text"));
    // A failed switch is logged too and leaves the former kind active. The percent sign must reach
    // the log unchanged, so the name may not be used as a format string.
    EXPECT_FALSE(kinds.registry.setActive(L"Nowhere 100%"));
    EXPECT_EQ(kinds.registry.activeExtension(), kinds.object(L"Text"));
    EXPECT_EQ(log.text, logLines({"TEXT", "Nowhere 100%"}));
}

TEST(ExtensionRegistry, TheStartUpChoice)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> kinds;
        std::optional<std::wstring> setting;
        std::optional<std::wstring> active;
        std::string log;
    };
    // The logs trace the fallbacks: the setting or else Text, then Text, then the first name in
    // sorted order. With only Shape and Math and no setting, Text is tried twice and then Math is
    // taken, although Shape was registered first. With no kinds there is no first name, so the log
    // ends after Text.
    const std::vector<Case> cases = {
        {"the default", kRegistrationOrder, std::nullopt, L"Text", logLines({"Text"})},
        {"the setting", kRegistrationOrder, L"music", L"Music", logLines({"music"})},
        {"a kind of another installation", kRegistrationOrder, L"Elsewhere", L"Text",
         logLines({"Elsewhere", "Text"})},
        {"no Text: the first name", {L"Shape", L"Math"}, std::nullopt, L"Math", logLines({"Text", "Text", "Math"})},
        {"no kind", {}, L"Shape", std::nullopt, logLines({"Shape", "Text"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore settings;
        if (c.setting)
            settings.store.Write("QuillaneExtension", wxString(*c.setting));
        Kinds kinds(c.kinds);
        CapturedLog log;
        kinds.registry.activateStartupExtension();
        EXPECT_EQ(kinds.registry.activeExtension(), c.active ? kinds.object(*c.active) : nullptr);
        EXPECT_EQ(log.text, c.log);
    }
}

TEST(ExtensionRegistry, TheSettingSwitchesTheProgramsKind)
{
    qztest::registerTestExtension();
    MemoryStore settings;
    int rebuilds = 0;
    // The callback counts rebuilds: a successful switch adds one, while the unknown name below
    // leaves the count at 1.
    setKindSwitch(registryKindSwitch([&rebuilds] { ++rebuilds; }));
    EXPECT_TRUE(setCurrentExtensionName(L"TEST"));
    EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), &qztest::testExtension());
    EXPECT_EQ(getCurrentExtensionName(), L"TEST");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(setCurrentExtensionName(L"Elsewhere"));
    EXPECT_EQ(rebuilds, 1);
    // The installed callback refers to the local rebuilds, so it must be removed before the test
    // returns.
    setKindSwitch({});
}

TEST(ExtensionRegistry, WithoutAnActiveKindAScriptHasNoFields)
{
    // The test above leaves a kind active in the process-wide registry, which would spoil this one
    // in the same process. An empty failure text makes the child exit with 0.
    qztest::runInFreshProcess([] {
        qztest::Failures failures;
        failures.expect(parseScriptWithActiveExtension(Script::parse(L"AddActiveBox 0 0 1 1\n")) == nullptr,
                        "fields without an active kind");
        return failures.text();
    });
}

TEST(QuillaneExtension, TheBasesAnswersAndPrologue)
{
    // The test kind overrides only supportsGuideBoxes.
    const TestExtension kind;
    // Compared by position with the list below. The ninth answer, supportsGuideBoxes, is the test
    // kind's own; the others come from the base class.
    const std::vector<bool> answers{kind.unnamedFlag6(),
                                    kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),
                                    kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(),
                                    kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(),
                                    kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),
                                    kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false, false, false, false, false, true, false}));

    const qztest::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "res");
    const std::wstring base = widenUtf8(temp.path().string());
    MemoryStore settings;
    settings.store.Write("DravelinEngine", "engines/my engine.so");
    // Only res exists on disk. The prologue is expected to drop the missing directory and to end
    // the remaining one with a slash.
    settings.store.Write("ResourceDirectories", wxString(base + L"/res;" + base + L"/missing"));
    // Asks for the prologue anew on each call, so later changes to the settings show up.
    const auto texts = [&kind] {
        std::vector<std::wstring> lines;
        for (const ScriptLine& line : kind.defaultScriptPrologue())
            lines.push_back(line.command + L"|" + line.arguments());
        return lines;
    };
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"LoadDravelinEngine|engines/my engine.so",
                                                  L"AddResDir|" + base + L"/res/"}));
    // An empty engine setting still yields its command, with empty arguments, while an empty
    // directory list yields no line at all.
    settings.store.Write("DravelinEngine", "");
    settings.store.Write("ResourceDirectories", "");
    EXPECT_EQ(texts(), std::vector<std::wstring>{L"LoadDravelinEngine|"});

    EXPECT_EQ(recognitionTreeFontName(), L"Arial Unicode MS");
    settings.store.Write("TreeFontName", "DejaVu Sans");
    EXPECT_EQ(recognitionTreeFontName(), L"DejaVu Sans");
}
