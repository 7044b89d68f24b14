// A keyboard sample: a page whose script lays out the built-in "en_US"
// layout in an active box, with taps on its keys as the page's strokes,
// checked with the kind's parser and recognized the way the program's
// recognition run does it, through the page's recognition context.
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "recognition/recognition_context.h"
#include "kinds/keyboard/keyboard_field.h"
#include "kinds/keyboard/keyboard_layouts.h"
#include "kinds/keyboard/keyboard_recognizer.h"
#include "kinds/text/text_result.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/document.h"
#include "recognition/engine_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(KeyboardPage, TapsOnTheBuiltInLayoutAreRecognizedThroughThePagesContext)
{
    const qztest::TempFolder temp;
    ConfigStore store{wxString()};
    store.Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    setSettingsStore(&store);

    Page page;
    page.script = Script::parse(L"StartField typing\nAddActiveBox 0 500 800 400\n" + keyboardLayoutText(0));
    // Short strokes inside the keys h, i, the space bar, o, k.
    for (const auto& [x, y] : {std::pair{444.0f, 733.0f}, {534, 663}, {400, 873}, {594, 663}, {564, 733}})
        page.strokes.push_back(Stroke{{x, y}, {x + 3, y + 2}, {x + 5, y + 1}});
    // And one outside the box, which is no tap.
    page.strokes.push_back(Stroke{{900, 100}, {905, 105}});

    // The script checks as the editor checks it; without a resource only the
    // "Default" field before it passes.
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : page.script)
        lines.push_back(line.toText());
    RecognitionFieldList fields;
    KeyboardRecognitionConfigurationParser parser;
    parser.parse(lines, fields);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(parser.messages(), (std::vector<ParseMessage>{
                                     {40, L"No resources attached to field typing", ParseMessage::error}}));
    EXPECT_EQ(dynamic_cast<const KeyboardRecognitionField&>(*fields[1]).keys().size(), 39u);

    page.assignSegmentation(page.script);
    std::vector<std::wstring> items;
    {
        const std::unique_ptr<KeyboardRecognizer> recognizer = makeKeyboardRecognizer(recognitionOf(page));
        runRecognition(page, recognizer.get(), {}, [&items](RecognitionResult* result) {
            items.push_back(L"[" + result->name() + L"]    " + result->label());
        });
    }
    EXPECT_EQ(items, std::vector<std::wstring>{L"[typing]    hi ok"});
    ASSERT_EQ(recognitionOf(page).resultCount(), 1u);
    const auto& typing = dynamic_cast<const TextRecognitionResult&>(*recognitionOf(page).result(0));
    ASSERT_EQ(typing.ink().size(), 1u);
    EXPECT_EQ(typing.ink()[0].size(), 5u);
    EXPECT_EQ(recognitionOf(page).resultAt({446, 734}), recognitionOf(page).result(0));

    // Nothing of the engine is left once a new run drops the results.
    page.scriptInk.script.clear();
    const std::unique_ptr<KeyboardRecognizer> next = makeKeyboardRecognizer(recognitionOf(page));
    runRecognition(page, next.get(), {}, nullptr);
    EXPECT_EQ(recognitionOf(page).resultCount(), 0u);
    EXPECT_EQ(qztest::liveObjects(recognitionOf(page).engine().get()), 0);
    setSettingsStore(nullptr);
}
