// The program as users start and close it: its log, its configuration file
// and "--help".
#include "app/core/app_test_support.h"
#include "app/core/command_line.h"
#include "document/utf8_text.h"
#include "program_run.h"
#include "temp_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using qztest::ProgramRun;

namespace {

// Places the home, data and configuration directories in the test's folder, where the tests look
// for the log and the configuration; runs given the same folder share them.
std::map<std::string, std::string> homeIn(const std::filesystem::path& folder)
{
    return {{"HOME", folder.string()},
            {"XDG_DATA_HOME", (folder / "data").string()},
            {"XDG_CONFIG_HOME", (folder / "config").string()}};
}

// The log's lines without their time stamps.
std::vector<std::string> logTexts(const std::filesystem::path& file)
{
    std::vector<std::string> texts;
    std::istringstream in(qztest::readBytes(file));
    // A stamp takes ten characters, so "12:34:56: Text" becomes "Text". A line that does not begin
    // with one, or is shorter, is kept whole.
    for (std::string line; std::getline(in, line);)
        texts.push_back(qztest::hasShape(line.substr(0, 10), "99:99:99: ") ? line.substr(10) : line);
    return texts;
}

} // namespace

TEST(ProgramStart, HelpPrintsTheUsageWithoutADisplay)
{
    const qztest::TempFolder folder;
    // The option has to work alone and also behind a file name and other options.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                {"page.qnf", "-x", "-t", "1", "2", "--help", "-y"}}) {
        std::map<std::string, std::string> env = homeIn(folder.path());
        // ProgramRun removes a variable whose new value is empty, so the child gets no display
        // variable at all, not an empty one.
        env["DISPLAY"] = "";
        env["WAYLAND_DISPLAY"] = "";
        ProgramRun run(args, env);
        // wait has to come before output(), as it is what reads the pipe.
        EXPECT_EQ(run.wait(), 0);
        EXPECT_EQ(run.output(), quillane::narrowToUtf8(quillane::commandLineUsage()));
    }
    // Nothing was started: no log.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
}

TEST(ProgramStart, TwoRunsAppendToOneLogAndWriteTheConfiguration)
{
    const qztest::TempFolder folder;
    const std::wstring ink = folder.write("page.qnf", "StartPage\nAddStroke\n100 100\n900 700\n");
    const std::string inkPath = quillane::narrowToUtf8(ink);
    {
        // The inner scope destroys this run before the next one starts. When an assertion leaves
        // the test early, the destructor kills the program.
        ProgramRun run({inkPath}, homeIn(folder.path()));
        ASSERT_TRUE(run.closeWindow(inkPath + " - Quillane"));
        EXPECT_EQ(run.wait(), 0);
    }
    {
        ProgramRun run({}, homeIn(folder.path()));
        ASSERT_TRUE(run.closeWindow("unnamed - Quillane"));
        EXPECT_EQ(run.wait(), 0);
    }
    const std::vector<std::string> log = logTexts(folder.path() / "data" / "Quillane" / "quillane.log");
    const std::string banner(80, '#');
    const std::string program = qztest::programPath();
    // Cut before the last slash: /a/b/prog gives /a/b.
    const std::string folderOfProgram = program.substr(0, program.rfind('/'));
    // Each run: the banner, its start and directory lines, the seven kinds
    // in the registry's order (names sorted without regard to case), the
    // stored kind ("Text" by default) made active, the command, and the
    // banner again at its end.
    const std::vector<std::string> run = {"Register extension Analyzer", "Register extension InkSearch",
                                          "Register extension Keyboard", "Register extension Math",
                                          "Register extension Music",    "Register extension Shape",
                                          "Register extension Text",     "Set active extension Text",
                                          "Command launched:"};
    std::vector<std::size_t> banners;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] == banner)
            banners.push_back(i);
    }
    ASSERT_EQ(banners.size(), 4u) << qztest::readBytes(folder.path() / "data" / "Quillane" / "quillane.log");
    // The first run takes at least 13 lines: the banner, two header lines, the nine of run and the
    // command text.
    ASSERT_GE(banners[2], banners[0] + 3 + run.size() + 1);
    std::vector<std::size_t> commands;
    for (const std::size_t start : {banners[0], banners[2]}) {
        // The highest index used for a run is start + 12, the command text, so the log must have
        // at least start + 13 lines.
        ASSERT_GE(log.size(), start + 3 + run.size() + 1);
        EXPECT_TRUE(qztest::hasShape(log[start + 1], "Quillane. Session 9999-99-99 99:99:99")) << log[start + 1];
        EXPECT_EQ(log[start + 2], "Executable path : " + folderOfProgram);
        for (std::size_t i = 0; i < run.size(); ++i)
            EXPECT_EQ(log[start + 3 + i], run[i]);
        commands.push_back(start + 3 + run.size());
    }
    // The command text stands on the line after its heading, with a leading space; the second run
    // had no arguments, so the program's path stands alone.
    EXPECT_EQ(log[commands[0]], " " + program + " " + inkPath);
    EXPECT_EQ(log[commands[1]], " " + program);
    // No line lies between the two runs, and none follows the last closing banner.
    EXPECT_EQ(banners[1] + 1, banners[2]);
    EXPECT_EQ(banners[3], log.size() - 1);

    const std::string config = qztest::readBytes(folder.path() / "config" / "quillane_x64.cfg");
    // The window's width and height are looked for by key alone; the other settings must also have
    // the value given here.
    for (const char* key : {"width=", "height=", "Maximize=0", "ShowToolBar=1", "ShowSliderBar=1", "ShowStatusBar=1",
                            "ZoomFit=0"})
        EXPECT_NE(config.find(key), std::string::npos) << key << " in\n" << config;
    // The file was opened in the first run, so its path here has outlived the second one.
    EXPECT_NE(config.find(inkPath), std::string::npos) << "the file history";
}

TEST(ProgramStart, AFileNameThatIsNotTextIsSaidAndLogged)
{
    const qztest::TempFolder folder;
    // "caf\u00E9.qnf" in Latin-1, as older systems wrote names: the file
    // exists, but its name is no UTF-8.
    const std::string name = (folder.path() / "caf\xE9.qnf").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(name) << "StartPage\n";
    {
        ProgramRun run({name}, homeIn(folder.path()));
        // The message has a window and title of its own; it is closed first, then the main window,
        // which shows an unnamed document because the file was not loaded.
        ASSERT_TRUE(run.closeWindow("Impossible to load this file"));
        ASSERT_TRUE(run.closeWindow("unnamed - Quillane"));
        EXPECT_EQ(run.wait(), 0);
    }
    const std::vector<std::string> log = logTexts(folder.path() / "data" / "Quillane" / "quillane.log");
    const auto launched = std::find(log.begin(), log.end(), "Command launched:");
    ASSERT_NE(launched, log.end());
    // The line after the heading is read below, so finding the heading alone is not enough.
    ASSERT_NE(launched + 1, log.end());
    // The single byte E9 appears in the log as EF BF BD, the UTF-8 form of the replacement
    // character U+FFFD.
    EXPECT_EQ(launched[1], " " + qztest::programPath() + " " + (folder.path() / "caf\xEF\xBF\xBD.qnf").string());
}
