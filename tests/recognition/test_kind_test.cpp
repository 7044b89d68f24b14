// The framework end to end with the test kind: registered and chosen at
// start, its parser reading a script into fields, and its recognizer running
// the prologue and a page's script against the real engine.
#include "recognition/test_kind/test_kind.h"

#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include "app/core/app_test_support.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Gives each test its own folder with two loadable resources and one broken one, settings that
// point to the real engine and to that folder, and the test kind made active. The tests then
// either parse a script through the active kind or call run(), which leaves the lines the
// recognizer received in `lines`.
class TestKindRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.path() / "res");
        qztest::writeBytes(temp.path() / "res/text.res", R"({"qzres": 1, "type": "text"})");
        qztest::writeBytes(temp.path() / "res/shape.res", R"({"qzres": 1, "type": "shape"})");
        qztest::writeBytes(temp.path() / "res/bad.res", "not a resource");
        store.Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
        store.Write("ResourceDirectories", wxString(resources));
        // The kind is registered as "Test"; this lower-case spelling must still lead to it, which
        // the assertion at the end of SetUp checks.
        store.Write("QuillaneExtension", "test");
        // The store is filled and installed before the startup activation, which takes its choice
        // of kind from the settings.
        setSettingsStore(&store);
        qztest::registerTestExtension();
        ExtensionRegistry::instance().activateStartupExtension();
        kind = ExtensionRegistry::instance().activeExtension();
        // A fatal failure here keeps the test body from running, so run() can rely on `kind` being
        // the test kind.
        ASSERT_EQ(kind, &qztest::testExtension());
    }
    // The store is a member of the fixture and dies with it, so the global pointer is cleared
    // first; TearDown runs before the members are destroyed.
    void TearDown() override { setSettingsStore(nullptr); }

    // Runs the kind's prologue and the page script; the names the callback
    // saw, or the text of the exception.
    std::vector<std::wstring> run(RecognitionContext& context, const std::wstring& script, std::string* error = nullptr)
    {
        // Declared outside the try block so that the names seen before a failure are still
        // returned along with the error text.
        std::vector<std::wstring> seen;
        const std::unique_ptr<Recognizer> recognizer = kind->createRecognizer(context);
        try {
            context.runScript(recognizer.get(), kind->defaultScriptPrologue(), Script::parse(script),
                              [&seen](RecognitionResult* result) { seen.push_back(result->name()); });
        } catch (const QuillaneException& e) {
            // A caller that passed no `error` expects success, so the exception goes on and fails
            // the test.
            if (error == nullptr)
                throw;
            *error = e.what();
        }
        // Copied after a finished run and after a caught failure alike, because the recognizer is
        // destroyed on return. The cast is unchecked and holds only for recognizers of the test
        // kind.
        lines = static_cast<qztest::TestRecognizer&>(*recognizer).lines;
        return seen;
    }

    const qztest::TempFolder temp;
    // Initialized from `temp`, so it must stay declared after it: members are initialized in the
    // order of declaration.
    const std::wstring resources = widenUtf8((temp.path() / "res").string());
    ConfigStore store{wxString()};
    const QuillaneExtension* kind = nullptr;
    std::vector<std::wstring> lines;
};

} // namespace

TEST_F(TestKindRun, TheActiveKindsGrammarGivesTheFieldsOfAScript)
{
    const std::unique_ptr<RecognitionFieldList> fields = parseScriptWithActiveExtension(
        Script::parse(L"StartField a\nAddActiveBox 0 0 10 10\nAddResource text.res\naddstroke 1 1\n"));
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->size(), 2u);
    // TestField has RecognitionField as a virtual base, from which static_cast cannot go down.
    // With a reference, dynamic_cast throws if the entry is of another type. One StartField gives
    // two entries, and the named field is the one at index 1.
    const auto& a = dynamic_cast<const qztest::TestField&>(*fields->at(1));
    EXPECT_EQ(a.name(), L"a");
    EXPECT_EQ(a.activeBoxes(), std::vector<ActiveBox>{ActiveBox(0, 0, 10, 10)});
    EXPECT_EQ(a.resources(), std::vector<std::wstring>{L"text.res"});
    EXPECT_TRUE(a.strokes().empty());  // the grammar's words keep their case
}

