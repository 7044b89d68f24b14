// The sample document of each recognition kind, opened from the repository's
// samples/ as a new user opens it: a fresh configuration, the engine and the
// resources the build installs found through the default settings against
// the program's folder. Opening it makes its kind active; recognizing it
// fills the kind's tree.
#include "dialogs/common/command_ids.h"
#include "recognition/recognition_context.h"
#include "app/gui/dialog_expectations.h"
#include "settings/settings.h"
#include "engine/engine_fixture.h"
#include "kinds/kind_registration.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "recognition/tree/recognition_tree.h"
#include "scoped_env.h"
#include "tests/app/gui/kind_window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

std::filesystem::path programFolder()
{
    return qztest::buildFolder() / "app/bin/lin-x64";
}

class KindSampleTest : public qztest::MainFrameTest {
protected:
    KindSampleTest() { registerRecognitionKinds(); }

    // The program's folder decides where the defaults lead.
    const qztest::ScopedEnv appdir_{"APPDIR", programFolder().string()};
};

struct Sample {
    const char* file;
    const wchar_t* kind;
    // Texts that items of the tree hold: what the kind read in the ink.
    std::vector<std::wstring> read;
    // The caption of the hint a fresh configuration shows about the result's
    // picture (no converter set yet), or null.
    const wchar_t* hint;
};

} // namespace

TEST_F(KindSampleTest, EachSampleMakesItsKindActiveAndIsRecognized)
{
    // The defaults resolve to what the build made.
    const std::filesystem::path resources = std::filesystem::canonical(qztest::buildFolder() / "resources");
    ASSERT_EQ(getResourceDirectories(), std::vector<std::wstring>{resources.wstring() + L"/"});
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(programFolder()) / getEngineLibraryPath()));

    const Sample samples[] = {
        {"keyboard.qnf", L"Keyboard", {L"[typing]    \"see\x2423you\x2423soon\""}, nullptr},
        {"text.qnf", L"Text", {L"[line1]    \"", L"[line3]    \""}, nullptr},
        {"shape.qnf", L"Shape", {L"* line", L"* circle", L"* arrow"}, nullptr},
        {"inksearch.qnf", L"InkSearch", {L"Label: \"write\""}, nullptr},
        {"math.qnf", L"Math", {L"[Field 1]    \"10x-1\""}, nullptr},
        {"analyzer.qnf", L"Analyzer", {L"TEXT LINES (4)", L"SHAPES", L"Label:   \""}, nullptr},
        {"music.qnf", L"Music", {L"pitch: step=E octave=4", L"type=half"}, L"MusicXML conversion to png is disabled"},
    };
    QuillaneFrame& frame = open();
    // A window of a usual size: the stored size of a fresh configuration is
    // a small one.
    frame.SetSize(1100, 800);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        const std::filesystem::path file = std::filesystem::path(QZ_SAMPLES_DIR) / sample.file;
        ASSERT_TRUE(frame.openFile(file.wstring()));
        ASSERT_NE(ExtensionRegistry::instance().activeExtension(), nullptr);
        EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(sample.kind));

        // A failed run shows "Recognition Exception", which fails the test.
        if (sample.hint) {
            wxTEST_DIALOG(command(ids::Recognize), qztest::ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                              EXPECT_EQ(box.GetCaption().ToStdWstring(), sample.hint);
                              return wxID_OK;
                          }));
        } else {
            command(ids::Recognize);
        }
        qztest::processEvents();
        const std::size_t results = recognitionOf(frame.currentPage()).resultCount();
        EXPECT_GE(results, 1u);
        RecognitionTree* tree = frame.resultTree();
        ASSERT_NE(tree, nullptr);
        const std::vector<std::wstring> texts = qztest::itemTexts(*tree, tree->GetRootItem());
        EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), results);
        for (const std::wstring& read : sample.read) {
            const bool found = std::any_of(texts.begin(), texts.end(), [&](const std::wstring& text) {
                return text.find(read) != std::wstring::npos;
            });
            EXPECT_TRUE(found) << wxString(read);
        }

        // The page shows the result: its ink at least, in the corner the
        // window shows first.
        const wxImage page = qztest::drawnRecognitionPage(frame);
        int drawn = 0;
        for (int x = 0; x < page.GetWidth(); ++x)
            for (int y = 0; y < page.GetHeight(); ++y)
                drawn += qztest::isWhite(qztest::pixel(page, x, y)) ? 0 : 1;
        EXPECT_GT(drawn, 100) << page.GetWidth() << "x" << page.GetHeight();
    }
}
