// A page with a text field, recognized the way the program's recognition
// run does it: the page's script checked with the kind's parser, then the
// kind's prologue, the page's segmentation and "EndField" sent through the
// page's recognition context to the kind's recognizer, whose results the
// context keeps and hands to the window's callback.
#include "kinds/text/text_configuration_parser.h"
#include "recognition/recognition_context.h"
#include "kinds/text/text_recognizer.h"
#include "kinds/text/text_result.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/document.h"
#include "document/utf8_text.h"
#include "recognition/engine_support.h"
#include "recognition/quillane_extension.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The parts of the text kind the run uses; the kind's tree, editor and
// viewer belong to the window.
class RunOnlyTextKind : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg&) const override {}
    CodeEditor* createCodeEditor(wxWindow*, const Script&, const Script&, const Script&,
                                 const std::wstring&) const override
    {
        return nullptr;
    }
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override
    {
        return std::make_unique<TextRecognitionConfigurationParser>();
    }
    RecognitionTree* createRecognitionTree(wxWindow*, int) const override { return nullptr; }
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override
    {
        return std::make_unique<TextRecognizer>(context);
    }
    void showResult(wxWindow*, RecognitionResult&) const override {}
};

// A stroke of a word at x: a short zig through three points.
Stroke letter(float x)
{
    return Stroke{{x, 10}, {x + 4, 18}, {x + 8, 10}};
}

} // namespace

TEST(TextPage, AFieldOfThePageIsRecognizedThroughItsContext)
{
    const qztest::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "res");
    temp.write("res/words.res", R"({"qzres": 1, "type": "text", "name": "en", "words": ["hi", "there"]})");
    ConfigStore store{wxString()};
    store.Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    store.Write("ResourceDirectories", wxString((temp.path() / "res").string()));
    setSettingsStore(&store);
    const RunOnlyTextKind kind;

    Page page;
    page.script = Script::parse(L"StartField greeting\nAddResource words.res\nAddActiveBox 0 0 200 50\n"
                                L"StartField empty\nAddResource words.res\nAddActiveBox 0 100 200 50\n");
    // Two strokes of one word, then five of another, in the first box; one
    // stroke outside every box.
    for (float x : {0.0f, 10.0f, 60.0f, 70.0f, 80.0f, 90.0f, 100.0f, 300.0f})
        page.strokes.push_back(letter(x));

    // The script checks as the editor and the page view check it.
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : page.script)
        lines.push_back(line.toText());
    RecognitionFieldList fields;
    const std::unique_ptr<RecognitionConfigurationParser> parser = kind.createConfigurationParser();
    EXPECT_TRUE(parser->parse(lines, fields));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(dynamic_cast<const TextRecognitionField&>(*fields[1]).activeBoxes().size(), 1u);

    page.assignSegmentation(page.script);
    std::vector<std::wstring> items;
    {
        const std::unique_ptr<Recognizer> recognizer = kind.createRecognizer(recognitionOf(page));
        runRecognition(page, recognizer.get(), kind.defaultScriptPrologue(), [&items](RecognitionResult* result) {
            items.push_back(L"[" + result->name() + L"]    " + result->label());
        });
    }
    EXPECT_EQ(items, (std::vector<std::wstring>{L"[greeting]    hi there", L"[empty]    "}));
    ASSERT_EQ(recognitionOf(page).resultCount(), 2u);
    const auto& greeting = dynamic_cast<const TextRecognitionResult&>(*recognitionOf(page).result(0));
    EXPECT_FALSE(greeting.isEmpty());
    ASSERT_EQ(greeting.ink().size(), 1u);
    EXPECT_EQ(greeting.ink()[0].size(), 7u);
    EXPECT_TRUE(recognitionOf(page).result(1)->isEmpty());
    EXPECT_EQ(recognitionOf(page).resultAt({64, 14}), recognitionOf(page).result(0));
    EXPECT_EQ(recognitionOf(page).resultAt({304, 14}), nullptr);

    // Nothing of the engine is left once a new run drops the results.
    page.scriptInk.script.clear();
    const std::unique_ptr<Recognizer> next = kind.createRecognizer(recognitionOf(page));
    runRecognition(page, next.get(), {}, nullptr);
    EXPECT_EQ(recognitionOf(page).resultCount(), 0u);
    EXPECT_EQ(qztest::liveObjects(recognitionOf(page).engine().get()), 0);
    setSettingsStore(nullptr);
}
