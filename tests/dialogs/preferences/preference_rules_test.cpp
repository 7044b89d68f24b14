// The preference pages' checks, messages, paths and filters, and the engine
// library check, without a display.
#include "dialogs/preferences/preference_rules.h"

#include "app/core/app_test_support.h"
#include "engine/engine_fixture.h"
#include "recognition/engine_library.h"
#include "temp_folder.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

// Widens byte by byte without decoding, so it suits only paths made of ASCII characters.
std::wstring wide(const fs::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

// An application directory app/bin in the test's folder, with a folder
// "res" and a file "engine.so" beside it and a folder "app/data".
class ApplicationFolder : public ::testing::Test {
protected:
    // The tests' application directory is set through the APPDIR variable, so relative paths
    // resolve inside the temporary folder and not beside the test program.
    ApplicationFolder() : appDir_("APPDIR", (folder_.path() / "app/bin").string())
    {
        fs::create_directories(folder_.path() / "app/bin");
        fs::create_directories(folder_.path() / "app/bin/res");
        fs::create_directories(folder_.path() / "app/data");
        folder_.write("app/bin/engine.so", "x");
    }

    // The folder must stay declared before the variable: members are built in this order, and the
    // constructor takes the folder's path to set APPDIR.
    qztest::TempFolder folder_;
    qztest::ScopedEnv appDir_;
};

} // namespace

TEST_F(ApplicationFolder, PathsAreTakenAgainstTheApplicationDirectory)
{
    // Both checks run on every path, so a row also shows that a folder is not taken for a file,
    // nor a file for a folder.
    struct Case {
        std::wstring path;
        bool directory;
        bool file;
    };
    const std::wstring app = wide(folder_.path() / "app/bin");
    // Relative entries count from app/bin, so "../data" is app/data, and "../bin/res/../engine.so"
    // leads back to the file beside "res". The row "engine.so/x" asks for an entry below a plain
    // file, which exists as neither kind.
    const Case cases[] = {
        {L"res", true, false},
        {L"./res/", true, false},
        {L"../data", true, false},
        {L"../bin/res/../engine.so", false, true},
        {L"engine.so", false, true},
        {app + L"/engine.so", false, true},
        {app, true, false},
        {L"missing", false, false},
        {L"engine.so/x", false, false},
        // The empty text names the root folder, and no file.
        {L"", true, false},
    };
    for (const Case& c : cases) {
        const std::string shown(c.path.begin(), c.path.end());
        EXPECT_EQ(isExistingDirectory(c.path), c.directory) << shown;
        EXPECT_EQ(isExistingFile(c.path), c.file) << shown;
    }
    // None of the x files is created, so the conversions have to work on the path alone and not on
    // what is on disk.
    EXPECT_EQ(absoluteFromApplicationDirectory(L"../data/x.txt"), wide(folder_.path() / "app/data/x.txt"));
    EXPECT_EQ(relativeToApplicationDirectory(wide(folder_.path() / "app/data/x.so")), L"../data/x.so");
    EXPECT_EQ(relativeToApplicationDirectory(app + L"/res"), L"res");
}

TEST_F(ApplicationFolder, MessagesQuoteTheLabelAndTheValueAsShown)
{
    // An empty optional means that the entry is accepted; otherwise it holds the message for the
    // user.
    EXPECT_EQ(directoryError(L"res"), std::nullopt);
    EXPECT_EQ(directoryError(L"gone"), L"Directory gone doesn't exist");
    EXPECT_EQ(fileError(L"Engine", L"engine.so"), std::nullopt);
    // The value is quoted even when empty, which leaves two blanks in a row in the message.
    EXPECT_EQ(fileError(L"Engine", L""), L"Engine: file  doesn't exist");
    EXPECT_EQ(fileError(L"Engine", L"res"), L"Engine: file res doesn't exist");
    // Only the upper of two failing entries is reported.
    EXPECT_EQ(directoryListError(L"Resource directories", {L"res", L"one", L"two"}),
              L"Resource directories: directory one doesn't exist");
    EXPECT_EQ(directoryListError(L"Resource directories", {L"res", L"../data"}), std::nullopt);
    EXPECT_EQ(directoryListError(L"Resource directories", {}), std::nullopt);
    // The check stops at the first failing entry, so "c", missing as well, is not mentioned.
    EXPECT_EQ(fileListError(L"Files", {L"engine.so", L"a b", L"c"}), L"Files: file a b doesn't exist");
    EXPECT_EQ(fileListError(L"Files", {L"engine.so"}), std::nullopt);
}

