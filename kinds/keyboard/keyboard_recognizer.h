// The recognizer of the kind "Keyboard": a text recognizer whose input is a
// keyboard input, with a layout of keys that the field's "AddKey" lines
// fill. Taps and strokes go to the engine as pen events; every line that is
// not the keyboard's own goes to the text recognizer.
#pragma once

#include "kinds/text/text_recognizer.h"

#include <memory>

namespace quillane {

struct InputCharacterObject;
struct KeyObject;

class KeyboardRecognizer : public TextRecognizer {
public:
    explicit KeyboardRecognizer(RecognitionContext& context);
    // A layout still held is released, its answer ignored.
    ~KeyboardRecognizer() override;

    // "AddCharacter", "AddKey", "AddString", "addstroke2" and "endfield",
    // their word compared without regard to case; any other line is the
    // text recognizer's. A failure throws "<line>: <reason>!", so that one
    // of a line handed on names the line twice and ends in "!!".
    bool processLine(const ScriptLine& line) override;
    // The keyboard input, made on first use.
    qzObject inputObject() override;
    // The layout made on first use and attached again to the text object,
    // which this makes when needed; then the text field's end, and the
    // layout released so that the next field starts without one.
    void finish() override;

    // The field's layout, made on first use, attached to the text object on
    // every call.
    qzObject layoutObject();

protected:
    void releaseEngineObjects() override;

private:
    bool handleKeyboardLine(const ScriptLine& line);
    void addCharacter(const InputCharacterObject& character);
    void addKey(const KeyObject& key);
    void addString(const std::wstring& label);
    void addStroke(Stroke points, std::int32_t strokeId);

    EngineObjectRef layout_;
};

// A new keyboard recognizer for the page of the context; the caller owns it.
std::unique_ptr<KeyboardRecognizer> makeKeyboardRecognizer(RecognitionContext& context);

} // namespace quillane
