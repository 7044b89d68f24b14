/*
 * Checks how settings are read from and written to a configuration store, and what the getters
 * give when a key or the whole store is absent. The tests install a store over a file in a
 * temporary folder, write raw texts by key, and read them back through the typed free functions.
 * Those functions share process-wide state: the installed store, environment variables, the kind
 * switch and the computed defaults. Scoped objects put the store and the variables in place for
 * one test, while the switch and the computed defaults are reset by hand at the end of the tests
 * that set them.
 */
#include "settings/settings.h"

#include "app_test_support.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::InstalledStore;
using qztest::ScopedEnv;
using qztest::TempFolder;

namespace {

// Every getter with its default, in the order of the settings table.
void expectDefaults()
{
    EXPECT_FALSE(getEnableSoftAliasing());
    EXPECT_EQ(getPressureFactor(), 1);
    EXPECT_EQ(getSmoothingFactor(), 1);
    EXPECT_EQ(getLeftMarginFactor(), 0);
    EXPECT_EQ(getRightMarginFactor(), 0);
    EXPECT_EQ(getTopMarginFactor(), 0);
    EXPECT_EQ(getBottomMarginFactor(), 0);
    EXPECT_FALSE(getWrapLinesInRecognitionTextEditor());
    EXPECT_EQ(getEngineLibraryPath(), L"../../../engine/bin/lin-x64/libDravelinEngine.so");
    EXPECT_EQ(getRecognitionPreferences(), L"");
    EXPECT_EQ(getCurrentExtensionName(), L"Text");
    EXPECT_EQ(getTreeFontName(), L"Arial Unicode MS");
    EXPECT_EQ(getTreeFontSize(), 8);
    EXPECT_TRUE(getShowNormalizedRecognitionScores());
    EXPECT_TRUE(getShowSelectedCandidateIndex());
    EXPECT_TRUE(getShowSpellingDistortionRatio());
    EXPECT_FALSE(getRenderInk());
    EXPECT_TRUE(getShowSliderBar());
    EXPECT_TRUE(getShowStatusBar());
    EXPECT_FALSE(getShowStrokesDirection());
    EXPECT_TRUE(getShowToolBar());
    EXPECT_FALSE(getViewA4PageBorders());
    // An absent key gives 1.5, but a stored text without a number gives 0, as the table of stored
    // texts below expects. For the doubles, then, only a missing key brings the default back.
    EXPECT_DOUBLE_EQ(getMouseWheelZoomFactor(), 1.5);
    EXPECT_DOUBLE_EQ(getZoomFactor(), 1.5);
    EXPECT_FALSE(getZoomFit());
    EXPECT_EQ(getZoomFitBehaviour(), 0);
}

} // namespace

TEST(Settings, EveryGetterGivesItsDefaultFromAnEmptyFileAndWithoutAStore)
{
    const TempFolder folder;
    // Relative resource directories are taken against APPDIR. Pointing it at an empty folder keeps
    // the default list from finding a real resources folder near the test program.
    const ScopedEnv appdir("APPDIR", folder.path().string());
    {
        // This part must come before the store is installed below, because that store stays in
        // place until the test ends.
        SCOPED_TRACE("no store");
        expectDefaults();
        EXPECT_TRUE(getResourceDirectories().empty());
    }
    folder.write("empty.cfg", "");
    InstalledStore installed(folder.path() / "empty.cfg");
    SCOPED_TRACE("empty file");
    expectDefaults();
    EXPECT_EQ(getDefaultExtensionName(), L"Text");
}

