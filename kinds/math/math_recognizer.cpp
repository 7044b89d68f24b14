#include "kinds/math/math_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/script_values.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_math.h"
#include "kinds/math/math_result.h"
#include "kinds/math/math_texts.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/layout_values.h"
#include "recognition/script_vocabulary.h"

#include <cstdint>

namespace quillane {

namespace {

const qzMathDocumentTable& documentCalls(qzEngine engine)
{
    return requireEngineInterface<qzMathDocumentTable>(engine, QZ_IF_MATH_DOCUMENT);
}

} // namespace

MathRecognizer::MathRecognizer(RecognitionContext& context)
    : Recognizer(context), scratchOutSensitivity_(QZ_P_MATH_SCRATCH_OUT_SENSITIVITY)
{
}

MathRecognizer::~MathRecognizer() = default;

bool MathRecognizer::processLine(const ScriptLine& line)
{
    return processKindLine(line, [&] { return handle(line); });
}

bool MathRecognizer::handle(const ScriptLine& line)
{
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points());
        return true;
    }
    // Once a number fails to read, the stream fails every later read too.
    std::wistringstream in = numberInput(line.argumentText());
    if (handleFieldCommand(line, in, {[this](const std::wstring& name) { addResource(name); },
                                      [this](const Stroke& points) { addStroke(points); }, [this] { finishField(); }}))
        return true;
    if (isCommandWord(line, addCharacterKeyword())) {
        InputCharacterObject character;
        if (readCharacterCandidates(in, character))
            addCharacter(character);
    } else if (isCommandWord(line, setScratchOutDetectionSensitivityKeyword())) {
        int level = 0;
        if (in >> level)
            scratchOutSensitivity_.set(static_cast<float>(level / 100.0));
    } else if (isCommandWord(line, setUserMathNodeLimitKeyword())) {
        // Read as unsigned, so a negative text wraps; nothing readable sends 0.
        std::uint32_t limit = 0;
        if (!(in >> limit))
            limit = 0;
        const qzEngine engine = getEngine().get();
        context().check(setEngineTypeProperty(engine, QZ_T_MATH_NODE, 0, limit));
    } else {
        return false;
    }
    return true;
}

qzObject MathRecognizer::mathDocument()
{
    if (document_.object() == nullptr)
        document_ = createCheckedEngineObject(getEngine(), QZ_T_MATH_DOCUMENT);
    return document_.object();
}

qzObject MathRecognizer::recognizerObject()
{
    if (recognizer_.object() == nullptr)
        recognizer_ = createEngineObject(getEngine(), QZ_T_MATH_RECOGNIZER);
    return recognizer_.object();
}

void MathRecognizer::addCharacter(const InputCharacterObject& character)
{
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    EngineObjectRef list = characterCandidateList(engine, character.candidates);
    const FloatBox& box = character.box;
    context().check(documentCalls(e).addCharacter(e, mathDocument(), list.object(), box.x, box.y, box.width,
                                                 box.height) != 0);
    characters_.push_back({box.x, box.y, box.width, box.height, static_cast<std::uint32_t>(character.flags)});
    context().check(engineApi().qzReleaseObject(e, list.detach()) != 0);
    // A character is an input unit without ink of its own.
    if (strokes_.empty())
        strokes_.emplace_back();
    strokes_.back().push_back(Stroke());
}

void MathRecognizer::addStroke(const Stroke& points)
{
    // The engine counts its ink ranges in units sent, so a stroke without
    // points, which is not sent, stays out of the ink too: the ranges of
    // the later units would name the wrong strokes.
    if (points.empty())
        return;
    const qzEngine e = getEngine().get();
    context().check(documentCalls(e).addStroke(e, mathDocument(), &points[0].x, sizeof(Point), &points[0].y,
                                              sizeof(Point), static_cast<std::int32_t>(points.size())) != 0);
    if (strokes_.empty())
        strokes_.emplace_back();
    strokes_.back().push_back(points);
}

void MathRecognizer::addResource(const std::wstring& name)
{
    attachResource([this] { return recognizerObject(); }, name);
}

void MathRecognizer::finishField()
{
    if (recognizer_.object() != nullptr) {
        const EngineHandle& engine = getEngine();
        const qzEngine e = engine.get();
        scratchOutSensitivity_.write(e, recognizer_.object());
        const auto& runs = requireEngineInterface<qzMathRecognitionTable>(e, QZ_IF_MATH_RECOGNITION);
        // A field without ink and characters has no document to pass.
        context().check(runs.recognize(e, recognizer_.object(), document_.object(), nullptr, nullptr) != 0);
        // The root is a new reference like every object the engine hands out.
        EngineObjectRef root(engine, document_.object() ? documentCalls(e).parseTree(e, document_.object()) : nullptr);
        std::string latex;
        std::string mathML;
        if (root.object() != nullptr) {
            parseTreeToLaTeX(e, root.object(), latex, false);
            mathMLString(e, root.object(), mathML);
        }
        const EngineObjectRef none;
        // The field's ink and characters go to its result: the field ends here.
        auto result = std::make_unique<MathRecognitionResult>(std::move(strokes_), root.object() ? document_ : none,
                                                              std::wstring(), widenUtf8(latex), std::move(mathML),
                                                              std::move(characters_));
        root.release();
        context().deliverResult(std::move(result));
    }
    endField();
}

void MathRecognizer::endField()
{
    document_.release();
    characters_.clear();
    strokes_.clear();
    scratchOutSensitivity_ = PendingProperty<float>(QZ_P_MATH_SCRATCH_OUT_SENSITIVITY);
    context().releaseChecked(recognizer_);
}

} // namespace quillane
