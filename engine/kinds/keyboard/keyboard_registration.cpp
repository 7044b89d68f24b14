// The keyboard input's pen events, typed text and characters (9550), and the
// layout's keys (9551).
#include "engine/core/call.h"
#include "engine/core/character_candidates.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"
#include "engine/kinds/keyboard/keyboard_objects.h"

namespace qzengine {

namespace {

// Carries calls on keyboard input and layout handles over to the typed objects and registers both
// types. An entry point answers 1 once the object's method has returned, so a refused call does
// not reach that line. Pen events must come as down, moves and up under one stroke id, a rule
// KeyboardInput itself keeps. Typed text and typed characters enter as content beside the strokes,
// while addKey fills a layout. The reserved argument of penDown goes to slot but not to the input.
qzBool penDown(qzEngine e, qzObject input, float x, float y, int32_t strokeId, int32_t reserved)
{
    return slot<KeyboardInput>(
        "9550/1", e, input, qzBool{0},
        [&](Engine&, KeyboardInput& target) {
            target.penDown(x, y, strokeId);
            return qzBool{1};
        },
        x, y, strokeId, reserved);
}

qzBool penMove(qzEngine e, qzObject input, float x, float y, int32_t strokeId)
{
    return slot<KeyboardInput>(
        "9550/2", e, input, qzBool{0},
        [&](Engine&, KeyboardInput& target) {
            target.penMove(x, y, strokeId);
            return qzBool{1};
        },
        x, y, strokeId);
}

qzBool penUp(qzEngine e, qzObject input, float x, float y, int32_t strokeId)
{
    return slot<KeyboardInput>(
        "9550/3", e, input, qzBool{0},
        [&](Engine&, KeyboardInput& target) {
            target.penUp(x, y, strokeId);
            return qzBool{1};
        },
        x, y, strokeId);
}

qzBool addTypedString(qzEngine e, qzObject input, qzObject charset, const qzText* text)
{
    return slot<KeyboardInput>(
        "9550/4", e, input, qzBool{0},
        [&](Engine& engine, KeyboardInput& target) {
            // The charset decides how the bytes of the text are read. Reading finishes before
            // addTyped starts, so a failure there adds nothing to the input.
            target.addTyped(readText(text, charsetOf(engine, charset)));
            return qzBool{1};
        },
        charset, text);
}

qzBool addTypedCharacter(qzEngine e, qzObject input, qzObject candidates)
{
    return slot<KeyboardInput>(
        "9550/5", e, input, qzBool{0},
        [&](Engine& engine, KeyboardInput& target) {
            // All alternatives of the candidates object go into one item: they are rival readings
            // of a single typed character, not several characters.
            target.addItem({.kind = QZ_ITEM_TYPED_CHARACTER,
                            .texts = alternativesOf(engine.objectAs<CharacterCandidates>(candidates))});
            return qzBool{1};
        },
        candidates);
}

qzBool addKey(qzEngine e, qzObject layout, qzObject candidates, float x, float y, float width, float height,
              int32_t flags)
{
    return slot<KeyboardLayout>(
        "9551/0", e, layout, qzBool{0},
        [&](Engine& engine, KeyboardLayout& target) {
            // The box is passed as x, y, width, height, the order in which keyAt unpacks it. All
            // four are floats, so a swap would compile without complaint.
            target.addKey(alternativesOf(engine.objectAs<CharacterCandidates>(candidates)), {x, y, width, height},
                          flags);
            return qzBool{1};
        },
        candidates, x, y, width, height, flags);
}

// The field names tie each function to its entry, which matters since penDown's signature differs
// from penMove and penUp, while those two share one.
constexpr qzKeyboardInputTable kInputTable = {.penDown = penDown,
                                              .penMove = penMove,
                                              .penUp = penUp,
                                              .addString = addTypedString,
                                              .addCharacter = addTypedCharacter};
constexpr qzKeyboardLayoutTable kLayoutTable = {addKey};

} // namespace

void registerKind_keyboard(Registry& registry)
{
    // The parent mirrors the C++ base class TextInput, so the two should change together.
    registry.addType({.id = QZ_T_KEYBOARD_INPUT,
                      .parents = {QZ_T_TEXT_INPUT},
                      .interfaces = {QZ_IF_KEYBOARD_INPUT},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<KeyboardInput>(); }});
    // The layout names no parent; its role as a TapReader exists in the C++ class alone.
    registry.addType({.id = QZ_T_KEYBOARD_LAYOUT,
                      .interfaces = {QZ_IF_KEYBOARD_LAYOUT},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<KeyboardLayout>(); }});
    registry.addInterface(QZ_IF_KEYBOARD_INPUT, &kInputTable);
    registry.addInterface(QZ_IF_KEYBOARD_LAYOUT, &kLayoutTable);
}

} // namespace qzengine
