/*
 * Turns the lines of a keyboard field into engine calls. processLine tries the keyboard's own
 * commands first and leaves the rest to the text recognizer. The input and the layout are made
 * when first needed and shared by the lines that follow, until finish ends the field. Engine calls
 * that add input or keys must answer 1, which the context checks.
 */
#include "kinds/keyboard/keyboard_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/script_values.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_keyboard.h"
#include "recognition/layout_values.h"
#include "recognition/recognition_context.h"

namespace quillane {

KeyboardRecognizer::KeyboardRecognizer(RecognitionContext& context) : TextRecognizer(context) {}

KeyboardRecognizer::~KeyboardRecognizer() = default;

bool KeyboardRecognizer::processLine(const ScriptLine& line)
{
    // The text recognizer sees a line only when handleKeyboardLine has returned false, so an own
    // command is not handled twice.
    return handleNamingLine(line, [&] { return handleKeyboardLine(line) || TextRecognizer::processLine(line); });
}

bool KeyboardRecognizer::handleKeyboardLine(const ScriptLine& line)
{
    // A line that carries its stroke is taken before its command word is looked at.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points(), stroke->number());
        return true;
    }
    std::wistringstream in = numberInput(line.argumentText());
    if (isCommandWord(line, L"addcharacter")) {
        InputCharacterObject character;
        // Arguments that do not read leave the field unchanged, yet the line counts as handled and
        // does not go on to the text recognizer. The same holds for keys and strings below.
        if (readCharacterCandidates(in, character))
            addCharacter(character);
    } else if (isCommandWord(line, L"addkey")) {
        KeyObject key;
        if (readKeyCandidates(in, key))
            addKey(key);
    } else if (isCommandWord(line, L"addstring")) {
        std::wstring label;
        if (readQuotedLabel(in, label))
            addString(label);
    } else if (isCommandWord(line, L"addstroke2")) {
        // An id that does not read leaves the stream failed: no points.
        std::int32_t id = -1;
        // A failed extraction can overwrite the number, with 0 when the text is no number, so -1
        // is put back.
        if (!(in >> id))
            id = -1;
        addStroke(readPointPairs(in), id);
    } else if (isCommandWord(line, L"endfield")) {
        finish();
    } else {
        return false;
    }
    return true;
}

qzObject KeyboardRecognizer::inputObject()
{
    return inputObjectOfType(QZ_T_KEYBOARD_INPUT);
}

qzObject KeyboardRecognizer::layoutObject()
{
    // Empty at the start of a field, since finish gives the previous layout up.
    if (layout_.object() == nullptr)
        layout_ = createEngineObject(getEngine(), QZ_T_KEYBOARD_LAYOUT);
    attachChecked(getTextObject303(), layout_.object());
    return layout_.object();
}

void KeyboardRecognizer::finish()
{
    // With input present a layout is attached even if no "AddKey" line came; without input none is
    // made here.
    if (heldInputObject() != nullptr)
        layoutObject();
    TextRecognizer::finish();
    // Not reached when the text field's end throws; the layout is then held until
    // releaseEngineObjects or the destructor.
    releaseChecked(layout_);
}

void KeyboardRecognizer::releaseEngineObjects()
{
    layout_.release();
    TextRecognizer::releaseEngineObjects();
}

void KeyboardRecognizer::addCharacter(const InputCharacterObject& character)
{
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    // The reference gives the list up by itself if the check below throws; the explicit release
    // serves the normal path.
    EngineObjectRef candidates =
        characterCandidateList(engine, character.candidates, CandidateEntry::typedNoCharset);
    context().check(requireEngineInterface<qzKeyboardInputTable>(e, QZ_IF_KEYBOARD_INPUT)
                        .addCharacter(e, inputObject(), candidates.object())
                    == 1);
    releaseChecked(candidates);
    // A typed character has no ink. Without this empty stroke, later strokes would sit one place
    // too early in the ink.
    appendInkStroke(Stroke());
}

void KeyboardRecognizer::addKey(const KeyObject& key)
{
    // Fetched for each key, so the first "AddKey" line makes the layout and later ones add to the
    // same one.
    const qzObject layout = layoutObject();
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    EngineObjectRef candidates = characterCandidateList(engine, key.candidates, CandidateEntry::noCharset);
    const FloatBox& box = key.box;
    context().check(requireEngineInterface<qzKeyboardLayoutTable>(e, QZ_IF_KEYBOARD_LAYOUT)
                        .addKey(e, layout, candidates.object(), box.x, box.y, box.width, box.height, key.flags)
                    == 1);
    releaseChecked(candidates);
}

// Unlike addCharacter, this appends no stroke to the ink.
void KeyboardRecognizer::addString(const std::wstring& label)
{
    const qzEngine e = getEngine().get();
    const std::string text = narrowToUtf8(label);
    const qzText record = engineText(text);
    context().check(requireEngineInterface<qzKeyboardInputTable>(e, QZ_IF_KEYBOARD_INPUT)
                        .addString(e, inputObject(), nullptr, &record)
                    == 1);
}

void KeyboardRecognizer::addStroke(Stroke points, std::int32_t strokeId)
{
    // Three points give a pen down at the first, moves to the second and third, and a pen up at
    // the third again. A single point gives down and up at the same place, a tap. An empty stroke
    // sends the engine nothing but is still appended to the ink.
    if (!points.empty()) {
        const qzEngine e = getEngine().get();
        const auto& pen = requireEngineInterface<qzKeyboardInputTable>(e, QZ_IF_KEYBOARD_INPUT);
        const qzObject input = inputObject();
        context().check(pen.penDown(e, input, points.front().x, points.front().y, strokeId, 0) == 1);
        for (std::size_t k = 1; k < points.size(); ++k)
            context().check(pen.penMove(e, input, points[k].x, points[k].y, strokeId) == 1);
        context().check(pen.penUp(e, input, points.back().x, points.back().y, strokeId) == 1);
    }
    // The points are moved away here, so this has to follow the pen events that read them.
    appendInkStroke(std::move(points));
}

std::unique_ptr<KeyboardRecognizer> makeKeyboardRecognizer(RecognitionContext& context)
{
    return std::make_unique<KeyboardRecognizer>(context);
}

} // namespace quillane