TEST(Settings, StoredTextsReadByTheKeysType)
{
    const TempFolder folder;
    // The file does not exist yet, so every key starts out absent. The folder is declared first
    // and therefore outlives the store that uses it.
    InstalledStore installed(folder.path() / "settings.cfg");
    const ScopedEnv font("QZ_TEST_FONT", std::string("DejaVu Sans"));
    const ScopedEnv unset("QZ_TEST_UNSET", std::nullopt);
    struct Case {
        const char* key;
        const wchar_t* stored;
        std::function<std::wstring()> read;
        std::wstring expected;
    };
    // These adapters turn getters of different types into functions that return text, so one table
    // can hold them all. A double is written with six decimals, which is why 2.5 is expected as
    // "2.500000".
    const auto flag = [](bool (*getter)()) { return [getter] { return std::wstring(getter() ? L"true" : L"false"); }; };
    const auto integer = [](int (*getter)()) { return [getter] { return std::to_wstring(getter()); }; };
    const auto number = [](double (*getter)()) { return [getter] { return std::to_wstring(getter()); }; };
    // Where a text is refused, the expected value is the key's own default, so the same kind of
    // bad text can give opposite results: "no" leaves ShowToolBar true, while "true" leaves
    // RenderInk false. ZoomFit with 99999999999 is non-zero but too large for an int, so it too
    // falls back, to false.
    const Case cases[] = {
        // Booleans: any non-zero integer is true; a text that is no integer
        // keeps the default.
        {"ShowToolBar", L"2", flag(getShowToolBar), L"true"},
        {"ShowToolBar", L"0", flag(getShowToolBar), L"false"},
        {"ShowToolBar", L"-1", flag(getShowToolBar), L"true"},
        {"ShowToolBar", L"no", flag(getShowToolBar), L"true"},
        {"ShowToolBar", L"", flag(getShowToolBar), L"true"},
        {"RenderInk", L"1", flag(getRenderInk), L"true"},
        {"RenderInk", L"true", flag(getRenderInk), L"false"},
        {"ZoomFit", L"99999999999", flag(getZoomFit), L"false"},
        // Integers: decimal text in the range of int, else the default.
        {"TreeFontSize", L"12", integer(getTreeFontSize), L"12"},
        {"TreeFontSize", L"twelve", integer(getTreeFontSize), L"8"},
        {"TreeFontSize", L"12pt", integer(getTreeFontSize), L"8"},
        {"TreeFontSize", L"1.5", integer(getTreeFontSize), L"8"},
        {"TreeFontSize", L"2147483648", integer(getTreeFontSize), L"8"},
        {"TreeFontSize", L"-3", integer(getTreeFontSize), L"-3"},
        // Beyond what the preferences offer, the largest they do.
        {"TreeFontSize", L"100000", integer(getTreeFontSize), L"24"},
        {"ZoomFitBehaviour", L"1", integer(getZoomFitBehaviour), L"1"},
        {"PressureFactor", L"0x10", integer(getPressureFactor), L"1"},
        // Doubles: the number the text begins with, 0 when none.
        {"MouseWheelZoomFactor", L"2.5abc", number(getMouseWheelZoomFactor), L"2.500000"},
        {"MouseWheelZoomFactor", L"abc", number(getMouseWheelZoomFactor), L"0.000000"},
        {"MouseWheelZoomFactor", L"", number(getMouseWheelZoomFactor), L"0.000000"},
        {"ZoomFactor", L"1.500000", number(getZoomFactor), L"1.500000"},
        {"ZoomFactor", L"+3", number(getZoomFactor), L"3.000000"},
        {"ZoomFactor", L"-.25", number(getZoomFactor), L"-0.250000"},
        {"ZoomFactor", L"1e1x", number(getZoomFactor), L"10.000000"},
        {"ZoomFactor", L"2e", number(getZoomFactor), L"2.000000"},
        {"ZoomFactor", L"2,5", number(getZoomFactor), L"2.000000"},
        {"ZoomFactor", L".", number(getZoomFactor), L"0.000000"},
        // Beyond a double, or not a decimal number: no number.
        {"ZoomFactor", L"1e999", number(getZoomFactor), L"0.000000"},
        {"ZoomFactor", L"nan", number(getZoomFactor), L"0.000000"},
        {"ZoomFactor", L"inf", number(getZoomFactor), L"0.000000"},
        // Margins: a double truncated toward zero, saturated to int.
        {"LeftMarginFactor", L"12.7", integer(getLeftMarginFactor), L"12"},
        {"RightMarginFactor", L"-12.7", integer(getRightMarginFactor), L"-12"},
        {"TopMarginFactor", L"1e20", integer(getTopMarginFactor), std::to_wstring(INT_MAX)},
        {"BottomMarginFactor", L"x", integer(getBottomMarginFactor), L"0"},
        // Texts: stored values have their variables expanded ($NAME and
        // ${NAME}); an unknown variable stays as written.
        {"TreeFontName", L"$QZ_TEST_FONT", getTreeFontName, L"DejaVu Sans"},
        {"TreeFontName", L"${QZ_TEST_FONT} Bold", getTreeFontName, L"DejaVu Sans Bold"},
        {"TreeFontName", L"$QZ_TEST_UNSET", getTreeFontName, L"$QZ_TEST_UNSET"},
        {"DravelinEngine", L"/opt/$QZ_TEST_UNSET/lib.so", getEngineLibraryPath, L"/opt/$QZ_TEST_UNSET/lib.so"},
        {"RecognitionPreferences", L"", getRecognitionPreferences, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + wxString(c.stored).ToStdString());
        installed.store().Write(c.key, wxString(c.stored));
        EXPECT_EQ(c.read(), c.expected);
        // Several cases share a key, so each one removes its text and the next starts from an
        // absent key.
        installed.store().DeleteEntry(c.key);
    }
}

