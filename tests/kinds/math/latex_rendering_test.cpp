// The image of a math result: the TeX file, the programs' argument vectors,
// the files left behind and the notices, with stand-in latex and dvipng
// programs written by the test; then once with the real latex and dvipng.
#include "kinds/math/latex_rendering.h"
#include "kinds/math/math_result.h"

#include "app/core/app_test_support.h"
#include "settings/application_directory.h"
#include "document/utf8_text.h"
#include "kinds/math/latex_preamble.h"
#include "recognition/engine_support.h"
#include "temp_folder.h"

#include <wx/log.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace quillane;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Reads in binary so the bytes compare unchanged. A file that cannot be opened gives an empty
// string, the same as an empty file, so use ran() or fs::exists() where that difference matters.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A directory iterator gives its entries in no fixed order, so the names are sorted before a test
// compares them with a literal list. Subfolders are listed too, which makes a leftover folder show
// up as well as a leftover file.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Puts the busy signals and the notices into one list, so a test can check their order relative to
// each other and not only that they came. The prefix "hint " or "failure " tells the two kinds of
// text apart.
class Feedback : public LaTeXRenderingFeedback {
public:
    void beginBusy() override { calls.push_back("busy"); }
    void endBusy() override { calls.push_back("idle"); }
    void showInstallHint(const std::wstring& text) override { calls.push_back("hint " + narrowToUtf8(text)); }
    void showFailureNotice(const std::wstring& text) override { calls.push_back("failure " + narrowToUtf8(text)); }
    std::vector<std::string> calls;
};

// Chooses what the latex stub does after it has recorded its arguments. The dvipng stub has no
// modes and makes its file whenever it is run.
enum class Stub { Succeeds, Fails, Hangs };

// Stand-ins that record their arguments and working folder, and make the
// files the real programs make.
class StubPrograms {
public:
    // The programs sit in "bin dir", whose space would break a command line that is split by a
    // shell. A second object on the same folder would share the record of the first, so a test
    // that needs a fresh record passes another folder.
    explicit StubPrograms(const fs::path& folder, Stub latexMode = Stub::Succeeds)
        : latex_(folder / "bin dir" / "latex"), dvipng_(folder / "bin dir" / "dvipng"), record_(folder / "record")
    {
        fs::create_directories(latex_.parent_path());
        fs::create_directories(record_);
        // One argument goes on each line, so an argument with a space in it stays recognizable as
        // one. "$6" is the TeX file, after three options, -output-directory and the folder; it is
        // copied because the renderer deletes its own math.tex afterwards.
        std::string latexBody = "printf '%s\\n' \"$@\" > '" + (record_ / "latex.args").string() + "'\n" +
                                "pwd > '" + (record_ / "latex.cwd").string() + "'\n" + "cp \"$6\" '" +
                                (record_ / "math.tex").string() + "'\n";
        switch (latexMode) {
        case Stub::Succeeds:
            latexBody += "touch \"$5/math.aux\" \"$5/math.dvi\" \"$5/math.log\"\n";
            break;
        case Stub::Fails:
            // Three different texts go to the log file, standard output and standard error, so a
            // test can tell which of these sources reached the program's log.
            latexBody += "touch \"$5/math.aux\"\nprintf 'log line 1\\nlog tail: stopped\\n' > \"$5/math.log\"\n"
                         "echo '! Undefined control sequence.'\necho 'warning on errors' >&2\nexit 1\n";
            break;
        case Stub::Hangs:
            // Far longer than the 300 ms the hanging test allows, so the time limit ends the run
            // and not the script.
            latexBody += "sleep 30\n";
            break;
        }
        write(latex_, latexBody);
        // The output name is the tenth argument, after "-o". The braces are needed because the
        // shell reads $10 as $1 followed by a 0.
        write(dvipng_, "printf '%s\\n' \"$@\" > '" + (record_ / "dvipng.args").string() + "'\n" +
                           "printf 'PNG' > \"${10}\"\n");
    }

