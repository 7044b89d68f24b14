// The keyboard kind: the keyboard input (9500), an ink input whose strokes
// are taps and which also takes pen events, typed text and typed characters;
// and the keyboard layout (9501), whose keys say what a tap reads.
#pragma once

#include "engine/include/qz_engine_keyboard.h"
#include "engine/kinds/text/text_input.h"
#include "engine/kinds/text/text_recognition.h"

#include <optional>

namespace qzengine {

class KeyboardInput : public TextInput {
public:
    KeyboardInput() : TextInput(QZ_T_KEYBOARD_INPUT) {}
    bool strokesAreTaps() const override { return true; }

    void penDown(float x, float y, int32_t strokeId);
    void penMove(float x, float y, int32_t strokeId);
    void penUp(float x, float y, int32_t strokeId);

private:
    void cleared() override { open_.reset(); }

    struct OpenStroke {
        size_t row, item;
        int32_t strokeId;
        float lastX, lastY;
    };
    std::optional<OpenStroke> open_;
};

class KeyboardLayout : public Object, public TapReader {
public:
    KeyboardLayout() : Object(QZ_T_KEYBOARD_LAYOUT) {}
    void addKey(std::vector<Alternative> candidates, const std::array<float, 4>& box, int32_t flags);
    // The key whose box holds the point, else the one whose centre is
    // nearest; the first of equals.
    std::vector<Alternative> keyAt(float x, float y) const override;

private:
    struct Key {
        std::vector<Alternative> candidates;
        std::array<float, 4> box;
        int32_t flags;
    };
    std::vector<Key> keys_;
};

} // namespace qzengine