TEST(Settings, ResourceDirectoriesAreExistingFoldersTakenAgainstTheApplicationDirectory)
{
    const TempFolder folder;
    const std::filesystem::path root = folder.path();
    // With APPDIR at a/b/bin, "../../../resources" means resources under the root, and
    // "../../relative" means a/relative.
    std::filesystem::create_directories(root / "a" / "b" / "bin");
    std::filesystem::create_directories(root / "absolute");
    std::filesystem::create_directories(root / "a" / "relative");
    folder.write("a/file", "not a folder");
    const ScopedEnv appdir("APPDIR", (root / "a" / "b" / "bin").string());
    const std::wstring base = widenUtf8(root.string());
    InstalledStore installed(root / "settings.cfg");

    // The default "../../../resources" names nothing here, then it does.
    EXPECT_TRUE(getResourceDirectories().empty());
    // Only the folder on disk changes between the two reads, so the list has to be worked out anew
    // at each call rather than kept from the first.
    std::filesystem::create_directories(root / "resources");
    EXPECT_EQ(getResourceDirectories(), std::vector<std::wstring>{base + L"/resources/"});

    installed.store().Write("ResourceDirectories",
                            wxString(base + L"/absolute;../../relative;../../file;missing;../../relative/./"));
    // The order of the stored list is kept and so are duplicates: "../../relative" and
    // "../../relative/./" both become a/relative with one closing separator. The file and the
    // missing folder drop out without disturbing their neighbours.
    EXPECT_EQ(getResourceDirectories(),
              (std::vector<std::wstring>{base + L"/absolute/", base + L"/a/relative/", base + L"/a/relative/"}));

    // Absolute paths with or without their last separator; a file or a
    // missing folder is none.
    installed.store().Write("ResourceDirectories", wxString(base + L"/absolute/;" + base + L"/a/relative;" + base +
                                                            L"/a/file;" + base + L"/missing;/"));
    // The root stays "/" and does not gain a second separator.
    EXPECT_EQ(getResourceDirectories(),
              (std::vector<std::wstring>{base + L"/absolute/", base + L"/a/relative/", L"/"}));

    // Variables are expanded in the stored list before it is split.
    const ScopedEnv lists("QZ_TEST_LIST", root.string() + "/absolute;../../relative");
    // The variable's value contains a semicolon itself, so this one entry becomes two directories.
    // Splitting before the expansion would look for a single folder with that semicolon in its
    // name.
    installed.store().Write("ResourceDirectories", "$QZ_TEST_LIST;missing");
    EXPECT_EQ(getResourceDirectories(), (std::vector<std::wstring>{base + L"/absolute/", base + L"/a/relative/"}));

    // A leading "~" is the home folder.
    const ScopedEnv home("HOME", root.string());
    installed.store().Write("ResourceDirectories", "~/absolute");
    EXPECT_EQ(getResourceDirectories(), std::vector<std::wstring>{base + L"/absolute/"});

    // An empty stored list is no list.
    installed.store().Write("ResourceDirectories", "");
    // The default folder exists by now, so an empty result shows that a stored empty text does not
    // fall back to the default as an absent key does.
    EXPECT_TRUE(getResourceDirectories().empty());
}