TEST(PreferenceRules, DoubleTextsAreReadWholeAndCheckedAgainstTheirRange)
{
    struct Case {
        std::wstring text;
        double minimum;
        double maximum;
        std::optional<std::wstring> message;
    };
    // Bounds are printed with six decimals, so 1.0001 appears as 1.000100.
    const std::wstring range = L"Value must be between 1.000100 10.000000";
    // Both bounds belong to the range: 10 and 1.0001 pass, 10.000001 does not. The text must be a
    // number to its last character, so a trailing blank is refused. "nan" and the overflowing
    // "1e999" count as unreadable, not as out of range.
    const Case cases[] = {
        {L"abc", 1.0001, 10, L"Can't convert abc to double type"},
        {L"0.5", 1.0001, 10, range},
        {L"1", 1.0001, 10, range},
        {L"10", 1.0001, 10, std::nullopt},
        {L"1.0001", 1.0001, 10, std::nullopt},
        {L"10.000001", 1.0001, 10, range},
        {L"1.5 ", 1.0001, 10, L"Can't convert 1.5  to double type"},
        {L"1.5abc", 1.0001, 10, L"Can't convert 1.5abc to double type"},
        {L"", 1.0001, 10, L"Can't convert  to double type"},
        {L"1,5", 1.0001, 10, L"Can't convert 1,5 to double type"},
        {L"2e0", 1.0001, 10, std::nullopt},
        {L"nan", 0, 10, L"Can't convert nan to double type"},
        {L"1e999", 0, 10, L"Can't convert 1e999 to double type"},
        {L"0", 0, 10, std::nullopt},
        {L"-0.1", 0, 10, L"Value must be between 0.000000 10.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doubleError(c.text, c.minimum, c.maximum), c.message) << std::string(c.text.begin(), c.text.end());
}

TEST(PreferenceRules, ChoicesMatchWithoutRegardToCase)
{
    const std::vector<std::wstring> faces = {L"Arial", L"Arial Unicode MS", L"Courier"};
    // Whole names are compared: "Arial" is a prefix of the text searched for, yet the result is 1
    // and not 0. A face that is not in the list, or an empty text, gives -1.
    EXPECT_EQ(choiceIndex(faces, L"arial unicode ms"), 1);
    EXPECT_EQ(choiceIndex(faces, L"COURIER"), 2);
    EXPECT_EQ(choiceIndex(faces, L"DejaVu Sans"), -1);
    EXPECT_EQ(choiceIndex(faces, L""), -1);
}

TEST(PreferenceRules, ChooserFiltersMatchFilesWithoutADot)
{
    EXPECT_EQ(engineLibraryFilter(), L"Dravelin Engine library (*.so)|*.so|All (*)|*");
    // On Linux "*.*" would hide names without a dot, so the pattern becomes "*". The description
    // before the bar is only shown to the user and keeps its text.
    EXPECT_EQ(chooserFilter(L"Ink (*.qnf)|*.qnf|All (*.*)|*.*"), L"Ink (*.qnf)|*.qnf|All (*.*)|*");
    // Patterns are looked at one by one between semicolons, and only one that is exactly "*.*"
    // changes; "a*.*b" stays.
    EXPECT_EQ(chooserFilter(L"Some|*.txt;*.*;a*.*b"), L"Some|*.txt;*;a*.*b");
    // A filter already in the right form passes through unchanged, so applying the function twice
    // does no harm.
    EXPECT_EQ(chooserFilter(engineLibraryFilter()), engineLibraryFilter());
    EXPECT_EQ(chooserFilter(L""), L"");
}

TEST(PreferenceRules, AnEngineLibraryIsCheckedAsTheProgramWouldLoadIt)
{
    const qztest::TempFolder folder;
    // No value means no refusal; otherwise the result holds the reason.
    EXPECT_EQ(engineLibraryRefusal(wide(qztest::engineLibraryPath())), std::nullopt);
    const fs::path lacking = qztest::buildFolder() / "tests/fixtures/libqztest_engine_without_release.so";
    // This fixture library lacks one entry point, and the reason must name it.
    EXPECT_EQ(engineLibraryRefusal(wide(lacking)), "it lacks the entry points qzReleaseObject");
    const std::wstring text = folder.write("libtext.so", "not a library");
    // Only the presence of a reason is checked for a file that is no library; its wording is left
    // open.
    EXPECT_TRUE(engineLibraryRefusal(text).has_value());
    EXPECT_EQ(engineLibraryRefusal(wide(folder.path() / "none.so")), "no such file");
    EXPECT_EQ(engineLibraryRefusal(wide(folder.path())), "not a regular file");
    // Nothing was loaded by the checks.
    EXPECT_EQ(engineApi().module, nullptr);
}