    // Sets the two paths alone. The time limit keeps its default until a test changes it.
    LaTeXTools tools() const
    {
        LaTeXTools tools;
        tools.latex = widenUtf8(latex_.string());
        tools.dvipng = widenUtf8(dvipng_.string());
        return tools;
    }
    std::string recorded(const std::string& name) const { return readFile(record_ / name); }
    // The stub writes its argument file before anything else, so the existence of that file proves
    // a start even when the run then failed or was stopped.
    bool ran(const std::string& name) const { return fs::exists(record_ / name); }

private:
    static void write(const fs::path& path, const std::string& body)
    {
        // The unnamed stream closes at the end of this statement. The script must be closed before
        // it is run, since Linux refuses to execute a file that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    }
    fs::path latex_;
    fs::path dvipng_;
    fs::path record_;
};

// The expected texts take the preamble from the code under test, so a change to the preamble does
// not break the tests of what follows it.
std::string preamble()
{
    return narrowToUtf8(latexPreamble());
}

} // namespace

TEST(LaTeXRendering, TheTeXFileHoldsTheFormulaInDisplayBracketsUnlessAligned)
{
    struct Case {
        std::wstring latex;
        std::string body;
    };
    // align* opens display math itself and is an error inside \[ \], hence the empty first line in
    // its place. The last case shows the encoding: U+03B1 is written as the UTF-8 bytes CE B1.
    const Case cases[] = {
        {L"x^{2}", "\\[\nx^{2}\n\\]\n\\newpage\n"},
        {L"a\nb", "\\[\na\nb\n\\]\n\\newpage\n"},
        {L"\\begin{align*} & x \\end{align*}", "\n\\begin{align*} & x \\end{align*}\n\\newpage\n"},
        {L"\u03b1", "\\[\n\xCE\xB1\n\\]\n\\newpage\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texFileText(c.latex), preamble() + c.body + "\\end{document}\n");
}

TEST(LaTeXRendering, BothProgramsRunWithArgumentVectorsAndOnlyThePngIsLeft)
{
    const qztest::TempFolder temp;
    // The space in the name would split the folder into two arguments if the call went through a
    // shell.
    const fs::path folder = temp.path() / "out folder";
    fs::create_directories(folder);
    // The stubs and their record lie beside the output folder and not in it, so the list of files
    // left there can be compared exactly.
    const StubPrograms stubs(temp.path());
    ASSERT_TRUE(renderLaTeXToPng(L"\\frac{1}{2}", folder, stubs.tools()));

    const std::string d = folder.string();
    // The files by their bare names: TeX reads the name as input, dvipng
    // takes a "%" in it for a page number.
    EXPECT_EQ(stubs.recorded("latex.args"), "-no-shell-escape\n-interaction=nonstopmode\n-halt-on-error\n"
                                            "-output-directory\n" + d + "\nmath.tex\n");
    EXPECT_EQ(stubs.recorded("dvipng.args"),
              "-T\ntight\n-x\n2000\n-z\n9\n-bg\nTransparent\n-o\nmath.png\nmath.dvi\n");
    // pwd may print the path with symbolic links resolved, so the expected folder is resolved too.
    EXPECT_EQ(stubs.recorded("latex.cwd"), fs::canonical(folder).string() + "\n");
    EXPECT_EQ(stubs.recorded("math.tex"), texFileText(L"\\frac{1}{2}"));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"math.png"});
}

TEST(LaTeXRendering, AFailedOrHungRunLogsWhatLatexSaidAndLeavesNoFiles)
{
    struct Case {
        Stub mode;
        std::vector<std::string> logged;
    };
    // The time in the message is in whole seconds, so the limit of 300 ms reads as 0 s.
    const Case cases[] = {
        {Stub::Fails,
         {"latex failed with exit code 1: warning on errors", "! Undefined control sequence.", "log tail: stopped"}},
        {Stub::Hangs, {"latex failed: stopped after 0 s"}},
    };
    for (const Case& c : cases) {
        const qztest::TempFolder temp;
        const StubPrograms stubs(temp.path(), c.mode);
        LaTeXTools tools = stubs.tools();
        // The failing stub gets the same limit and has to exit within it, or its case would log a
        // timeout in place of the exit code.
        tools.timeLimit = 300ms;
        qztest::CapturedLog log;
        EXPECT_FALSE(renderLaTeXToPng(L"x", temp.path(), tools));
        for (const std::string& text : c.logged)
            EXPECT_NE(log.text.find(text), std::string::npos) << log.text;
        EXPECT_FALSE(stubs.ran("dvipng.args"));
        // The stubs share this folder, so it is not empty after the run. The files are therefore
        // checked by name.
        for (const char* name : {"math.tex", "math.aux", "math.dvi", "math.log", "math.png"})
            EXPECT_FALSE(fs::exists(temp.path() / name)) << name;
    }
}

