/*
 * Runs a shape script line by line, gathering resources, strokes and settings until the field
 * ends, then recognizes, beautifies and delivers one result. Engine objects are created when first
 * needed: a resource brings the recognizer and beautifier into being, a stroke with points the
 * document. Settings are held back until endField, so their order among the other lines of a field
 * does not matter. endField then releases or resets everything, and the next field starts afresh.
 */
#include "kinds/shape/shape_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/script_values.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_shape.h"
#include "kinds/shape/shape_document.h"
#include "kinds/shape/shape_result.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/script_vocabulary.h"

#include <cstdint>
#include <cwctype>

namespace quillane {

namespace {

std::wstring lowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    return text;
}

} // namespace

// Binds each setting to its engine property; the target object is named only when endField writes
// it.
ShapeRecognizer::ShapeRecognizer(RecognitionContext& context)
    : Recognizer(context),
      alignmentStrength_(QZ_PROP_SHAPE_ALIGNMENT_STRENGTH),
      congruenceStrength_(QZ_PROP_SHAPE_CONGRUENCE_STRENGTH),
      connectionStrength_(QZ_PROP_SHAPE_CONNECTION_STRENGTH),
      rejectSensitivity_(QZ_PROP_SHAPE_REJECT_SENSITIVITY),
      scratchOutSensitivity_(QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY)
{
}

// The holders release without reporting.
ShapeRecognizer::~ShapeRecognizer() = default;

std::unique_ptr<ShapeRecognizer> makeShapeRecognizer(RecognitionContext& context)
{
    return std::make_unique<ShapeRecognizer>(context);
}

bool ShapeRecognizer::processLine(const ScriptLine& line)
{
    return processKindLine(line, [&] { return handle(line); });
}

bool ShapeRecognizer::handle(const ScriptLine& line)
{
    // A line that carries its stroke needs no parsing, so it is dealt with before the argument
    // text is touched.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points());
        return true;
    }
    std::wistringstream in = numberInput(line.argumentText());
    // Script levels are percentages and the engine takes fractions, so 75 becomes 0.75. If no
    // number reads, the property is left alone and the line still counts as handled.
    const auto setLevel = [&in](PendingProperty<float>& property) {
        int level = 0;
        if (in >> level)
            property.set(static_cast<float>(level / 100.0));
    };
    // The commands shared with other kinds are tried first and come back through these three
    // callbacks; only what is left over is compared with the shape keywords.
    if (handleFieldCommand(line, in, {[this](const std::wstring& name) { addResource(name); },
                                      [this](const Stroke& points) { addStroke(points); }, [this] { endField(); }}))
        return true;
    if (isCommandWord(line, setBeautifierAlignmentStrengthKeyword())) {
        setLevel(alignmentStrength_);
    } else if (isCommandWord(line, setBeautifierCongruenceStrengthKeyword())) {
        setLevel(congruenceStrength_);
    } else if (isCommandWord(line, setBeautifierConnectionStrengthKeyword())) {
        setLevel(connectionStrength_);
    } else if (isCommandWord(line, setModelDetectionSensitivityKeyword())) {
        ModelSensitivity sensitivity;
        // A pair that does not read is dropped, and the command still counts as handled.
        if (readModelSensitivity(in, sensitivity))
            modelSensitivities_.push_back(std::move(sensitivity));
    } else if (isCommandWord(line, setRejectDetectionSensitivityKeyword())) {
        setLevel(rejectSensitivity_);
    } else if (isCommandWord(line, setScratchOutDetectionSensitivityKeyword())) {
        setLevel(scratchOutSensitivity_);
    } else {
        // Tells processKindLine that the command is not one of this kind's.
        return false;
    }
    return true;
}

qzObject ShapeRecognizer::getShapeRecognizer()
{
    // Kept until endField releases it, so all resources of a field are attached to the same
    // recognizer.
    if (recognizer_.object() == nullptr)
        recognizer_ = createEngineObject(getEngine(), QZ_T_SHAPE_RECOGNIZER);
    return recognizer_.object();
}

qzObject ShapeRecognizer::getBeautifier()
{
    if (beautifier_.object() == nullptr)
        beautifier_ = createEngineObject(getEngine(), QZ_T_SHAPE_BEAUTIFIER);
    return beautifier_.object();
}

qzObject ShapeRecognizer::getDocument()
{
    if (document_.object() == nullptr)
        document_ = createCheckedEngineObject(getEngine(), QZ_T_SHAPE_DOCUMENT);
    return document_.object();
}

void ShapeRecognizer::addResource(const std::wstring& name)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef resource = context().loadResource(engine, name);
    context().check(resource.object() != nullptr);
    const qzEngine e = engine.get();
    const auto& attachments = requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS);
    // Both engine objects work from the same resource. These calls are also what creates them,
    // which is why endField can take a null recognizer to mean that no resource was added.
    context().check(attachments.attach(e, getShapeRecognizer(), resource.object()) != 0);
    context().check(attachments.attach(e, getBeautifier(), resource.object()) != 0);
}

