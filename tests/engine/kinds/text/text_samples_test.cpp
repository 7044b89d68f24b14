// The sample resources the build installs beside the program: each loads
// from its file and teaches the words a field is read with.
#include "engine/kinds/text/text_engine_test.h"

#include <filesystem>

namespace {

// A test gets its resource from sample() and passes it to read(), which attaches it to a text
// object, lets go of it and returns the first label. The input stays the caller's to release.
class TextSamplesTest : public qztest::TextEngineTest {
protected:
    qzObject sample(const char* name) const
    {
        // The path is built from the folder that holds the engine library, so the working
        // directory of the test run does not matter. The resources folder lies three levels up
        // from there.
        const std::string path =
            (std::filesystem::path(qztest::engineLibraryPath()).parent_path() / "../../../resources" / name).string();
        const qzText text = qztest::engineText(path);
        qzObject loaded = api.LoadObjectFromFile(engine, 0, &text, nullptr);
        EXPECT_NE(loaded, nullptr) << path << ": " << std::hex << error();
        return loaded;
    }

    std::string read(qzObject resource, qzObject input) const
    {
        qzObject textObject = create(QZ_T_TEXT_OBJECT);
        attach(textObject, resource);
        // The attachment has to keep the resource usable, because the test's own reference is gone
        // before run() reads with it.
        release(resource);
        qzObject result = run(textObject, input);
        release(textObject);
        // A null result becomes the label "failed", so the caller sees a plain text mismatch.
        const std::string label = result ? firstLabel(result) : "failed";
        release(result);
        return label;
    }
};

TEST_F(TextSamplesTest, TheEnglishWordListCorrectsTypedWords)
{
    qzObject resource = sample("text-en.res");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(api.GetType(engine, resource), QZ_T_TEXT_RESOURCE);
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(addString(input, "the wrld"), 1);
    EXPECT_EQ(read(resource, input), "the world");
    release(input);
}

TEST_F(TextSamplesTest, TheKeyboardWordListCorrectsTaps)
{
    qzObject resource = sample("keyboard-en.res");
    ASSERT_NE(resource, nullptr);
    qzObject input = create(QZ_T_KEYBOARD_INPUT);
    const auto& keyboard = table<qzKeyboardInputTable>(QZ_IF_KEYBOARD_INPUT);
    const auto& keys = table<qzKeyboardLayoutTable>(QZ_IF_KEYBOARD_LAYOUT);
    qzObject layout = create(QZ_T_KEYBOARD_LAYOUT);
    const std::string letters = "helo";
    // Four keys 60 wide stand side by side. For i = 2 the key "l" starts at x = 120 and is tapped
    // at (150, 30), its middle. The taps spell "helo", so the second l of the expected "hello" has
    // to come from the word list.
    for (size_t i = 0; i < letters.size(); ++i) {
        qzObject list = characterList({{letters.substr(i, 1), 0.0f}});
        ASSERT_EQ(keys.addKey(engine, layout, list, 60.0f * static_cast<float>(i), 0, 60, 60, 0), 1);
        release(list);
        ASSERT_EQ(keyboard.penDown(engine, input, 60.0f * static_cast<float>(i) + 30, 30, static_cast<int32_t>(i), 0), 1);
        ASSERT_EQ(keyboard.penUp(engine, input, 60.0f * static_cast<float>(i) + 30, 30, static_cast<int32_t>(i)), 1);
    }
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    attach(textObject, layout);
    attach(textObject, resource);
    release(resource);
    release(layout);
    qzObject result = run(textObject, input);
    EXPECT_EQ(firstLabel(result), "hello");
    release(result);
    release(textObject);
    release(input);
}

} // namespace
