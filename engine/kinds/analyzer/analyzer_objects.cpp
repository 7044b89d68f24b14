/*
 * Collects strokes in a document and runs an analysis over them. A run picks the first text
 * object, shape recognizer and beautifier among the attachments, then looks through the attached
 * resources for a scripted answer, and without one computes its own. Either way the result
 * replaces the document's previous analysis, so strokes added later stay outside it until the next
 * run.
 */
#include "engine/kinds/analyzer/analyzer_objects.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/kinds/analyzer/analyzer_answer.h"
#include "engine/kinds/analyzer/analyzer_default.h"
#include "engine/kinds/shape/shape_objects.h"
#include "engine/kinds/text/text_object.h"

namespace qzengine {

Ref<Object> AnalyzerDocument::create(Engine& engine)
{
    return engine.make<AnalyzerDocument>();
}

void AnalyzerDocument::addStroke(ShapeStroke stroke)
{
    // points_ never exceeds its limit, so the subtraction cannot wrap. Both checks come before any
    // change, and the size is counted below before the stroke is moved from.
    require(strokes_.size() < kMaxAnalyzerStrokes && stroke.size() <= kMaxAnalyzerPoints - points_,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    points_ += stroke.size();
    strokes_.push_back(std::move(stroke));
}

Ref<Object> Analyzer::create(Engine& engine)
{
    return engine.make<Analyzer>();
}

bool Analyzer::accepts(const Object& object) const
{
    return (object.type() == QZ_T_ANALYZER_RESOURCE && dynamic_cast<const Resource*>(&object)) ||
           dynamic_cast<const TextObject*>(&object) || dynamic_cast<const ShapeRecognizer*>(&object) ||
           dynamic_cast<const ShapeBeautifier*>(&object);
}

void Analyzer::analyze(Engine& engine, AnalyzerDocument& document)
{
    require(!attached_.empty(), QZ_E_MISSING_ANALYZER_KNOWLEDGE);
    AnalyzerKnowledge knowledge{.level = property<int32_t>(QZ_P_ANALYZER_LEVEL)};
    ShapeRecognizer* recognizer = nullptr;
    for (const Ref<Object>& held : attached_) {
        if (const auto* text = dynamic_cast<const TextObject*>(held.get()); text && !knowledge.text)
            knowledge.text = text;
        if (auto* shapes = dynamic_cast<ShapeRecognizer*>(held.get()); shapes && !recognizer)
            recognizer = shapes;
        if (const auto* tidier = dynamic_cast<const ShapeBeautifier*>(held.get()); tidier && !knowledge.beautifier)
            knowledge.beautifier = tidier;
    }
    // A shape recognizer holds shape resources only: with one, it knows shapes.
    if (recognizer && !recognizer->attached().empty())
        knowledge.shapes = recognizer;

    // Answers and run errors: the analyzer's own resources, then the text
    // object's, then the shape recognizer's.
    std::vector<const Ref<Object>*> searched;
    for (const auto* owner : {static_cast<const AttachmentOwner*>(this),
                              static_cast<const AttachmentOwner*>(knowledge.text),
                              static_cast<const AttachmentOwner*>(recognizer)})
        if (owner)
            for (const Ref<Object>& held : owner->attached())
                searched.push_back(&held);
    const AnalyzerAnswer* scripted = nullptr;
    for (const Ref<Object>* held : searched) {
        const auto* resource = dynamic_cast<const Resource*>(held->get());
        if (resource == nullptr)
            continue;
        // Resources are visited in search order, so a run error counts only when it is met before
        // or on the resource with the first scripted analysis; the break leaves later ones unread.
        if (resource->runError())
            fail(*resource->runError());
        if ((scripted = dynamic_cast<const AnalyzerAnswer*>(resource->answer())))
            break;
    }

    const DocumentInk ink{document.strokes()};
    // The new analysis is built in full before it is stored, so a failed build leaves the previous
    // one in place.
    document.setAnalysis(scripted ? buildAnalysis(engine, scripted->analysis, ink)
                                  : buildAnalysis(engine, defaultAnalysis(ink, knowledge), ink));
}

} // namespace qzengine
