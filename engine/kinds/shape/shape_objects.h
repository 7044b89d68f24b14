// The shape recognizer (4002), the beautifier (4003), the shape models the
// recognizer lends (QZ_T_SHAPE_MODEL) and the document of strokes (4004)
// that both process. The analyzer reads an attached recognizer's rules and
// scripted answer from here.
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/kinds/shape/shape_answer.h"
#include "engine/kinds/shape/shape_rules.h"
#include "engine/kinds/shape/shape_segment.h"

#include <memory>
#include <string>
#include <vector>

namespace qzengine {

// No stroke holds more points, and no document more strokes.
constexpr size_t kMaxShapeStrokePoints = 1000000;
constexpr size_t kMaxShapeStrokes = 100000;

class ShapeDocument : public Object {
public:
    using Segments = std::vector<std::shared_ptr<const ShapeSegment>>;

    ShapeDocument() : Object(QZ_T_SHAPE_DOCUMENT) {}
    static Ref<Object> create(Engine& engine);

    void addStroke(ShapeStroke stroke);
    const std::vector<ShapeStroke>& strokes() const { return strokes_; }
    std::vector<size_t> pointCounts() const;

    const Segments& segments() const { return segments_; }
    // Whether the segments come from the engine's own rules (the beautifier
    // leaves scripted ones alone).
    bool ruleMade() const { return ruleMade_; }
    void setSegments(Segments segments, bool ruleMade);

private:
    std::vector<ShapeStroke> strokes_;
    Segments segments_;
    bool ruleMade_ = false;
};

class ShapeModel : public Object, public ShapeLabelled {
public:
    explicit ShapeModel(std::string label) : Object(QZ_T_SHAPE_MODEL), label_(std::move(label)) {}
    std::string_view labelText() const override { return label_; }
    float sensitivity() const { return sensitivity_; }
    void setSensitivity(float weight) { sensitivity_ = weight; }

private:
    std::string label_;
    float sensitivity_ = 0.5f;
};

// What 4111/0 runs on; both take shape resources only.
class ShapeProcessor : public Object, public AttachmentOwner {
public:
    using Object::Object;
    virtual void process(ShapeDocument& document) = 0;

protected:
    bool accepts(const Object& object) const override { return object.type() == QZ_T_SHAPE_RESOURCE; }
    // MISSING_SHAPE_KNOWLEDGE without a resource; the first run error a
    // resource carries.
    void checkKnowledge() const;
};

class ShapeRecognizer : public ShapeProcessor {
public:
    ShapeRecognizer() : ShapeProcessor(QZ_T_SHAPE_RECOGNIZER) {}
    static Ref<Object> create(Engine& engine);

    // The models of the first attached resource that names any, else the
    // engine's own list. A change of the attachments that changes the labels
    // makes new models (the ones lent before are then gone).
    const std::vector<Ref<ShapeModel>>& models();
    ShapeRules rules();
    // The first attached shape answer, or null.
    const ShapeAnswer* answer() const;

    void process(ShapeDocument& document) override;

private:
    std::vector<Ref<ShapeModel>> models_;
};

class ShapeBeautifier : public ShapeProcessor {
public:
    ShapeBeautifier() : ShapeProcessor(QZ_T_SHAPE_BEAUTIFIER) {}
    static Ref<Object> create(Engine& engine);

    void process(ShapeDocument& document) override;
};

} // namespace qzengine