TEST(LaTeXRendering, AProgramThatCannotStartFails)
{
    const qztest::TempFolder temp;
    LaTeXTools tools;
    tools.latex = L"/nonexistent/latex";
    tools.dvipng = L"/nonexistent/dvipng";
    qztest::CapturedLog log;
    EXPECT_FALSE(renderLaTeXToPng(L"x", temp.path(), tools));
    EXPECT_NE(log.text.find("latex failed to start (/nonexistent/latex"), std::string::npos) << log.text;
    // No stubs were written here, so an empty folder shows that not even math.tex stays behind
    // when latex cannot start.
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// Members are built in the order they are declared: the store and the shared folder both take
// their paths from temp and must come after it.
class MathImage : public ::testing::Test {
protected:
    void SetUp() override { setLaTeXRenderingFeedback(&feedback); }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture and would dangle once the test
        // object is gone.
        setLaTeXRenderingFeedback(nullptr);
        // The path is global and goes into the failure notice. If it stayed set, later tests that
        // expect the notice without a log file would fail.
        setProgramLogFilePath(L"");
    }
    // Must run before a result is built, because the constructor of the result does the rendering
    // and reads these settings.
    void configure(const StubPrograms& stubs)
    {
        store.store().Write("LaTeXExecutable", wxString(stubs.tools().latex));
        store.store().Write("DvipngExecutable", wxString(stubs.tools().dvipng));
        store.store().Write("LaTeXTemporaryDirectory", wxString::FromUTF8(shared.string()));
    }

    qztest::TempFolder temp;
    qztest::InstalledStore store{temp.path() / "settings.cfg"};
    fs::path shared = [this] {
        fs::create_directories(temp.path() / "shared");
        return temp.path() / "shared";
    }();
    Feedback feedback;
    qztest::CapturedLog log;
};

TEST_F(MathImage, TheNumberedImageLivesInAFolderOfTheProcessAndGoesWithTheResult)
{
    const StubPrograms stubs(temp.path());
    configure(stubs);
    // Declared outside the block so the name outlives the result and the file can be looked for
    // afterwards.
    std::wstring image;
    {
        const MathRecognitionResult result({}, EngineObjectRef(), L"", L"x+1", "<math/>", {});
        image = result.getImageFile();
        const fs::path path(narrowToUtf8(image));
        EXPECT_EQ(path.filename(), "math_" + std::to_string(RecognitionResult2D::createdCount()) + ".png");
        // Not the shared folder itself, but one of this process's inside it,
        // which only its owner may enter.
        EXPECT_EQ(path.parent_path().parent_path(), shared);
        // owner_all is mode 0700; masking with perms::all leaves the permission bits alone in the
        // comparison.
        EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(readFile(path), "PNG");
        EXPECT_EQ(filesIn(path.parent_path()), std::vector<std::string>{path.filename().string()});
        EXPECT_EQ(feedback.calls, (std::vector<std::string>{"busy", "idle"}));
    }
    EXPECT_FALSE(fs::exists(narrowToUtf8(image)));
}

