// The engines of recognition contexts, run through the substitute: they live
// while anything still uses them, die with the last user, and a script's
// request for another library is refused.
#include "engine_support.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/recognizer.h"
#include "temp_folder.h"

#include "document/document.h"
#include "document/script.h"
#include "document/utf8_text.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Returns a raw object, or null when the creation fails. The caller has to put it in a holder at
// once and check it, as nothing here does.
qzObject newInk(qzEngine engine)
{
    return engineApi().qzCreateObject(engine, QZ_T_TRAK_INK);
}

// Owns an engine object on behalf of a delivered result, so dropping the result releases the
// object and, with it, a share of the engine. That link is what the tests below observe.
class HoldingResult : public RecognitionResult {
public:
    // Inside the initializers the name object means the parameter, so the move takes from the
    // argument into the member of the same name.
    explicit HoldingResult(EngineObjectRef object) : RecognitionResult({}, L"held", {}), object(std::move(object)) {}
    bool containsPoint(const Point&) const override { return false; }
    bool isEmpty() const override { return object.object() == nullptr; }
    EngineObjectRef object;
};

// Speaks the engine-side lines as the kinds do: "LoadDravelinEngine" and
// "createengine"; "Hold" keeps an object, "EndField" delivers a result
// holding one.
class EngineRecognizer : public Recognizer {
public:
    explicit EngineRecognizer(RecognitionContext& context) : Recognizer(context), context(context) {}
    bool processLine(const ScriptLine& line) override
    {
        // The names are given here in lower case while the scripts write "LoadDravelinEngine" and
        // "EndField", so the comparison ignores case.
        if (line.isCommand(L"loaddravelinengine")) {
            context.setEngineLibraryPath(line);
        } else if (line.isCommand(L"createengine")) {
            // Dropped before the new engine is made. Otherwise this recognizer would keep the old
            // engine alive through an object it no longer needs.
            held = EngineObjectRef();
            context.recreateEngine();
        } else if (line.isCommand(L"hold")) {
            held = EngineObjectRef(context.engine(), newInk(context.engine().get()));
            // Checked after it is wrapped: a null leaves an empty holder, and the throw then has
            // nothing to clean up.
            context.check(held.object() != nullptr);
        } else if (line.isCommand(L"endfield")) {
            EngineObjectRef object(context.engine(), newInk(context.engine().get()));
            context.check(object.object() != nullptr);
            // The object is moved, so the result is its only holder and nothing of it stays with
            // the recognizer after the line.
            context.deliverResult(std::make_unique<HoldingResult>(std::move(object)));
        }
        return true;
    }
    RecognitionContext& context;
    EngineObjectRef held;
};

// Delivers nothing: a run of it only drops the previous results.
class SilentRecognizer : public Recognizer {
public:
    using Recognizer::Recognizer;
    bool processLine(const ScriptLine&) override { return true; }
};

} // namespace

TEST(EngineLifetime, HoldersAndResultsKeepTheirEngineThroughRecreateEngine)
{
    const qztest::ConfiguredEngine configured;
    // The count covers the whole process, so the tests compare against the value at their start
    // instead of assuming zero.
    const int before = liveEngineCount();
    RecognitionContext context;
    // A raw pointer does not prolong the engine's life, so it can be used later to ask whether
    // that engine was destroyed.
    const qzEngine old = context.engine().get();
    {
        EngineObjectRef held(context.engine(), newInk(old));
        EngineRecognizer recognizer(context);
        // The script is empty, yet the run still sends the recognizer an "endfield", so one result
        // holding an object is delivered.
        context.runScript(&recognizer, {}, Script(), nullptr);

        const qzEngine fresh = context.recreateEngine().get();
        EXPECT_NE(fresh, old);
        // The old engine is kept by held and by the result, the fresh one by the context: two more
        // than at the start. The old one's two objects are those of the same two holders.
        EXPECT_EQ(liveEngineCount(), before + 2);
        ASSERT_FALSE(qztest::destroyed(old));
        EXPECT_EQ(qztest::liveObjects(old), 2);
        EXPECT_EQ(engineApi().qzGetType(old, held.object()), QZ_T_TRAK_INK);
        EXPECT_EQ(engineApi().qzGetType(old, static_cast<HoldingResult*>(context.result(0))->object.object()),
                  QZ_T_TRAK_INK);
    }
    EXPECT_EQ(qztest::liveObjects(old), 1);  // the result's object
    SilentRecognizer silent(context);
    // The new run drops the previous result, which was the last user of the old engine, so that
    // engine dies here. The fresh one remains with the context, hence one above the start.
    context.runScript(&silent, {}, Script(), nullptr);
    EXPECT_TRUE(qztest::destroyed(old));
    EXPECT_EQ(liveEngineCount(), before + 1);
}

