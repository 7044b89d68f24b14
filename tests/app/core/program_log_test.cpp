/*
 * Runs the program log through whole sessions in a temporary data folder and reads back what
 * reached the file or standard error. Each test redirects XDG_DATA_HOME before it opens the log,
 * since the log's place follows from that variable. Messages go through the free function logText
 * rather than the ProgramLog object, so they are sent while a log is open. The file is then cut
 * into lines without their time stamps, which lets fixed texts be compared.
 */
#include "settings/program_log.h"
#include "settings/application_directory.h"

#include "settings/program_files.h"
#include "app_test_support.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::readBytes;
using qztest::ScopedEnv;
using qztest::TempFolder;
using qztest::writeBytes;

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty entry, so the line counts checked below are exact.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One session of the log as the program runs it.
void session(const std::wstring& directory, const std::wstring& message = L"")
{
    // No close is called: the log ends with the scope, and that still writes the closing banner.
    ProgramLog log;
    log.open(locateProgramFiles(L"quillane"), directory);
    if (!message.empty())
        logText(message);
}

// A log line is the toolkit's time stamp and the text.
std::vector<std::string> textsOf(const std::string& log)
{
    std::vector<std::string> texts;
    for (const std::string& line : linesOf(log)) {
        const std::string stamp = line.substr(0, 10);
        // The stamp is 10 characters, so the text starts at 10. A line without one is marked, not
        // dropped, and fails the comparison visibly.
        texts.push_back(qztest::hasShape(stamp, "99:99:99: ") ? line.substr(10) : "unstamped: " + line);
    }
    return texts;
}

} // namespace

TEST(ProgramLog, SessionsAreFramedAndAppended)
{
    const TempFolder folder;
    const ScopedEnv data("XDG_DATA_HOME", (folder.path() / "new" / "data").string());
    const std::filesystem::path file = folder.path() / "new" / "data" / "Quillane" / "quillane.log";
    {
        ProgramLog log;
        // The "%s" must come back unchanged in the log, which shows that the path is not used as a
        // format.
        log.open(locateProgramFiles(L"quillane"), L"/opt/100%s");
        EXPECT_EQ(log.path(), widenUtf8(file.string()));
        // What the failure notices name.
        EXPECT_EQ(programLogFilePath(), log.path());
        // Opening an open log changes nothing: "/elsewhere" appears nowhere in the ten lines.
        log.open(locateProgramFiles(L"other"), L"/elsewhere");
        logText(L"Register extension Text");
        log.close();
        EXPECT_EQ(log.path(), L"");
        EXPECT_EQ(programLogFilePath(), L"");
    }
    session(L"/opt/q", L"second");
    const std::vector<std::string> texts = textsOf(readBytes(file));
    const std::string banner(80, '#');
    // Two sessions of five lines each: banner, session, path, message, banner.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], banner);
    EXPECT_TRUE(qztest::hasShape(texts[1], "Quillane. Session 9999-99-99 99:99:99")) << texts[1];
    EXPECT_EQ(texts[2], "Executable path : /opt/100%s");
    EXPECT_EQ(texts[3], "Register extension Text");
    EXPECT_EQ(texts[4], banner);
    EXPECT_EQ(texts[5], banner);
    EXPECT_EQ(texts[7], "Executable path : /opt/q");
    EXPECT_EQ(texts[8], "second");
    EXPECT_EQ(texts[9], banner);
}

TEST(ProgramLog, ALogOfMoreThanTheLimitStartsAfresh)
{
    const TempFolder folder;
    const ScopedEnv data("XDG_DATA_HOME", folder.path().string());
    const std::filesystem::path file = folder.path() / "Quillane" / "quillane.log";
    std::filesystem::create_directories(file.parent_path());
    for (const std::size_t size : {std::size_t(50000), std::size_t(50001)}) {
        SCOPED_TRACE(size);
        const std::string old(size - 1, 'o');
        // The newline brings the file to exactly size bytes: 50000 is still appended to, 50001 is
        // replaced.
        writeBytes(file, old + "\n");
        session(L"/opt/q");
        const std::string log = readBytes(file);
        EXPECT_EQ(log.compare(0, old.size(), old) == 0, size == 50000);
        EXPECT_NE(log.find("Executable path : /opt/q"), std::string::npos);
    }
}

TEST(ProgramLog, GoesToStandardErrorWhenTheFolderCannotBeMade)
{
    const TempFolder folder;
    folder.write("file", "a file where a folder should be");
    // A path below a regular file can't be created, whatever rights the user has.
    const ScopedEnv data("XDG_DATA_HOME", (folder.path() / "file" / "data").string());
    ::testing::internal::CaptureStderr();
    {
        ProgramLog log;
        log.open(locateProgramFiles(L"quillane"), L"/opt/q");
        EXPECT_EQ(log.path(), L"");
        logText(L"still logged");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Executable path : /opt/q"), std::string::npos) << err;
    EXPECT_NE(err.find("still logged"), std::string::npos) << err;
}
