// The text object (303): the text recognizer. It keeps what is attached to it
// (text resources, lexicons, taggers, predictors, user models and keyboard
// layouts), the input bound to it, and the result of its last run, which
// outlives it. The analyzer kind attaches text objects to its analyzer and
// reads lines through recognize().
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/kinds/text/text_recognition.h"

namespace qzengine {

class Registry;
class TextInput;

class TextObject : public Object, public AttachmentOwner, public InputBinding, public Runnable {
public:
    TextObject() : Object(QZ_T_TEXT_OBJECT) {}

    void setInput(Engine& engine, Object& input) override;
    void run(Engine& engine) override;
    // The last run's result; INVALID_STATE before any run.
    const Ref<TextResult>& result() const;

    // What the object reads from a layout: the first attached resource that
    // names a run error fails (with that code); else the first text answer
    // of the attached resources, in attach order; else the default reading.
    // Fails with MISSING_ALPHABET_KNOWLEDGE when nothing that teaches words
    // or keys is attached. taps: the layout's strokes are key taps.
    TextRecognition recognize(const SharedLayout& layout, bool taps) const;
    TextSettings settings() const;

protected:
    bool accepts(const Object& object) const override;

private:
    Ref<TextInput> input_;
    Ref<TextResult> result_;
};

void registerTextObject(Registry& registry);

} // namespace qzengine
