// The recognizer of the kind "Shape". A page's script comes one line at a
// time; each field gets its own engine shape recognizer and beautifier,
// which carry the field's resources, and a shape document that receives its
// strokes. At the end of a field both run on the document, and its segments
// become one ShapeRecognitionResult. The analyzer kind runs one inside its
// own recognizer.
#pragma once

#include "kinds/shape/shape_field.h"
#include "recognition/engine_calls.h"
#include "recognition/recognizer.h"

#include <memory>
#include <string>
#include <vector>

namespace quillane {

class ShapeRecognizer : public Recognizer {
public:
    // No engine work until the first line that needs it.
    explicit ShapeRecognizer(RecognitionContext& context);
    // Releases what a failed field left behind, without a word.
    ~ShapeRecognizer() override;

    // Its thirteen commands (compared without regard to case, "_" kept)
    // answer true, even when their arguments cannot be read; a failure
    // throws QuillaneException "<line>: <cause>!".
    bool processLine(const ScriptLine& line) override;

    // The field's engine objects, made on first use; only the document's
    // creation is checked.
    qzObject getShapeRecognizer();
    qzObject getBeautifier();
    qzObject getDocument();

    void addResource(const std::wstring& name);
    // An empty stroke joins the ink but is not sent.
    void addStroke(const Stroke& points);
    // Runs the engine when the field has a resource and a stroke and
    // delivers its result, then forgets the field.
    void endField();

private:
    bool handle(const ScriptLine& line);
    void applyModelSensitivities(qzEngine engine);
    void resetSettings();

    EngineObjectRef beautifier_;
    std::vector<StrokeList> ink_;
    EngineObjectRef recognizer_;
    EngineObjectRef document_;
    std::vector<ModelSensitivity> modelSensitivities_;
    PendingProperty<float> alignmentStrength_;
    PendingProperty<float> congruenceStrength_;
    PendingProperty<float> connectionStrength_;
    PendingProperty<float> rejectSensitivity_;
    PendingProperty<float> scratchOutSensitivity_;
};

// A new shape recognizer for the page of the context.
std::unique_ptr<ShapeRecognizer> makeShapeRecognizer(RecognitionContext& context);

} // namespace quillane
