// The recognizer of the math kind. A page's script comes one line at a time;
// each field gets a math document that receives its strokes and typed
// characters and a math recognizer object that carries its resources. At the
// end of a field the engine runs, and the parse tree it built becomes one
// MathRecognitionResult with the tree's LaTeX as label and its MathML.
#pragma once

#include "recognition/engine_calls.h"
#include "recognition/input_range.h"
#include "recognition/recognizer.h"

#include <string>
#include <vector>

namespace quillane {

struct InputCharacterObject;

class MathRecognizer : public Recognizer {
public:
    explicit MathRecognizer(RecognitionContext& context);
    // Releases what a field left behind after a failure; delivers nothing.
    ~MathRecognizer() override;

    // Its ten commands (compared without regard to case, "_" kept) answer
    // true; a failure throws QuillaneException "<line>: <cause>!".
    bool processLine(const ScriptLine& line) override;

    // The field's engine objects, made on first use.
    qzObject mathDocument();
    qzObject recognizerObject();

    // One input unit each, as "AddCharacter" and "AddStroke" send them.
    void addCharacter(const InputCharacterObject& character);
    void addStroke(const Stroke& points);
    void addResource(const std::wstring& name);
    // Runs the engine when the field has a resource and delivers its result,
    // then forgets the field.
    void finishField();

private:
    bool handle(const ScriptLine& line);
    void endField();

    EngineObjectRef document_;
    // At most one list: the field's ink in sending order.
    std::vector<StrokeList> strokes_;
    EngineObjectRef recognizer_;
    PendingProperty<float> scratchOutSensitivity_;
    std::vector<CharacterBox> characters_;
};

} // namespace quillane
