// The analyzer image's files and its outside program: the process's own
// folder inside the configured one, the default Inkscape program found on
// PATH, and Inkscape itself run on a written document, with the failures of
// stand-in programs.
#include "tests/kinds/analyzer/analyzer_kind_fixture.h"

#include "settings/settings.h"
#include "kinds/analyzer/analyzer_image.h"

#include <sys/stat.h>

#include <fstream>

using namespace quillane;
using qztest::strokeLine;

namespace {

namespace fs = std::filesystem;

class AnalyzerImageTest : public qztest::AnalyzerKindTest {
protected:
    void SetUp() override
    {
        AnalyzerKindTest::SetUp();
        fs::create_directories(temp.path() / "home");
        fs::create_directories(temp.path() / "images with blanks");
        store.Write("InkscapeTemporaryDirectory", wxString((temp.path() / "images with blanks").string()));
    }

    // A stand-in for Inkscape: a shell script of the test.
    std::string standIn(const std::string& name, const std::string& body) const
    {
        const fs::path file = temp.path() / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    }

    // Inkscape keeps its preferences and caches in the test's folder.
    const qztest::ScopedEnv home{"HOME", (temp.path() / "home").string()};
    const qztest::ScopedEnv config{"XDG_CONFIG_HOME", (temp.path() / "home/config").string()};
    const qztest::ScopedEnv cache{"XDG_CACHE_HOME", (temp.path() / "home/cache").string()};
    const qztest::ScopedEnv data{"XDG_DATA_HOME", (temp.path() / "home/data").string()};
};

} // namespace

TEST_F(AnalyzerImageTest, TheFilesLiveInAFolderOfTheProcesssOwn)
{
    const fs::path folder = analyzerImageFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.parent_path(), temp.path() / "images with blanks");
    EXPECT_EQ(analyzerImageFolder(), folder) << "made once";
    struct stat status {};
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(getAnalyzerSvgFileName(), folder / "analyzer.svg");
    EXPECT_EQ(getAnalyzerPngFileName(), folder / "analyzer.png");

    // A relative folder is taken against the program's, not the current one.
    const qztest::ScopedEnv appdir("APPDIR", temp.path().string());
    store.Write("InkscapeTemporaryDirectory", "images with blanks/../home");
    EXPECT_EQ(analyzerImageFolder().parent_path(), temp.path() / "home");
    // A folder that is not there cannot hold one.
    store.Write("InkscapeTemporaryDirectory", wxString((temp.path() / "missing").string()));
    EXPECT_EQ(analyzerImageFolder(), fs::path());
    EXPECT_EQ(getAnalyzerSvgFileName(), fs::path());
}

TEST_F(AnalyzerImageTest, TheDefaultProgramIsFoundOnThePath)
{
    fs::create_directories(temp.path() / "bin");
    standIn("bin/inkscape", "exit 0\n");
    const std::wstring bin = qztest::widePath(temp.path() / "bin");
    struct Case {
        std::wstring path;
        std::wstring program;
    };
    const Case cases[] = {
        {L"/usr/local/bin:/opt/tools:/opt/Inkscape/bin:/opt/Inkscape2", L"/opt/Inkscape/bin/inkscape"},
        // Only the word as written counts; else the first folder that has it.
        {L"/opt/inkscape:" + bin, bin + L"/inkscape"},
        {L"/nowhere:/opt/inkscape", L"Inkscape_installation_path/inkscape"},
        {L"", L"Inkscape_installation_path/inkscape"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultInkscapePath(c.path), c.program) << narrowToUtf8(c.path);

    const qztest::ScopedEnv path("PATH", narrowToUtf8(bin) + ":/usr/bin");
    computeDefaultInkscapePath();
    EXPECT_EQ(getInkscapeExecutable(), bin + L"/inkscape") << "the default of an absent setting";
    store.Write("InkscapeExecutable", "");
    EXPECT_EQ(getInkscapeExecutable(), L"");
    setComputedDefault("InkscapeExecutable", L"");
}

TEST_F(AnalyzerImageTest, InkscapeMakesTheImageOfAWrittenAnalysis)
{
    ASSERT_EQ(runAnalyzer(L"AddResource layout.res\n" + strokeLine({{0, 0}, {100, 50}})), "");
    const AnalyzerRecognitionResult& result = analyzerResult(0);
    const std::optional<std::string> svg = analyzerSvgText(result.engine(), result.getDocument());
    ASSERT_TRUE(svg);
    const fs::path svgFile = getAnalyzerSvgFileName();
    const fs::path png = getAnalyzerPngFileName();
    std::ofstream(svgFile, std::ios::binary) << *svg;

    store.Write("InkscapeExecutable", "inkscape");
    ASSERT_TRUE(runInkscape(qztest::widePath(svgFile), png));
    std::ifstream in(png, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    ASSERT_EQ(head.substr(1, 3), "PNG");
    // The frame's size, 744 x 1052, big-endian in the header.
    EXPECT_EQ(static_cast<unsigned char>(head[18]) * 256 + static_cast<unsigned char>(head[19]), 744);
    EXPECT_EQ(static_cast<unsigned char>(head[22]) * 256 + static_cast<unsigned char>(head[23]), 1052);
}

TEST_F(AnalyzerImageTest, FailuresOfTheProgramSayWhatHappened)
{
    const fs::path png = temp.path() / "out.png";
    struct Case {
        const char* what;
        std::string program;
        std::string message;
    };
    const std::string failing = standIn("failing", "echo 'first line' >&2\necho >&2\necho second >&2\nexit 3\n");
    const std::string silent = standIn("silent", "exit 1\n");
    const std::string slow = standIn("slow", "exec sleep 30\n");
    const Case cases[] = {
        {"its error lines joined by blanks", failing, "first line second"},
        {"nothing written: an empty message", silent, ""},
        {"not there", (temp.path() / "missing").string(),
         "Cannot start " + (temp.path() / "missing").string() + ": No such file or directory"},
        {"too slow", slow, slow + " did not finish within 1 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.Write("InkscapeExecutable", wxString(c.program));
        EXPECT_EQ(qztest::thrownBy([&] { runInkscape(L"in.svg", png, std::chrono::seconds(1)); }), c.message);
    }
    // A relative program as the preference row stores it: against the
    // application directory, not the folder it runs in.
    {
        const qztest::ScopedEnv appdir("APPDIR", (temp.path() / "home").string());
        standIn("tool", "exit 0\n");
        store.Write("InkscapeExecutable", "../tool");
        EXPECT_TRUE(runInkscape(L"in.svg", png));
    }
    // The arguments are words of their own, blanks and all.
    const std::string echo = standIn("echo", "printf '%s|' \"$@\" >\"$(dirname \"$0\")/arguments\"\n");
    store.Write("InkscapeExecutable", wxString(echo));
    EXPECT_TRUE(runInkscape(L"/a folder/in.svg", temp.path() / "images with blanks/out.png"));
    std::ifstream arguments(temp.path() / "arguments");
    std::string words;
    std::getline(arguments, words);
    EXPECT_EQ(words, "--export-type=png|--export-filename=" + (temp.path() / "images with blanks/out.png").string()
                         + "|/a folder/in.svg|");
}