TEST(Settings, SettersWriteTheStoreAndTheStoreKeepsThemForTheNextRun)
{
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "settings.cfg";
    {
        // The inner scope ends the first store before a second one opens the same file, so the
        // values checked afterwards come from disk and not from memory.
        InstalledStore installed(file);
        setShowToolBar(false);
        setShowSliderBar(false);
        setShowStatusBar(true);
        setZoomFit(true);
        // The script mixes a line break, quotes, a non-ASCII letter, "#", "%" and "$", characters
        // that a text configuration file could alter on the way out or back.
        setRecognitionPreferences(L"StartField a\nAddResource \"r\u00e9s.res\"\n# 50% $HOME");
        // Reading through the store passes by the getters and shows the stored form. Booleans have
        // to be written as integers: a stored "false" is no integer, and ShowToolBar would then
        // read as its default, true.
        wxString raw;
        installed.store().Read("ShowToolBar", &raw);
        EXPECT_EQ(raw, "0");
        installed.store().Read("ZoomFit", &raw);
        EXPECT_EQ(raw, "1");
    }
    InstalledStore again(file);
    EXPECT_FALSE(getShowToolBar());
    EXPECT_FALSE(getShowSliderBar());
    EXPECT_TRUE(getShowStatusBar());
    EXPECT_TRUE(getZoomFit());
    // Read back, the stored script has its variables expanded like any text.
    const ScopedEnv home("HOME", std::string("/home/someone"));
    // HOME is set only after the script was stored, so the expansion happens at reading and uses
    // the value of that moment.
    EXPECT_EQ(getRecognitionPreferences(), L"StartField a\nAddResource \"r\u00e9s.res\"\n# 50% /home/someone");
}

TEST(Settings, SettingTheActiveKindNeedsARegisteredName)
{
    const TempFolder folder;
    InstalledStore installed(folder.path() / "settings.cfg");
    std::vector<std::wstring> activated;
    int rebuilds = 0;
    // Without a kind switch there are no names to match, so even the default name "Text" is
    // refused.
    EXPECT_FALSE(setCurrentExtensionName(L"Text")) << "no kind is registered";

    // The switch takes three functions: one lists the registered names, one activates a kind by
    // name, and one rebuilds. The last two record their calls in local variables of this test.
    setKindSwitch({[] { return std::vector<std::wstring>{L"Keyboard", L"Text", L"Math"}; },
                   [&](const std::wstring& name) { activated.push_back(name); }, [&] { ++rebuilds; }});
    // The name matches "Math" without regard to case, and it is stored and passed on as the caller
    // spelled it, not as it was registered.
    EXPECT_TRUE(setCurrentExtensionName(L"math"));
    EXPECT_EQ(getCurrentExtensionName(), L"math");
    // The same name again is written, activated and rebuilt again.
    EXPECT_TRUE(setCurrentExtensionName(L"math"));
    EXPECT_EQ(activated, (std::vector<std::wstring>{L"math", L"math"}));
    EXPECT_EQ(rebuilds, 2);

    // A refused name has no effect at all: the stored name stays "math" and both counts stay at 2.
    EXPECT_FALSE(setCurrentExtensionName(L"Music"));
    EXPECT_FALSE(setCurrentExtensionName(L""));
    EXPECT_EQ(getCurrentExtensionName(), L"math");
    EXPECT_EQ(activated.size(), 2u);
    EXPECT_EQ(rebuilds, 2);
    // The installed functions hold references to activated and rebuilds. The switch outlives this
    // test, so it is emptied before those variables go away.
    setKindSwitch({});
}

