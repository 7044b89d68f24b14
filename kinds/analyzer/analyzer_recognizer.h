// The recognizer of the kind "Analyzer". A field's strokes go to an engine
// analyzer document; its text, shape and analyzer resources go to the
// engine objects of an inner text recognizer and an inner shape recognizer
// and to an engine analyzer, which runs on the document at the end of the
// field and leaves its analysis there for an AnalyzerRecognitionResult.
// Lines the analyzer does not take itself go to the inner recognizers.
#pragma once

#include "kinds/shape/shape_recognizer.h"
#include "kinds/text/text_recognizer.h"
#include "recognition/engine_calls.h"
#include "recognition/recognizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

// The value a processing level word stands for, letter case counting:
// "STROKE_TYPE_LEVEL" 1 ... "BEAUTIFICATION_LEVEL" and "ALL_LEVEL" 4.
std::optional<std::int32_t> analyzerProcessingLevelValue(const std::wstring& word);

class AnalyzerRecognizer : public Recognizer {
public:
    // Makes both inner recognizers; no engine work until a line needs it.
    explicit AnalyzerRecognizer(RecognitionContext& context);
    // Releases what a failed field left behind, without a word.
    ~AnalyzerRecognizer() override;

    // True when the line was the analyzer's or an inner recognizer's; a
    // failure throws QuillaneException "<line>: <cause>!".
    bool processLine(const ScriptLine& line) override;

    // The field's engine analyzer, made on first need and not checked (a
    // missing one fails the call that uses it), and its document, checked.
    qzObject getAnalyzer();
    qzObject getDocument();

    void addResource(const std::wstring& name);
    // An empty stroke joins the result's ink but is not sent.
    void addStroke(const Stroke& points);
    // Runs the analysis when a resource reached the analyzer in this field
    // and delivers its result, then forgets the field.
    void finishField();

private:
    bool handle(const ScriptLine& line);
    // Before "createengine", which the inner text recognizer carries out.
    void releaseEngineObjects();
    void attach(qzObject owner, qzObject attachment);

    // Declared first so that it goes last, after the shape recognizer.
    std::unique_ptr<TextRecognizer> textRecognizer_;
    std::unique_ptr<ShapeRecognizer> shapeRecognizer_;
    EngineObjectRef analyzer_;
    EngineObjectRef document_;
    std::vector<StrokeList> strokes_;
    PendingProperty<std::int32_t> processingLevel_;
};

} // namespace quillane
