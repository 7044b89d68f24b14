// The program as a user runs it on a music page: the kind "Music" chosen, a
// page of typed music elements recognized at start ("--recognize") through
// the substitute engine, and the score image rendered by MuseScore into the
// music temporary directory while the window shows the result.
#include "app/core/app_test_support.h"
#include "document/utf8_text.h"
#include "program_run.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The rendered image of the run's first result, once it is there.
fs::path scoreImageIn(const fs::path& directory)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
        if (entry.path().filename().string().starts_with("quillane-music-") && fs::exists(entry.path() / "music_1.png"))
            return entry.path() / "music_1.png";
    return {};
}

} // namespace

TEST(MusicSampleRun, RecognizedAtStartAndItsScoreImageAppears)
{
    ASSERT_TRUE(fs::exists("/usr/bin/mscore3")) << "mscore3 (Debian package musescore3) is missing";
    const qztest::TempFolder folder;
    const fs::path images = folder.path() / "images";
    fs::create_directories(folder.path() / "config");
    fs::create_directories(images);
    std::ofstream(folder.path() / "config" / "quillane_x64.cfg")
        << "QuillaneExtension=Music\nRenderMusic=1\nMuseScoreExecutable=/usr/bin/mscore3\n"
        << "MusicTemporaryDirectory=" << images.string() << "\n";
    const std::wstring ink = folder.write("page.qnf", "StartPage\nAddStroke\n40 30\n45 34\nAddStroke\n70 26\n75 30\n");
    const std::string script = "AddActiveBox 0 0 200 60\nAddResource music.res\nAddStaff 5 20 4\n"
                               "AddClef G 0 0 4 14 10 30\nAddTimeSignature common 18 20 6 16\n"
                               "AddHead black 40 30 5 4\nAddStem up 44 14 1 18\n"
                               "AddHead black 70 26 5 4\nAddStem up 74 10 1 18\n"
                               "AddRest quarter 130 22 4 12\n";
    qztest::ProgramRun run({quillane::narrowToUtf8(ink), "--script", script, "--recognize"},
                           {{"HOME", folder.path().string()},
                            {"XDG_DATA_HOME", (folder.path() / "data").string()},
                            {"XDG_CONFIG_HOME", (folder.path() / "config").string()}});
    fs::path image;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (image.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        image = scoreImageIn(images);
    }
    ASSERT_FALSE(image.empty()) << qztest::readBytes(folder.path() / "data" / "Quillane" / "quillane.log");
    EXPECT_GT(fs::file_size(image), 1000u);
}