TEST(Settings, DefaultsOfTheKindsSettings)
{
    EXPECT_EQ(defaultInkMoveDestinationDir(), L"undefined_directory");
    EXPECT_EQ(defaultMuseScoreExecutable(), L"");

    // Empty until a preference page computes them.
    EXPECT_EQ(computedDefault("DvipngExecutable"), L"");
    // Computed defaults are kept per key and need no store: setting the Dvipng path leaves the
    // LaTeX one empty.
    setComputedDefault("DvipngExecutable", L"/usr/bin/dvipng");
    EXPECT_EQ(computedDefault("DvipngExecutable"), L"/usr/bin/dvipng");
    EXPECT_EQ(computedDefault("LaTeXExecutable"), L"");
    // The value would otherwise last into later tests in the same process, and the math rendering
    // test expects it to be empty at first.
    setComputedDefault("DvipngExecutable", L"");

    // The temporary folder, its bytes read as UTF-8.
    struct Case {
        std::optional<std::string> temp;
        std::wstring folder;
    };
    // Unset and empty differ: without TEMP the folder is "/tmp", while an empty TEMP gives an
    // empty path. The bytes C3 A9 are the UTF-8 form of the single letter U+00E9.
    for (const Case& c : {Case{std::nullopt, L"/tmp"}, Case{std::string("/t/r\xC3\xA9s"), L"/t/r\u00e9s"},
                          Case{std::string(), L""}}) {
        const ScopedEnv temp("TEMP", c.temp);
        EXPECT_EQ(defaultTemporaryDirectory(), c.folder);
    }
}

TEST(Settings, TheMathRenderingKeys)
{
    const TempFolder folder;
    InstalledStore installed(folder.path() / "settings.cfg");
    EXPECT_TRUE(isLaTeXRenderingEnabled());
    EXPECT_FALSE(isLaTeXExecutionHidden());
    // Compared with the function and not with "/tmp", because TEMP may be set where the tests run.
    EXPECT_EQ(getLaTeXTemporaryDirectory(), defaultTemporaryDirectory());
    // The program paths follow the computed default at each read while the
    // keys are absent: empty until a page computed it.
    EXPECT_EQ(getLaTeXExecutable(), L"");
    setComputedDefault("LaTeXExecutable", L"/usr/bin/latex");
    EXPECT_EQ(getLaTeXExecutable(), L"/usr/bin/latex");
    EXPECT_EQ(getDvipngExecutable(), L"");

    const ScopedEnv tex("QZ_TEST_TEX", std::string("/opt/tex"));
    installed.store().Write("LaTeXRendering", "0");
    installed.store().Write("HideLaTeXExecution", "1");
    installed.store().Write("LaTeXExecutable", "$QZ_TEST_TEX/latex");
    installed.store().Write("DvipngExecutable", "${QZ_TEST_TEX}/dvipng");
    installed.store().Write("LaTeXTemporaryDirectory", "$QZ_TEST_TEX/tmp");
    EXPECT_FALSE(isLaTeXRenderingEnabled());
    EXPECT_TRUE(isLaTeXExecutionHidden());
    // The computed default is still "/usr/bin/latex" here, so this also shows that a stored path
    // wins over it.
    EXPECT_EQ(getLaTeXExecutable(), L"/opt/tex/latex");
    EXPECT_EQ(getDvipngExecutable(), L"/opt/tex/dvipng");
    EXPECT_EQ(getLaTeXTemporaryDirectory(), L"/opt/tex/tmp");
    setComputedDefault("LaTeXExecutable", L"");
}
