// The keyboard recognizer run on scripts against the substitute engine, with
// the text kind's fixture: resource folder, results, trace of the calls and
// no engine object left alive.
#pragma once

#include "kinds/keyboard/keyboard_recognizer.h"
#include "tests/kinds/text/text_kind_fixture.h"

namespace qztest {

class KeyboardKindTest : public TextKindTest {
protected:
    // Runs the script with a keyboard recognizer of its own; the text of the
    // exception, or empty.
    std::string runKeyboard(const std::wstring& script) { return runKeyboard(quillane::Script::parse(script)); }
    std::string runKeyboard(const quillane::Script& script)
    {
        if (!context)
            context = std::make_unique<quillane::RecognitionContext>();
        recognizer = quillane::makeKeyboardRecognizer(*context);
        return runWith(*recognizer, script);
    }
};

} // namespace qztest
