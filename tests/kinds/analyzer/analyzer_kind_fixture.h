// The analyzer recognizer run on scripts against the substitute engine,
// loaded as the program loads it, on the shape kind's fixture (its text and
// shape resources, its trace of the engine calls, and no engine object left
// alive after a test), with an analyzer resource and scripted analyses.
#pragma once

#include "kinds/analyzer/analyzer_recognizer.h"
#include "kinds/analyzer/analyzer_result.h"
#include "tests/kinds/shape/shape_kind_fixture.h"

#include <nlohmann/json.hpp>

namespace qztest {

class AnalyzerKindTest : public ShapeKindTest {
protected:
    void SetUp() override
    {
        ShapeKindTest::SetUp();
        writeResource("layout.res", R"({"qzres": 1, "type": "analyzer"})");
    }
    void TearDown() override
    {
        analyzerRecognizer.reset();
        ShapeKindTest::TearDown();
    }

    // An analyzer resource whose analysis is exactly this answer (its
    // members after "kind").
    void writeAnalysis(const std::string& name, const nlohmann::json& answer) const
    {
        nlohmann::json scripted = answer;
        scripted["kind"] = "analyzer";
        writeResource(name, nlohmann::json{{"qzres", 1}, {"type", "analyzer"}, {"answer", scripted}}.dump());
    }

    // Runs the script with an analyzer recognizer of its own; the text of
    // the exception, or empty.
    std::string runAnalyzer(const std::wstring& script) { return runAnalyzer(quillane::Script::parse(script)); }
    std::string runAnalyzer(const quillane::Script& script)
    {
        if (!context)
            context = std::make_unique<quillane::RecognitionContext>();
        analyzerRecognizer = std::make_unique<quillane::AnalyzerRecognizer>(*context);
        return runWith(*analyzerRecognizer, script);
    }

    const quillane::AnalyzerRecognitionResult& analyzerResult(std::size_t index) const
    {
        return dynamic_cast<const quillane::AnalyzerRecognitionResult&>(*context->result(index));
    }

    std::unique_ptr<quillane::AnalyzerRecognizer> analyzerRecognizer;
};

} // namespace qztest
