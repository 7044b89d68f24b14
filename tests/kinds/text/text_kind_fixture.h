// The text recognizer run on scripts against the substitute engine, loaded
// as the program loads it: resource files written into a folder of the test,
// the results the context keeps, the engine's trace of the calls when asked,
// and, after every test, no engine object left alive.
#pragma once

#include "kinds/text/text_recognizer.h"
#include "kinds/text/text_result.h"
#include "recognition/engine_support.h"
#include "recognition/engine_trace.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <algorithm>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

namespace qztest {

class TextKindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.path() / "res");
        writeResource("words.res", R"({"qzres": 1, "type": "text", "name": "en", "words": []})");
        store.Write("DravelinEngine", wxString(widePath(engineLibraryPath())));
        quillane::setSettingsStore(&store);
    }

    void TearDown() override
    {
        recognizer.reset();
        if (context) {
            const quillane::EngineHandle engine = context->engine();
            context.reset();
            EXPECT_EQ(liveObjects(engine.get()), 0) << "engine objects left alive";
        }
        quillane::setSettingsStore(nullptr);
    }

    void writeResource(const std::string& name, const std::string& document) const
    {
        temp.write("res/" + name, document);
    }

    // A resource whose recognition is the scripted answer (its members after
    // "kind").
    void writeAnswer(const std::string& name, const std::string& answer) const
    {
        writeResource(name, R"({"qzres": 1, "type": "text", "name": "scripted", "answer": {"kind": "text", )" + answer
                                + "}}");
    }

    // Every call the engine of the next run sees, one per line.
    void traceCalls()
    {
        engineTrace.start(temp.path() / "trace.log");
        trace = engineTrace.path();
    }
    std::string tracedCalls() const { return engineTrace.text(); }
    // The traced calls whose line starts with the name (see EngineTrace).
    std::vector<std::string> traced(const std::string& name) const { return engineTrace.calls({name}); }
    std::vector<std::string> tracedAny(const std::vector<std::string>& names) const
    {
        return engineTrace.calls(names);
    }

    // Runs the script (the resource folder added first) with a recognizer
    // of its own on the test's context; the text of the exception, or empty.
    std::string run(const std::wstring& script) { return run(quillane::Script::parse(script)); }
    std::string run(const quillane::Script& script)
    {
        if (!context)
            context = std::make_unique<quillane::RecognitionContext>();
        recognizer = std::make_unique<quillane::TextRecognizer>(*context);
        return runWith(*recognizer, script);
    }
    // The same with a recognizer of another kind made for the context.
    std::string runWith(quillane::Recognizer& kindRecognizer, const std::wstring& script)
    {
        return runWith(kindRecognizer, quillane::Script::parse(script));
    }
    std::string runWith(quillane::Recognizer& kindRecognizer, const quillane::Script& script)
    {
        const std::vector<quillane::ScriptLine> prologue{
            quillane::ScriptLine(L"AddResDir", widePath(temp.path() / "res"))};
        try {
            context->runScript(&kindRecognizer, prologue, script,
                               [this](quillane::RecognitionResult* result) {
                                   if (onResult)
                                       onResult(*result);
                               });
        } catch (const quillane::QuillaneException& error) {
            return error.what();
        }
        return {};
    }

    std::size_t resultCount() const { return context ? context->resultCount() : 0; }
    const quillane::TextRecognitionResult& result(std::size_t index) const
    {
        return dynamic_cast<const quillane::TextRecognitionResult&>(*context->result(index));
    }

    const TempFolder temp;
    quillane::ConfigStore store{wxString()};
    std::unique_ptr<quillane::RecognitionContext> context;
    std::unique_ptr<quillane::TextRecognizer> recognizer;
    // Called with each result as it is delivered.
    std::function<void(quillane::RecognitionResult&)> onResult;
    std::string trace;
    EngineTrace engineTrace;
};

} // namespace qztest
