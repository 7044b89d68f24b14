/* The keyboard kind: a keyboard input (9500), which is an ink input (108) that
 * also takes pen events, typed strings and typed characters, and a keyboard
 * layout (9501) of keys, attached to the text object (303). */
#ifndef QZ_ENGINE_KEYBOARD_H
#define QZ_ENGINE_KEYBOARD_H

#include "engine/include/qz_engine_text.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { QZ_T_KEYBOARD_INPUT = 9500, QZ_T_KEYBOARD_LAYOUT = 9501 };
enum { QZ_IF_KEYBOARD_INPUT = 9550, QZ_IF_KEYBOARD_LAYOUT = 9551 };

typedef struct qzKeyboardInputTable { /* QZ_IF_KEYBOARD_INPUT, on QZ_T_KEYBOARD_INPUT */
    qzReservedFn reserved0;
    /* A pen stroke: down, moves, up, all with the same strokeId (else
     * INVALID_STATE). The up point is added only when it differs from the
     * last point. */
    qzBool (*penDown)(qzEngine e, qzObject input, float x, float y, int32_t strokeId, int32_t reserved /* 0 */);
    qzBool (*penMove)(qzEngine e, qzObject input, float x, float y, int32_t strokeId);
    qzBool (*penUp)(qzEngine e, qzObject input, float x, float y, int32_t strokeId);
    /* typed text: part of the recognized text, but no layout item */
    qzBool (*addString)(qzEngine e, qzObject input, qzObject charset /* NULL */, const qzText* text);
    /* a typed character: a layout item of kind QZ_ITEM_TYPED_CHARACTER */
    qzBool (*addCharacter)(qzEngine e, qzObject input, qzObject characterCandidates);
} qzKeyboardInputTable;

typedef struct qzKeyboardLayoutTable { /* QZ_IF_KEYBOARD_LAYOUT, on QZ_T_KEYBOARD_LAYOUT */
    /* one key; candidates of probability 0 weigh the same */
    qzBool (*addKey)(qzEngine e, qzObject layout, qzObject characterCandidates, float x, float y, float width,
                     float height, int32_t flags);
} qzKeyboardLayoutTable;

#ifdef __cplusplus
}
#endif

#endif