TEST(EngineLifetime, ARecognizerThatRecreatesTheEngineMidRunLeavesEarlierResultsUsable)
{
    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    EngineRecognizer recognizer(context);
    // Two results come of this: one from the EndField line on the first engine, and one from the
    // "endfield" that the run sends at its end, on the engine made by createengine.
    context.runScript(&recognizer, {}, Script::parse(L"Hold\nEndField\ncreateengine\nHold\n"), nullptr);
    ASSERT_EQ(context.resultCount(), 2u);
    const auto* first = static_cast<HoldingResult*>(context.result(0));
    const auto* second = static_cast<HoldingResult*>(context.result(1));
    // The context has moved on to the second engine, but the first result still carries the engine
    // its object belongs to. An object must be used with that one, not with the context's current
    // engine.
    EXPECT_NE(first->object.engine(), second->object.engine());
    EXPECT_EQ(engineApi().qzGetType(first->object.engine(), first->object.object()), QZ_T_TRAK_INK);
    EXPECT_EQ(qztest::liveObjects(first->object.engine()), 1);  // the old engine's held object went with the line
}

TEST(EngineLifetime, ClosingADocumentReleasesEveryPagesEngine)
{
    const qztest::ConfiguredEngine configured;
    const int before = liveEngineCount();
    std::vector<qzEngine> engines;
    {
        Document document(3);
        for (std::size_t k = 0; k < document.pageCount(); ++k) {
            // Made anew for each page, because a recognizer is bound to one context by reference.
            // It goes at the end of the pass, while the result it delivered stays with the page.
            EngineRecognizer recognizer(recognitionOf(document.page(k)));
            runRecognition(document.page(k), &recognizer, {}, nullptr);
            engines.push_back(recognitionOf(document.page(k)).engine().get());
            EXPECT_EQ(qztest::liveObjects(engines.back()), 1);
        }
        EXPECT_EQ(liveEngineCount(), before + 3);
        // A result releases its object when a later run drops it.
        SilentRecognizer silent(recognitionOf(document.page(0)));
        runRecognition(document.page(0), &silent, {}, nullptr);
        // The object is gone but the engine is not: the page's context still holds its share, so
        // asking for the live count remains valid.
        EXPECT_EQ(qztest::liveObjects(engines[0]), 0);
    }
    EXPECT_EQ(liveEngineCount(), before);
    // By now the pointers serve only as tokens for the substitute's record. The document's end
    // must have released both the results and the contexts, or an engine would still be alive.
    for (qzEngine engine : engines)
        EXPECT_TRUE(qztest::destroyed(engine));
}

TEST(EngineLifetime, AScriptMayNameOnlyTheConfiguredLibrary)
{
    const qztest::TempFolder temp;
    const std::filesystem::path other = temp.path() / "other/libDravelinEngine.so";
    std::filesystem::create_directories(other.parent_path());
    // A working library, not a dummy, so a refusal below can only come from the rule about paths
    // and not from a failed load.
    std::filesystem::copy_file(qztest::engineLibraryPath(), other);
    const std::wstring configuredPath = qztest::widePath(qztest::engineLibraryPath());
    const std::filesystem::path library(qztest::engineLibraryPath());
    // Leaves the library's folder and enters it again by name, with a "." added: another spelling
    // of the same file, which the comparison must accept.
    const std::wstring dotted =
        qztest::widePath(library.parent_path() / ".." / library.parent_path().filename() / "." / library.filename());
    const qztest::ConfiguredEngine configured(configuredPath);

    for (const std::wstring& allowed : {configuredPath, dotted, std::wstring()}) {
        RecognitionContext context;
        EngineRecognizer recognizer(context);
        const ScriptLine line(L"LoadDravelinEngine", allowed);
        EXPECT_NO_THROW(context.runScript(&recognizer, {line}, Script(), nullptr));
        // The path is kept as the line wrote it, dots included; resolving it serves the comparison
        // only. An empty path is accepted and kept as well.
        EXPECT_EQ(context.engineLibraryPath(), allowed);
    }

    // A copy in another folder, the bare file name, and a path that starts with the allowed one
    // but leads to a sibling file. The last shows that comparing beginnings would not be enough.
    for (const std::wstring& refused : {qztest::widePath(other), std::wstring(L"libDravelinEngine.so"),
                                        configuredPath + L"/../libother.so"}) {
        RecognitionContext context;
        EngineRecognizer recognizer(context);
        const std::string tableBefore = engineApi().path;
        const Script pageScript = Script::parse(L"LoadDravelinEngine " + refused + L"\ncreateengine\n");
        try {
            // The first line names the allowed library and is accepted; the page script then asks
            // for the refused one. The exception ends the run there, so the createengine line
            // after it is not reached.
            context.runScript(&recognizer, {ScriptLine(L"LoadDravelinEngine", configuredPath)}, pageScript, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const QuillaneException& e) {
            EXPECT_EQ(e.what(), narrowToUtf8(L"LoadDravelinEngine " + refused) + ": engine library not allowed!");
        }
        // A refusal must come before any loading and leave the earlier accepted setting in place.
        EXPECT_EQ(engineApi().path, tableBefore);
        EXPECT_EQ(context.engineLibraryPath(), configuredPath);
        // The context is still usable after the refusal: the engine it makes now comes from the
        // configured library.
        context.engine();
        EXPECT_EQ(engineApi().path, qztest::engineLibraryPath());
    }
}