TEST_F(MathImage, NothingRunsForAnEmptyTextOrWithRenderingOff)
{
    const StubPrograms stubs(temp.path());
    configure(stubs);
    // Built while rendering is still on, so the empty text alone keeps latex from running. The
    // next result has a text, and there the setting alone does.
    const MathRecognitionResult empty({}, EngineObjectRef(), L"", L"", "", {});
    store.store().Write("LaTeXRendering", "0");
    const MathRecognitionResult off({}, EngineObjectRef(), L"", L"x", "", {});
    EXPECT_EQ(empty.getImageFile(), L"");
    EXPECT_EQ(off.getImageFile(), L"");
    EXPECT_FALSE(stubs.ran("latex.args"));
    EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(MathImage, AMissingProgramGivesTheInstallHintAndAFailureTheNoticeWithTheLog)
{
    const StubPrograms failing(temp.path(), Stub::Fails);
    configure(failing);
    setProgramLogFilePath(L"/home/u/.local/share/Quillane/quillane.log");
    {
        const MathRecognitionResult result({}, EngineObjectRef(), L"", L"x", "", {});
        EXPECT_EQ(result.getImageFile(), L"");
    }
    // The calls are busy, idle and then the notice, so the notice comes when the busy state has
    // ended.
    ASSERT_EQ(feedback.calls.size(), 3u);
    EXPECT_EQ(feedback.calls[2], "failure " + narrowToUtf8(latexFailureNotice(L"/home/u/.local/share/Quillane/quillane.log")));
    EXPECT_NE(feedback.calls[2].find("\n\nMore details can be found in the log file: /home/u/"), std::string::npos);
    EXPECT_EQ(latexFailureNotice(L""),
              L"LaTeX rendering process failed: the math result is displayed as a LaTeX string.");

    // The latex path set and the dvipng path empty: the hint, and nothing run.
    feedback.calls.clear();
    // The first stubs have already left a latex.args in their record. A folder of its own lets
    // ran() speak for this run alone.
    const StubPrograms stubs(temp.path() / "other");
    configure(stubs);
    // Has to follow configure(), which writes a path under the same key.
    store.store().Write("DvipngExecutable", "");
    const MathRecognitionResult result({}, EngineObjectRef(), L"", L"x", "", {});
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"hint " + narrowToUtf8(latexInstallHint())});
    EXPECT_FALSE(stubs.ran("latex.args"));
}

TEST_F(MathImage, AFormulaWithALineTooLongForTeXFailsWithoutRunningIt)
{
    const StubPrograms stubs(temp.path());
    configure(stubs);
    // Each x is one byte in UTF-8, so the line has exactly kTeXLineLimit bytes, the shortest
    // length that is refused.
    const MathRecognitionResult result({}, EngineObjectRef(), L"", std::wstring(kTeXLineLimit, L'x'), "", {});
    EXPECT_EQ(result.getImageFile(), L"");
    EXPECT_FALSE(stubs.ran("latex.args"));
    ASSERT_EQ(feedback.calls.size(), 3u);
    EXPECT_EQ(feedback.calls[2], "failure " + narrowToUtf8(latexFailureNotice(L"")));
    EXPECT_NE(log.text.find("the formula has a line of 200000 bytes, more than TeX reads (199999)"),
              std::string::npos)
        << log.text;
}

TEST_F(MathImage, AFolderThatCannotBeMadeIsAFailure)
{
    const StubPrograms stubs(temp.path());
    configure(stubs);
    // The parent folder does not exist and is not created. The failure comes before the busy state
    // begins, so the notice is the only call.
    store.store().Write("LaTeXTemporaryDirectory", wxString::FromUTF8((temp.path() / "missing").string()));
    const MathRecognitionResult result({}, EngineObjectRef(), L"", L"x", "", {});
    EXPECT_EQ(result.getImageFile(), L"");
    ASSERT_EQ(feedback.calls.size(), 1u);
    EXPECT_EQ(feedback.calls[0].rfind("failure ", 0), 0u);
    EXPECT_FALSE(stubs.ran("latex.args"));
}

// The real programs with the real preamble: the writer's output compiles,
// also in a folder whose name holds what TeX reads as commands.
TEST(LaTeXRendering, TheRealProgramsMakeAPngAndReportAnError)
{
    const qztest::TempFolder temp;
    LaTeXTools tools;
    // Bare names, so the programs are looked up on the PATH.
    tools.latex = L"latex";
    tools.dvipng = L"dvipng";
    const fs::path folder = temp.path() / "a$b%c~d";
    fs::create_directories(folder);
    // \cancel, \sout and \iddots are not part of plain LaTeX, so this formula compiles only if the
    // preamble loads their packages.
    ASSERT_TRUE(renderLaTeXToPng(L"\\frac{\\sqrt{x}}{2} \\cancel{y} \\sout{z} \\iddots", folder, tools));
    // The eight bytes of the PNG signature; a file that merely exists would not pass.
    EXPECT_EQ(readFile(folder / "math.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"math.png"});

    qztest::CapturedLog log;
    // A folder of its own, because the first one still holds its math.png and could not be checked
    // for emptiness.
    const fs::path failed = temp.path() / "failed";
    fs::create_directories(failed);
    EXPECT_FALSE(renderLaTeXToPng(L"\\nosuchcommand x", failed, tools));
    EXPECT_NE(log.text.find("Undefined control sequence"), std::string::npos) << log.text;
    EXPECT_TRUE(fs::is_empty(failed));
}
