// The score image of a music result: when it is made, what the user is told
// when it is not, where its files go, and a real score rendered by MuseScore
// and cut to its content.
#include "kinds/music/music_result.h"
#include "kinds/music/score_image.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "scoped_env.h"
#include "temp_folder.h"

#include <wx/image.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quillane;
namespace fs = std::filesystem;

namespace {

// A quarter note C5 on a treble staff, the smallest score MuseScore takes.
const wchar_t* const kScore =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    L"<score-partwise version=\"3.0\">\n"
    L"  <part-list><score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list>\n"
    L"  <part id=\"P1\"><measure number=\"1\">\n"
    L"    <attributes><divisions>480</divisions><clef><sign>G</sign><line>2</line></clef></attributes>\n"
    L"    <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>\n"
    L"  </measure></part>\n"
    L"</score-partwise>\n";

class MusicRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        setSettingsStore(&store);
        previous = setMusicMessageHandler([this](const MusicRenderMessage& m) { messages.push_back(m); });
        store.Write("MusicTemporaryDirectory", wxString::FromUTF8(temp.path().string()));
        // What the renderer keeps of its settings goes to the test's folder.
        const char* home = std::getenv("HOME");
        keptHome = home ? home : "";
        ::setenv("HOME", temp.path().c_str(), 1);
    }
    void TearDown() override
    {
        setMusicMessageHandler(previous);
        setSettingsStore(nullptr);
        ::setenv("HOME", keptHome.c_str(), 1);
    }

    std::unique_ptr<MusicRecognitionResult> result(const std::wstring& musicXml) const
    {
        return std::make_unique<MusicRecognitionResult>(std::vector<StrokeList>{}, EngineObjectRef(), L"",
                                                        narrowToUtf8(musicXml), std::vector<Staff>{},
                                                        std::vector<CharacterBox>{});
    }
    void renderWith(const std::string& executable)
    {
        store.Write("RenderMusic", 1L);
        store.Write("MuseScoreExecutable", wxString::FromUTF8(executable));
    }
    // A stand-in renderer: a script of the test's own.
    std::string fakeRenderer(const std::string& body) const
    {
        const fs::path path = temp.path() / "renderer.sh";
        temp.write("renderer.sh", "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0700);
        return path.string();
    }
    // The one private folder the results' images go to.
    fs::path workingFolder() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
            if (entry.is_directory() && entry.path().filename().string().starts_with("quillane-music-"))
                return entry.path();
        return {};
    }

    qztest::TempFolder temp;
    ConfigStore store{wxString()};
    std::vector<MusicRenderMessage> messages;
    MusicMessageHandler previous;
    std::string keptHome;
};

} // namespace

TEST_F(MusicRender, RenderingIsOffUntilTheUserTurnsItOn)
{
    EXPECT_FALSE(isMusicRenderingEnabled());
    const auto withScore = result(kScore);
    const auto withoutScore = result(L"");
    EXPECT_EQ(withScore->getImageFile(), L"");
    EXPECT_EQ(withoutScore->getImageFile(), L"");
    // Once, for the result with a score only.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"MusicXML conversion to png is disabled. Check your preferences.");
    EXPECT_EQ(messages[0].caption, L"MusicXML conversion to png is disabled");
    EXPECT_TRUE(messages[0].error);
    EXPECT_TRUE(withoutScore->renderImage());
    EXPECT_FALSE(withScore->renderImage());
}

TEST_F(MusicRender, WithoutARendererTheUserIsToldWhereToGetOne)
{
    renderWith("");
    const auto music = result(kScore);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, L"Music XML rendering failed");
    EXPECT_FALSE(messages[0].error);
    const std::wstring& text = messages[0].text;
    EXPECT_EQ(text.rfind(L"A better visualization of the music result can be obtained with  an MusicXML to PNG "
                         L"converter (visit \"",
                         0),
              0u)
        << narrowToUtf8(text);
    EXPECT_NE(text.find(L"\" to download such a converter) and set Quillane Preferences to use it.\n\nThis message "
                        L"can be disabled by deactivating the \"Render music result as image\" checkbox in your "
                        L"Preferences."),
              std::wstring::npos);
    EXPECT_EQ(music->getImageFile(), L"");
}