void ShapeRecognizer::addStroke(const Stroke& points)
{
    // points[0] does not exist for an empty stroke, so nothing is sent for it.
    if (!points.empty()) {
        const qzEngine e = getEngine().get();
        const auto& documents = requireEngineInterface<qzShapeDocumentTable>(e, QZ_IF_SHAPE_DOCUMENT);
        // The coordinates are passed in place as two interleaved arrays: each starts at the first
        // point's member and advances by sizeof(Point).
        context().check(documents.addStroke(e, getDocument(), &points[0].x, sizeof(Point), &points[0].y,
                                            sizeof(Point), static_cast<std::int32_t>(points.size())) != 0);
    }
    // All strokes of a field go into a single group, the one ShapeDrawing draws from.
    if (ink_.empty())
        ink_.emplace_back();
    ink_.back().push_back(points);
}

// Matches the wanted names against the recognizer's models without regard to case. Pairs are
// applied in script order, so the later of two for one model wins; a name shared by several models
// sets them all, and an unknown name changes nothing. The model handles are borrowed, so the
// recognizer must stay alive throughout.
void ShapeRecognizer::applyModelSensitivities(qzEngine e)
{
    ShapeModelList models;
    getShapeModels(e, recognizer_.object(), models);
    const auto& calls = requireEngineInterface<qzShapeModelsTable>(e, QZ_IF_SHAPE_MODELS);
    for (const ModelSensitivity& sensitivity : modelSensitivities_) {
        const std::wstring wanted = lowerCase(sensitivity.shape);
        for (ShapeModelInfo& model : models.models) {
            if (lowerCase(widenUtf8(model.label)) != wanted)
                continue;
            model.detectionSensitivity = static_cast<float>(sensitivity.weight);
            context().check(calls.setModelSensitivity(e, recognizer_.object(), model.model,
                                                      model.detectionSensitivity) != 0);
        }
    }
}

// Delivers a result only when the field had both a resource and a stroke; otherwise it just clears
// up.
void ShapeRecognizer::endField()
{
    if (recognizer_.object() != nullptr && !ink_.empty()) {
        const EngineHandle& engine = getEngine();
        const qzEngine e = engine.get();
        // The settings have to reach their objects before the runs below: the three strengths
        // belong to the beautifier, the two sensitivities to the recognizer.
        alignmentStrength_.write(e, beautifier_.object());
        congruenceStrength_.write(e, beautifier_.object());
        connectionStrength_.write(e, beautifier_.object());
        rejectSensitivity_.write(e, recognizer_.object());
        scratchOutSensitivity_.write(e, recognizer_.object());
        if (!modelSensitivities_.empty())
            applyModelSensitivities(e);
        // A field whose strokes were all empty has sent nothing yet.
        const qzObject document = getDocument();
        const auto& runs = requireEngineInterface<qzShapeProcessTable>(e, QZ_IF_SHAPE_PROCESS);
        const double start = recognitionClock();
        // Recognition comes first because the beautifier works on the same document and needs the
        // shapes found in it.
        context().check(runs.process(e, recognizer_.object(), document, nullptr, nullptr) != 0);
        context().check(runs.process(e, beautifier_.object(), document, nullptr, nullptr) != 0);
        const double end = recognitionClock();
        std::vector<ShapeSegment> segments;
        // Copies the shapes into plain records, so that drawing and the tree need no engine calls
        // later.
        readShapeSegments(e, document, segments);
        // Moving clears the member, so the document is released once.
        const EngineObjectRef held = std::move(document_);
        context().check(held.object() != nullptr);
        auto result = std::make_unique<ShapeRecognitionResult>(std::move(ink_), held, std::move(segments));
        // The score of a shape result is the time taken by the two runs; reading the segments is
        // not included.
        result->setScore(end - start);
        context().deliverResult(std::move(result));
    }
    // Runs with or without a result, so nothing from this field reaches the next one.
    document_.release();
    context().releaseChecked(beautifier_);
    context().releaseChecked(recognizer_);
    // The ink may have been moved into the result, and clearing puts the vector back into a known
    // empty state.
    ink_.clear();
    resetSettings();
}

void ShapeRecognizer::resetSettings()
{
    // A fresh property replaces the old one, so a level set in one field does not carry over to
    // the next.
    alignmentStrength_ = PendingProperty<float>(QZ_PROP_SHAPE_ALIGNMENT_STRENGTH);
    congruenceStrength_ = PendingProperty<float>(QZ_PROP_SHAPE_CONGRUENCE_STRENGTH);
    connectionStrength_ = PendingProperty<float>(QZ_PROP_SHAPE_CONNECTION_STRENGTH);
    rejectSensitivity_ = PendingProperty<float>(QZ_PROP_SHAPE_REJECT_SENSITIVITY);
    scratchOutSensitivity_ = PendingProperty<float>(QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY);
    modelSensitivities_.clear();
}

} // namespace quillane
