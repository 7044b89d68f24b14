// A music sample as the user meets it: typed elements on a staff recognized
// through the substitute, the score rendered by MuseScore, and the result
// drawn on a page by the kind's tree, staff lines, ink and score image. The
// drawing is kept in the build folder to be looked at.
#include "kinds/music/music_extension.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_tree.h"

#include "app/gui/page_painter.h"
#include "document/script.h"
#include "recognition/engine_support.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include <wx/dcmemory.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillane;

TEST(MusicSample, RecognizedRenderedAndDrawnOnThePage)
{
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/mscore3")) << "mscore3 (Debian package musescore3) is missing";
    const qztest::TempFolder temp;
    temp.write("plain.res", R"({"qzres": 1, "type": "music"})");
    qztest::TreeWindow<MusicRecognitionTree> window;
    window.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    window.store().Write("RenderMusic", 1L);
    window.store().Write("MuseScoreExecutable", "/usr/bin/mscore3");
    window.store().Write("MusicTemporaryDirectory", wxString::FromUTF8(temp.path().string()));
    std::vector<MusicRenderMessage> messages;
    setMusicMessageHandler([&](const MusicRenderMessage& m) { messages.push_back(m); });

    RecognitionContext context;
    std::unique_ptr<Recognizer> recognizer = musicExtension().createRecognizer(context);
    const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
    const std::wstring script = L"AddActiveBox 0 0 200 60\nAddResource plain.res\nAddStaff 5 20 4\n"
                                L"AddClef G 0 0 4 14 10 30\n"
                                L"AddTimeSignature common 18 20 6 16\n"
                                L"AddHead black 40 30 5 4\nAddStem up 44 14 1 18\n"
                                L"AddHead black 70 26 5 4\nAddStem up 74 10 1 18\n"
                                L"AddHead white 100 32 5 4\n"
                                L"AddRest quarter 130 22 4 12\n"
                                L"AddStroke 40 30 45 34\nAddStroke 70 26 75 30\nAddStroke 100 32 105 36\n";
    context.runScript(recognizer.get(), prologue, Script::parse(script), [](RecognitionResult*) {});
    recognizer.reset();
    ASSERT_EQ(context.resultCount(), 1u);
    const auto& result = dynamic_cast<const MusicRecognitionResult&>(*context.result(0));
    ASSERT_TRUE(messages.empty()) << std::string(messages[0].text.begin(), messages[0].text.end());
    ASSERT_NE(result.getImageFile(), L"");

    MusicRecognitionTree& tree = *window.tree;
    tree.clear();
    addResultItem(tree, result);
    EXPECT_EQ(tree.imageFiles(), std::vector<std::wstring>{result.getImageFile()});
    // The result's own item selected, as after a click on it.
    tree.SelectItem(qztest::itemAt(tree, {0}));

    wxBitmap bitmap(900, 500, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ViewTransform view;
        view.zoom = 3.0;
        view.offsetX = 100;
        view.offsetY = 250;
        PagePainter painter(dc, view, false);
        tree.drawResult(result, painter, false, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((qztest::buildFolder() / "tests/music_sample.png").string()), wxBITMAP_TYPE_PNG);
    // The score image at the top left: dark pixels there.
    int scorePixels = 0;
    for (int y = 10; y < 200; ++y)
        for (int x = 10; x < 890; ++x)
            scorePixels += image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
    EXPECT_GT(scorePixels, 500);
    // The staff lines in grey along the ink, y = 20 + 4k at zoom 3.
    int grey = 0;
    for (int x = 100 + 3 * 40 + 2; x < 100 + 3 * 105 - 2; ++x)
        grey += image.GetRed(x, 250 + 3 * 28) == 0x99;
    EXPECT_GT(grey, 150);
    setMusicMessageHandler({});
}