TEST_F(TestKindRun, ARunDeliversOneResultPerFieldFromTheEngine)
{
    RecognitionContext context;
    const std::vector<std::wstring> seen = run(context, L"StartField first\nAddResource text.res\n"
                                                        L"AddStroke 1 1 5 5\nAddStroke 2 2\n"
                                                        L"StartField second\nAddResource shape.res\n"
                                                        L"AddResource text.res\n");
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"first", L"second"}));
    ASSERT_EQ(context.resultCount(), 2u);
    EXPECT_EQ(context.result(0)->label(), std::to_wstring(QZ_T_TEXT_RESOURCE));
    // The score equals the number of AddStroke lines in the first field, here two.
    EXPECT_EQ(context.result(0)->score(), 2.0);
    // (3, 3) is not a point of the script: it lies between the ends (1, 1) and (5, 5) of the first
    // stroke.
    EXPECT_TRUE(context.result(0)->containsPoint({3, 3}));
    // The types stand in the order of the AddResource lines, shape before text, with a comma and
    // no blank between them.
    EXPECT_EQ(context.result(1)->label(),
              std::to_wstring(QZ_T_SHAPE_RESOURCE) + L"," + std::to_wstring(QZ_T_TEXT_RESOURCE));
    EXPECT_EQ(context.resultAt({3, 3}), context.result(0));

    // The prologue first: the configured engine and resource folder.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"LoadDravelinEngine " + qztest::widePath(qztest::engineLibraryPath()));
    // The folder was stored without a slash at its end; the prologue line carries one.
    EXPECT_EQ(lines[1], L"AddResDir " + resources + L"/");
    // The page script has no EndField of its own, so the run itself closes the last open field.
    EXPECT_EQ(lines.back(), L"EndField");
    EXPECT_EQ(context.engineLibraryPath(), qztest::widePath(qztest::engineLibraryPath()));
}

// A run reads a resource file once for all its fields; the next run looks
// for it and reads it anew, so that a file removed or changed since is seen.
TEST_F(TestKindRun, EachRunReadsItsResourceFilesAnew)
{
    // One context serves all three runs, so a resource kept from an earlier run would show up here
    // as a missing error.
    RecognitionContext context;
    EXPECT_EQ(run(context, L"StartField a\nAddResource text.res\nStartField b\nAddResource text.res\n").size(), 2u);
    std::filesystem::remove(temp.path() / "res/text.res");
    std::string error;
    // run() writes `error` only on failure and never clears it. The two expected texts differ, so
    // a message left from this run cannot pass for the next one.
    run(context, L"StartField a\nAddResource text.res\n", &error);
    EXPECT_EQ(error, "AddResource text.res: Cannot open file text.res!");
    qztest::writeBytes(temp.path() / "res/text.res", "not a resource");
    run(context, L"StartField a\nAddResource text.res\n", &error);
    EXPECT_EQ(error, "AddResource text.res: UNSUPPORTED_SERIALIZATION!");
}

TEST_F(TestKindRun, FailuresNameTheirLine)
{
    struct Case {
        const wchar_t* script;
        const char* error;
    };
    // missing.res is never created, while bad.res exists with unusable content. The last case asks
    // for another engine after the prologue has already loaded the configured one.
    const Case cases[] = {
        {L"AddResource missing.res", "AddResource missing.res: Cannot open file missing.res!"},
        {L"AddResource bad.res", "AddResource bad.res: UNSUPPORTED_SERIALIZATION!"},
        {L"LoadDravelinEngine /tmp/other.so", "LoadDravelinEngine /tmp/other.so: engine library not allowed!"},
    };
    // A fresh context for each case, so that the result count below belongs to this case alone.
    for (const Case& c : cases) {
        RecognitionContext context;
        std::string error;
        // "StartField failing" ends the field "kept", whose result is delivered before the last
        // line throws; hence one name is seen although the run fails.
        EXPECT_TRUE(run(context, L"StartField kept\nAddStroke 1 1\nStartField failing\n" + std::wstring(c.script),
                        &error)
                        .size()
                    == 1u);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(context.resultCount(), 1u) << "the result delivered before the failure stays";
    }
}
