// The ink search recognizer run on scripts against the substitute engine,
// loaded as the program loads it: resource files in a folder of the test
// (an indexer resource whose words are scripted, a vocabulary), the results
// the context keeps read back through the engine, the engine's trace of the
// calls when asked, and, after every test, no engine object left alive.
#pragma once

#include "kinds/inksearch/inksearch_occurrences.h"
#include "kinds/inksearch/inksearch_recognizer.h"
#include "kinds/inksearch/inksearch_result.h"
#include "recognition/engine_support.h"
#include "recognition/engine_trace.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <optional>

#include <gtest/gtest.h>

namespace qztest {

class InkSearchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four strokes: "Hello" (0 and 1), "world" (2), "café" (3).
        temp.write("index.res", R"({"qzres": 1, "type": "inksearch", "answer": {"kind": "inksearch", "words": [
            {"label": "Hello", "ranges": [[0, 0, 0, 0, 1, -1]]},
            {"label": "world", "ranges": [[0, 2, 0, 0, 2, -1]]},
            {"label": "café", "ranges": [[0, 3, 0, 0, 3, -1]]}]}})");
        temp.write("voc.res", R"({"qzres": 1, "type": "vocabulary", "words": ["world", "other"]})");
    }

    void TearDown() override
    {
        recognizer.reset();
        if (context) {
            const quillane::EngineHandle engine = context->engine();
            context.reset();
            EXPECT_EQ(liveObjects(engine.get()), 0) << "engine objects left alive";
        }
    }

    // Every call the engine of the next run sees.
    void traceCalls()
    {
        engineTrace.start(temp.path() / "trace.log");
    }
    // The traced calls whose line starts with the name, without handles.
    std::vector<std::string> traced(const std::string& name) const { return engineTrace.calls({name}); }

    // Runs the script after a prologue that adds the test's folder to the
    // resource folders; the text of the exception that ended it, or "".
    std::string run(const std::wstring& script) { return run(quillane::Script::parse(script)); }
    std::string run(const quillane::Script& script)
    {
        if (!context)
            context = std::make_unique<quillane::RecognitionContext>();
        recognizer = std::make_unique<quillane::InkSearchRecognizer>(*context);
        const std::vector<quillane::ScriptLine> prologue{
            quillane::ScriptLine(L"LoadDravelinEngine", L"ignored"),
            quillane::ScriptLine(L"AddResDir", widePath(temp.path()))};
        try {
            context->runScript(recognizer.get(), prologue, script,
                               [](quillane::RecognitionResult*) {});
        } catch (const quillane::QuillaneException& error) {
            return error.what();
        }
        return {};
    }

    std::size_t resultCount() const { return context ? context->resultCount() : 0; }
    const quillane::InkSearchRecognitionResult& result(std::size_t index) const
    {
        return dynamic_cast<const quillane::InkSearchRecognitionResult&>(*context->result(index));
    }
    // The occurrences of a result: "label score first-last" each, ranges as
    // stroke indexes.
    std::vector<std::string> occurrences(std::size_t index) const
    {
        std::vector<std::string> texts;
        for (const quillane::InkOccurrence& o : quillane::readFindResult(result(index).engineResult()).occurrences) {
            char score[16];
            std::snprintf(score, sizeof score, "%.1f", o.score);
            std::string text = quillane::narrowToUtf8(o.label) + " " + score;
            for (const qzInputRange& r : o.ranges)
                text += " " + std::to_string(r.firstStroke) + "-" + std::to_string(r.lastStroke);
            texts.push_back(text);
        }
        return texts;
    }

    const TempFolder temp;
    ConfiguredEngine configured;
    std::unique_ptr<quillane::RecognitionContext> context;
    std::unique_ptr<quillane::InkSearchRecognizer> recognizer;
    qztest::EngineTrace engineTrace;
};

// A field of four strokes with the indexer resource, before its query.
inline const std::wstring kStrokes = L"AddStroke 0 0 10 10\nAddStroke 12 0 20 10\naddstroke2 7 40 0 50 10\n"
                                     L"AddStroke 70 0 80 10\nAddResource index.res\n";

} // namespace qztest
