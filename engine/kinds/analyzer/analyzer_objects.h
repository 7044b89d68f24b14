// The analyzer (2000) and its document of strokes (2001), which keeps the
// analysis of the last run for as long as it lives.
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/kinds/analyzer/analyzer_analysis.h"
#include "engine/kinds/shape/stroke_geometry.h"

#include <vector>

namespace qzengine {

// What a document holds at most (INPUT_LIMIT_EXCEEDED): its strokes stay
// within what the 16-bit ranges of a label can name.
constexpr size_t kMaxAnalyzerStrokes = 32767;
constexpr size_t kMaxAnalyzerStrokePoints = 1000000;
constexpr size_t kMaxAnalyzerPoints = 10000000;

class AnalyzerDocument : public Object {
public:
    AnalyzerDocument() : Object(QZ_T_ANALYZER_DOCUMENT) {}
    static Ref<Object> create(Engine& engine);

    void addStroke(ShapeStroke stroke);
    const std::vector<ShapeStroke>& strokes() const { return strokes_; }
    void setResolution(float dpi) { resolution_ = dpi; }

    const Analysis& analysis() const { return analysis_; }
    void setAnalysis(Analysis analysis) { analysis_ = std::move(analysis); }

private:
    std::vector<ShapeStroke> strokes_;
    size_t points_ = 0;
    float resolution_ = 0;
    Analysis analysis_;
};

class Analyzer : public Object, public AttachmentOwner {
public:
    Analyzer() : Object(QZ_T_ANALYZER) {}
    static Ref<Object> create(Engine& engine);

    // Leaves in the document the first scripted analysis found, else the
    // engine's own.
    void analyze(Engine& engine, AnalyzerDocument& document);

protected:
    bool accepts(const Object& object) const override;
};

// The interface tables of the analyzer's objects (analyzer_tables.cpp).
void registerAnalyzerTables(Registry& registry);

} // namespace qzengine
