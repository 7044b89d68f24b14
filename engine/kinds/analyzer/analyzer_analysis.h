// What an analysis holds, first as values (what the engine's own analysis
// finds and what a scripted answer writes), then as the objects a document
// hands out: text lines (2005) with their underlines, tables with their
// ruling lines and cells (2007), shapes (2009) and groups (2010). Objects are
// made once per run and never change; a group holds the very objects the
// document holds.
#pragma once

#include "engine/core/object.h"
#include "engine/include/qz_engine_analyzer.h"
#include "engine/kinds/shape/shape_segment.h"
#include "engine/kinds/shape/stroke_geometry.h"
#include "engine/kinds/text/text_answer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qzengine {

// --- values ---

// How a line reads: nothing, a reading made already, a scripted text answer,
// or a plain text whose words share out the line's ink.
struct LabelValue {
    std::shared_ptr<const CandidateList> made;
    std::shared_ptr<const TextAnswer> answer;
    std::optional<std::string> text;
};

struct UnderlineValue {
    std::array<int32_t, 2> characters{};
    std::vector<qzInkRangeF> ranges;
};

struct TextLineValue {
    std::array<float, 7> geometry{};
    std::vector<qzInkRangeF> ranges;
    LabelValue label;
    std::vector<UnderlineValue> underlines;
};

struct TableValue {
    std::array<int32_t, 2> size{};
    std::vector<qzInkRangeF> ranges;
    std::vector<std::array<float, 4>> rulingLines;
    std::vector<qzAnalyzerCell> cells;
};

struct GroupValue;

// A group's element: an object of the document by its index, or one given
// in place, which the document does not hold.
struct ElementValue {
    qzTypeId type = QZ_T_ANALYZER_TEXT_LINE;
    bool byIndex = false;
    int32_t index = -1; // a cell's table
    int32_t cell = -1;
    std::shared_ptr<const TextLineValue> line;
    std::shared_ptr<const qzAnalyzerCell> cellValue;
    std::shared_ptr<const ShapeSegment> shape;
    std::shared_ptr<const GroupValue> group;
};

struct GroupValue {
    int32_t type = QZ_GROUP_PARAGRAPH;
    std::vector<ElementValue> elements;
};

struct AnalysisValues {
    // Per stroke of the document; strokes past the end are text.
    std::vector<int32_t> strokeTypes;
    std::vector<TextLineValue> textLines;
    std::vector<TableValue> tables;
    std::vector<ShapeSegment> shapes;
    std::vector<GroupValue> groups;
};

// --- objects ---

class AnalyzerUnderline : public Object {
public:
    explicit AnalyzerUnderline(UnderlineValue value) : Object(QZ_T_ANALYZER_UNDERLINE), value_(std::move(value)) {}
    const UnderlineValue& value() const { return value_; }

private:
    UnderlineValue value_;
};

class TextResult;

class AnalyzerTextLine : public Object {
public:
    AnalyzerTextLine(const TextLineValue& value, Ref<TextResult> label, std::vector<Ref<AnalyzerUnderline>> underlines);
    const std::array<float, 7>& geometry() const { return geometry_; }
    const std::vector<qzInkRangeF>& ranges() const { return ranges_; }
    const Ref<TextResult>& label() const { return label_; }
    const std::vector<Ref<AnalyzerUnderline>>& underlines() const { return underlines_; }

private:
    std::array<float, 7> geometry_;
    std::vector<qzInkRangeF> ranges_;
    Ref<TextResult> label_;
    std::vector<Ref<AnalyzerUnderline>> underlines_;
};

class AnalyzerRulingLine : public Object {
public:
    explicit AnalyzerRulingLine(const std::array<float, 4>& ends) : Object(QZ_T_ANALYZER_RULING_LINE), ends_(ends) {}
    const std::array<float, 4>& ends() const { return ends_; }

private:
    std::array<float, 4> ends_;
};

class AnalyzerCell : public Object {
public:
    explicit AnalyzerCell(const qzAnalyzerCell& cell) : Object(QZ_T_ANALYZER_CELL), cell_(cell) {}
    const qzAnalyzerCell& cell() const { return cell_; }

private:
    qzAnalyzerCell cell_;
};

class AnalyzerTable : public Object {
public:
    AnalyzerTable(Engine& engine, const TableValue& value);
    const std::array<int32_t, 2>& size() const { return size_; }
    const std::vector<qzInkRangeF>& ranges() const { return ranges_; }
    const std::vector<Ref<AnalyzerRulingLine>>& rulingLines() const { return rulingLines_; }
    const std::vector<Ref<AnalyzerCell>>& cells() const { return cells_; }

private:
    std::array<int32_t, 2> size_;
    std::vector<qzInkRangeF> ranges_;
    std::vector<Ref<AnalyzerRulingLine>> rulingLines_;
    std::vector<Ref<AnalyzerCell>> cells_;
};

class AnalyzerShape : public Object {
public:
    explicit AnalyzerShape(Ref<Object> segment) : Object(QZ_T_ANALYZER_SHAPE), segment_(std::move(segment)) {}
    const Ref<Object>& segment() const { return segment_; }

private:
    Ref<Object> segment_;
};

class AnalyzerGroup : public Object {
public:
    AnalyzerGroup(int32_t type, std::vector<Ref<Object>> elements)
        : Object(QZ_T_ANALYZER_GROUP), type_(type), elements_(std::move(elements))
    {
    }
    int32_t groupType() const { return type_; }
    const std::vector<Ref<Object>>& elements() const { return elements_; }

private:
    int32_t type_;
    std::vector<Ref<Object>> elements_;
};

struct Analysis {
    std::vector<int32_t> strokeTypes;
    std::vector<Ref<AnalyzerTextLine>> textLines;
    std::vector<Ref<AnalyzerTable>> tables;
    std::vector<Ref<AnalyzerShape>> shapes;
    std::vector<Ref<AnalyzerGroup>> groups;
};

// The strokes an analysis is made for, as sent.
struct DocumentInk {
    const std::vector<ShapeStroke>& strokes;
};

// The groups in an order where each comes after the groups it names, or
// nothing when they name each other in a circle or more than kMaxGroupNesting
// deep (so that neither making nor freeing them recurses far). Indexes out
// of range are not looked at.
constexpr size_t kMaxGroupNesting = 64;
std::optional<std::vector<size_t>> groupOrder(const std::vector<GroupValue>& groups);

// The objects of the analysis. Ranges whose last point is -1 are made the
// stroke's last point; labels are read against the document; a group's
// element by index becomes that object of the analysis (the values were
// checked: indexes exist and groups make no circle).
Analysis buildAnalysis(Engine& engine, const AnalysisValues& values, const DocumentInk& ink);

} // namespace qzengine