TEST_F(MusicRender, AFailingRendererIsLoggedAndReported)
{
    renderWith(fakeRenderer("echo 'cannot read' >&2\necho 'the score' >&2\nexit 2\n"));
    wxLogBuffer* log = new wxLogBuffer;
    delete wxLog::SetActiveTarget(log);
    const auto music = result(kScore);
    const wxString logged = log->GetBuffer();
    delete wxLog::SetActiveTarget(nullptr);
    EXPECT_NE(logged.find("cannot read the score"), wxString::npos) << logged;
    ASSERT_EQ(messages.size(), 1u);
    // No log file is open here, so the message names none.
    EXPECT_EQ(messages[0].text, L"MusicXML conversion to png failed: the music result is not rendered.");
    EXPECT_EQ(messages[0].caption, L"MusicXML rendering failed");
    EXPECT_EQ(music->getImageFile(), L"");
    // Nothing of the run is left but the MusicXML file.
    const fs::path folder = workingFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "music.xml"));
    EXPECT_FALSE(fs::exists(folder / "music.png"));
}

TEST_F(MusicRender, TheRendererGetsItsFilesAsSeparateArgumentsInAPrivateFolder)
{
    // A temporary directory with a blank in its name stays one argument.
    const fs::path spaced = temp.path() / "music temp";
    fs::create_directories(spaced);
    store.Write("MusicTemporaryDirectory", wxString::FromUTF8(spaced.string()));
    const fs::path argumentsFile = temp.path() / "arguments.txt";
    // Writes its arguments, then an empty page image where MuseScore would.
    // A score of two pages: the first is the image, the second is removed.
    const std::string copyPage = "cp '" + (temp.path() / "page.png").string() + "' ";
    renderWith(fakeRenderer("for a in \"$@\"; do echo \"$a\"; done > '" + argumentsFile.string() + "'\n" +
                            copyPage + "\"${3%.png}-1.png\"\n" + copyPage + "\"${3%.png}-2.png\"\n"));
    wxImage page(40, 30);
    page.InitAlpha();
    std::fill(page.GetAlpha(), page.GetAlpha() + 40 * 30, 0);
    for (int y = 5; y < 12; ++y)
        for (int x = 10; x < 25; ++x)
            page.SetAlpha(x, y, 255);
    wxImage::AddHandler(new wxPNGHandler);
    // Gone with the test: nothing in this program ends the toolkit's images.
    const struct HandlersGone {
        ~HandlersGone() { wxImage::CleanUpHandlers(); }
    } handlersGone;
    ASSERT_TRUE(page.SaveFile(wxString::FromUTF8((temp.path() / "page.png").string()), wxBITMAP_TYPE_PNG));

    auto music = result(kScore);
    EXPECT_TRUE(messages.empty());
    const std::uint32_t number = RecognitionResult2D::createdCount();
    const fs::path folder(narrowToUtf8(music->getImageFile()));
    EXPECT_EQ(folder.filename(), "music_" + std::to_string(number) + ".png");
    EXPECT_EQ(folder.parent_path().parent_path(), spaced);
    struct stat info {};
    ASSERT_EQ(::stat(folder.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::ifstream arguments(argumentsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(arguments, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (folder.parent_path() / "music.xml").string());
    EXPECT_EQ(lines[1], "-o");
    EXPECT_EQ(lines[2], (folder.parent_path() / "music.png").string());

    // The page cut to its opaque content; the renderer's page is gone.
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(folder.string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), wxSize(15, 7));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "music-1.png"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "music-2.png"));

    // A renderer that fails after writing its pages leaves none behind.
    renderWith(fakeRenderer(copyPage + "\"${3%.png}-1.png\"\n" + copyPage + "\"${3%.png}-2.png\"\nexit 1\n"));
    const auto failed = result(kScore);
    EXPECT_EQ(failed->getImageFile(), L"");
    EXPECT_FALSE(fs::exists(folder.parent_path() / "music-1.png"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "music-2.png"));
    messages.clear();

    // A renderer that writes no page gives no image and no message.
    renderWith(fakeRenderer("exit 0\n"));
    const auto nothing = result(kScore);
    EXPECT_EQ(nothing->getImageFile(), L"");
    EXPECT_TRUE(messages.empty());

    // The result owns its image.
    const fs::path file = folder;
    EXPECT_TRUE(fs::exists(file));
    music.reset();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(MusicRender, ARendererThatCannotStartIsNamedInTheLog)
{
    const std::string missing = (temp.path() / "no such renderer").string();
    renderWith(missing);
    wxLogBuffer* log = new wxLogBuffer;
    delete wxLog::SetActiveTarget(log);
    const auto music = result(kScore);
    const wxString logged = log->GetBuffer();
    delete wxLog::SetActiveTarget(nullptr);
    EXPECT_NE(logged.find(wxString::FromUTF8("Cannot start " + missing + ": No such file or directory")),
              wxString::npos)
        << logged;
    EXPECT_EQ(messages.size(), 1u);
}

// As the preference row stores a browsed program; the renderer runs in the
// private folder, against which the path means nothing.
TEST_F(MusicRender, ARelativeRendererIsTakenAgainstTheApplicationDirectory)
{
    const qztest::ScopedEnv appdir("APPDIR", (temp.path() / "app").string());
    fs::create_directories(temp.path() / "app");
    fakeRenderer("exit 0\n");
    renderWith("../renderer.sh");
    const auto music = result(kScore);
    EXPECT_TRUE(messages.empty()) << narrowToUtf8(messages[0].text);
}

TEST_F(MusicRender, ARelativeTemporaryDirectoryIsTakenAgainstTheApplicationDirectory)
{
    const char* appdir = std::getenv("APPDIR");
    const std::string kept = appdir ? appdir : "";
    ::setenv("APPDIR", temp.path().c_str(), 1);
    store.Write("MusicTemporaryDirectory", "images");
    EXPECT_EQ(narrowToUtf8(getMusicTemporaryDirectory()), (temp.path() / "images").string());
    store.Write("MusicTemporaryDirectory", "/var/tmp");
    EXPECT_EQ(getMusicTemporaryDirectory(), L"/var/tmp");
    store.DeleteEntry("MusicTemporaryDirectory");
    EXPECT_EQ(getMusicTemporaryDirectory(), defaultTemporaryDirectory());
    if (appdir)
        ::setenv("APPDIR", kept.c_str(), 1);
    else
        ::unsetenv("APPDIR");
}

TEST_F(MusicRender, MuseScoreRendersARealScoreCutToItsContent)
{
    if (!fs::exists("/usr/bin/mscore3"))
        GTEST_FAIL() << "mscore3 (Debian package musescore3) is not installed";
    renderWith("/usr/bin/mscore3");
    const auto music = result(kScore);
    ASSERT_TRUE(messages.empty()) << narrowToUtf8(messages[0].text);
    ASSERT_NE(music->getImageFile(), L"");
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(narrowToUtf8(music->getImageFile())), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(image.HasAlpha());
    // Far smaller than a page, and every edge touches the score.
    EXPECT_LT(image.GetWidth(), 2000);
    EXPECT_LT(image.GetHeight(), 1000);
    const auto opaqueIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.GetAlpha(x, y) == 255)
                    return true;
        return false;
    };
    const int w = image.GetWidth() - 1;
    const int h = image.GetHeight() - 1;
    EXPECT_TRUE(opaqueIn(0, 0, w, 0));
    EXPECT_TRUE(opaqueIn(0, h, w, h));
    EXPECT_TRUE(opaqueIn(0, 0, 0, h));
    EXPECT_TRUE(opaqueIn(w, 0, w, h));
}
