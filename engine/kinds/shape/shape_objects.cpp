/*
 * Keeps a document's strokes and segments and runs the recognizer and beautifier over them. The
 * recognizer replaces the segments, either with a resource's scripted answer or with one rule-made
 * segment per stroke, and records which on the document. The beautifier reads that flag and
 * realigns only rule-made segments, so it has an effect only after a recognizer has run by rules.
 */
#include "engine/kinds/shape/shape_objects.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"

#include <array>
#include <string_view>

namespace qzengine {

namespace {

constexpr std::array<std::string_view, 8> kDefaultModels = {"arc",  "arrow",    "circle",    "ellipse",
                                                            "line", "polyline", "rectangle", "triangle"};

const Resource* asResource(const Ref<Object>& object)
{
    return dynamic_cast<const Resource*>(object.get());
}

} // namespace

Ref<Object> ShapeDocument::create(Engine& engine)
{
    return engine.make<ShapeDocument>();
}

void ShapeDocument::addStroke(ShapeStroke stroke)
{
    require(strokes_.size() < kMaxShapeStrokes, QZ_E_INPUT_LIMIT_EXCEEDED);
    strokes_.push_back(std::move(stroke));
}

std::vector<size_t> ShapeDocument::pointCounts() const
{
    std::vector<size_t> counts;
    counts.reserve(strokes_.size());
    for (const ShapeStroke& stroke : strokes_)
        counts.push_back(stroke.size());
    return counts;
}

// Segments and flag change together, so the flag always describes the segments held.
void ShapeDocument::setSegments(Segments segments, bool ruleMade)
{
    segments_ = std::move(segments);
    ruleMade_ = ruleMade;
}

// Having no attachment is reported first, then the earliest run error in attachment order.
void ShapeProcessor::checkKnowledge() const
{
    require(!attached().empty(), QZ_E_MISSING_SHAPE_KNOWLEDGE);
    for (const Ref<Object>& object : attached())
        if (const Resource* resource = asResource(object); resource && resource->runError())
            fail(*resource->runError());
}

Ref<Object> ShapeRecognizer::create(Engine& engine)
{
    return engine.make<ShapeRecognizer>();
}

const std::vector<Ref<ShapeModel>>& ShapeRecognizer::models()
{
    std::vector<std::string> labels(kDefaultModels.begin(), kDefaultModels.end());
    for (const Ref<Object>& object : attached())
        if (const Resource* resource = asResource(object); resource && !resource->models().empty()) {
            labels = resource->models();
            break;
        }
    // Compares labels in order, so that unchanged labels keep the existing models and the
    // sensitivities set on them. A mere reordering counts as a change and brings back the default
    // 0.5. Unequal sizes stop the loop before models_ is indexed.
    bool same = labels.size() == models_.size();
    for (size_t i = 0; same && i < labels.size(); ++i)
        same = models_[i]->labelText() == labels[i];
    if (!same) {
        models_.clear();
        for (std::string& label : labels)
            models_.push_back(engine().make<ShapeModel>(std::move(label)));
    }
    return models_;
}

ShapeRules ShapeRecognizer::rules()
{
    ShapeRules rules{.rejectSensitivity = property<float>(QZ_PROP_SHAPE_REJECT_SENSITIVITY),
                     .scratchOutSensitivity = property<float>(QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY)};
    // Only a sensitivity of exactly 0 disables a model; 0.1 leaves it enabled. Calling models()
    // may first rebuild the list.
    for (const Ref<ShapeModel>& model : models())
        if (model->sensitivity() == 0)
            rules.disabledModels.emplace_back(model->labelText());
    return rules;
}

const ShapeAnswer* ShapeRecognizer::answer() const
{
    for (const Ref<Object>& object : attached())
        if (const Resource* resource = asResource(object))
            if (const auto* answer = dynamic_cast<const ShapeAnswer*>(resource->answer()))
                return answer;
    return nullptr;
}

void ShapeRecognizer::process(ShapeDocument& document)
{
    checkKnowledge();
    ShapeDocument::Segments segments;
    if (const ShapeAnswer* scripted = answer()) {
        const std::vector<size_t> counts = document.pointCounts();
        // Copied on purpose: resolveLastPoints fits the segment to this document's point counts,
        // while the resource's answer must stay as written for the next document.
        for (ShapeSegment segment : scripted->segments) {
            resolveLastPoints(segment, counts);
            segments.push_back(std::make_shared<const ShapeSegment>(std::move(segment)));
        }
        document.setSegments(std::move(segments), false);
        return;
    }
    // Built once over all strokes, then asked for each stroke's segment. The document is changed
    // only at the end, so an exception on the way leaves its old segments in place.
    const StrokeRecognition recognition(document.strokes(), rules());
    for (size_t i = 0; i < document.strokes().size(); ++i)
        segments.push_back(std::make_shared<const ShapeSegment>(recognition.segment(i)));
    document.setSegments(std::move(segments), true);
}

Ref<Object> ShapeBeautifier::create(Engine& engine)
{
    return engine.make<ShapeBeautifier>();
}

void ShapeBeautifier::process(ShapeDocument& document)
{
    checkKnowledge();
    // Written as a negated comparison so that NaN, like zero and negative strengths, means no
    // alignment.
    if (!document.ruleMade() || !(property<float>(QZ_PROP_SHAPE_ALIGNMENT_STRENGTH) > 0))
        return;
    // Copies pointers, not segments. An aligned segment gets a new object, so anyone holding the
    // old pointer sees no change, and the others stay shared.
    ShapeDocument::Segments segments = document.segments();
    for (auto& segment : segments)
        if (std::optional<ShapeSegment> aligned = alignedSegment(*segment))
            segment = std::make_shared<const ShapeSegment>(std::move(*aligned));
    document.setSegments(std::move(segments), true);
}

} // namespace qzengine
