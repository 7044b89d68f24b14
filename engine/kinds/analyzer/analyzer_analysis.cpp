/*
 * Turns the plain values of an analysis into the objects a document hands out. buildAnalysis
 * drives it: one Builder makes text lines, tables and shapes first, then the groups, because a
 * group's elements by index are looked up among objects already made. GroupOrder supplies the
 * sequence for the groups, children before parents, and refuses circles and deep chains. The
 * Builder holds the stroke point counts and a lazily made layout of the whole document, which its
 * methods share.
 */
#include "engine/kinds/analyzer/analyzer_analysis.h"

#include "engine/core/engine.h"
#include "engine/kinds/analyzer/analyzer_labels.h"

#include <algorithm>

namespace qzengine {

AnalyzerTextLine::AnalyzerTextLine(const TextLineValue& value, Ref<TextResult> label,
                                   std::vector<Ref<AnalyzerUnderline>> underlines)
    : Object(QZ_T_ANALYZER_TEXT_LINE),
      geometry_(value.geometry),
      ranges_(value.ranges),
      label_(std::move(label)),
      underlines_(std::move(underlines))
{
}

// Ranges are copied as they come, so Builder::table resolves their last points before it calls
// this. The engine is needed because ruling lines and cells are objects of their own.
AnalyzerTable::AnalyzerTable(Engine& engine, const TableValue& value)
    : Object(QZ_T_ANALYZER_TABLE), size_(value.size), ranges_(value.ranges)
{
    for (const auto& ends : value.rulingLines)
        rulingLines_.push_back(engine.make<AnalyzerRulingLine>(ends));
    for (const qzAnalyzerCell& cell : value.cells)
        cells_.push_back(engine.make<AnalyzerCell>(cell));
}

namespace {

// Depth-first sort of the groups. Open marks a group whose children are still being visited, so
// meeting it again means a circle. One object serves one call of order(), which moves the result
// out.
class GroupOrder {
public:
    explicit GroupOrder(const std::vector<GroupValue>& groups)
        : groups_(groups), state_(groups.size(), State::New), height_(groups.size(), 0)
    {
    }

    std::optional<std::vector<size_t>> order()
    {
        // Starts from each group in turn, since some may be named by no other; groups already
        // reached return at once.
        for (size_t g = 0; g < groups_.size(); ++g)
            if (!visit(g, 1))
                return std::nullopt;
        return std::move(order_);
    }

private:
    enum class State { New, Open, Done };

    // Children first; false for a circle or a chain deeper than allowed.
    bool visit(size_t g, size_t depth)
    {
        if (state_[g] == State::Done)
            return true;
        if (state_[g] == State::Open || depth > kMaxGroupNesting)
            return false;
        state_[g] = State::Open;
        size_t height = 1;
        for (const ElementValue& element : groups_[g].elements) {
            // Only a group named by index adds an edge to the sort. Other elements and indexes out
            // of range are passed over.
            if (!element.byIndex || element.type != QZ_T_ANALYZER_GROUP || element.index < 0 ||
                static_cast<size_t>(element.index) >= groups_.size())
                continue;
            const size_t child = static_cast<size_t>(element.index);
            if (!visit(child, depth + 1))
                return false;
            // Height counts the groups on the longest chain downwards: a group without child
            // groups has 1, its parent 2.
            height = std::max(height, height_[child] + 1);
        }
        // The depth test alone misses chains joined to a finished part. If groups 0 to 63 form a
        // chain, 0 has height 64; when group 64 names 0, the visit returns at once at depth 2, yet
        // the height becomes 65 and is refused.
        if (height > kMaxGroupNesting)
            return false;
        height_[g] = height;
        state_[g] = State::Done;
        // Appended only after all its children, which is what lets buildAnalysis fill groups in
        // this order.
        order_.push_back(g);
        return true;
    }

    const std::vector<GroupValue>& groups_;
    std::vector<State> state_;
    std::vector<size_t> height_;
    std::vector<size_t> order_;
};

// Makes the objects for one document. It keeps references to the engine and the ink, so both must
// outlive it.
class Builder {
public:
    Builder(Engine& engine, const DocumentInk& ink) : engine_(engine), ink_(ink)
    {
        // Indexed by stroke number, as the ranges are; needed to replace a last point of -1. With
        // 10 points in a stroke, -1 stands for point 9.
        for (const ShapeStroke& stroke : ink.strokes)
            pointCounts_.push_back(stroke.size());
    }

    std::vector<qzInkRangeF> resolved(std::vector<qzInkRangeF> ranges) const
    {
        // A segment carries the one rule for "the last point".
        ShapeSegment carrier;
        carrier.ranges = std::move(ranges);
        resolveLastPoints(carrier, pointCounts_);
        return std::move(carrier.ranges);
    }

    Ref<AnalyzerTextLine> line(const TextLineValue& value)
    {
        TextLineValue line = value;
        // Done before the label is made, because plainLabel shares out these ranges and needs real
        // last points.
        line.ranges = resolved(value.ranges);
        std::vector<Ref<AnalyzerUnderline>> underlines;
        for (UnderlineValue underline : value.underlines) {
            underline.ranges = resolved(std::move(underline.ranges));
            underlines.push_back(engine_.make<AnalyzerUnderline>(std::move(underline)));
        }
        // A scripted answer wins over a plain text, and either wins over a reading made already.
        // With none of them the label stays null and the line has no TextResult.
        std::shared_ptr<const CandidateList> label = value.label.made;
        if (value.label.answer)
            label = resolveTextAnswer(*value.label.answer, documentRow()).candidates;
        else if (value.label.text)
            label = plainLabel(*value.label.text, line.ranges);
        Ref<TextResult> result = label ? engine_.make<TextResult>(std::move(label)) : nullptr;
        return engine_.make<AnalyzerTextLine>(line, std::move(result), std::move(underlines));
    }

    Ref<AnalyzerTable> table(const TableValue& value)
    {
        TableValue table = value;
        table.ranges = resolved(value.ranges);
        return engine_.make<AnalyzerTable>(engine_, table);
    }

    // Taken by value because last points are resolved in place; afterwards the segment is shared
    // as const.
    Ref<AnalyzerShape> shape(ShapeSegment segment)
    {
        resolveLastPoints(segment, pointCounts_);
        return engine_.make<AnalyzerShape>(
            makeShapeSegment(engine_, std::make_shared<const ShapeSegment>(std::move(segment))));
    }

    // The groups list may still have empty slots, but every group named by index here must already
    // be in it.
    Ref<AnalyzerGroup> group(const GroupValue& value, const Analysis& analysis,
                             const std::vector<Ref<AnalyzerGroup>>& groups)
    {
        std::vector<Ref<Object>> elements;
        for (const ElementValue& element : value.elements)
            elements.push_back(element.byIndex ? byIndex(element, analysis, groups) : inPlace(element, analysis, groups));
        return engine_.make<AnalyzerGroup>(value.type, std::move(elements));
    }

private:
    // Does no bounds checks: the indexes must have been checked beforehand. For a cell, index
    // picks the table and cell the entry within it.
    static Ref<Object> byIndex(const ElementValue& element, const Analysis& analysis,
                               const std::vector<Ref<AnalyzerGroup>>& groups)
    {
        const auto at = [](const auto& list, int32_t index) -> Ref<Object> { return list[static_cast<size_t>(index)]; };
        switch (element.type) {
        case QZ_T_ANALYZER_TEXT_LINE:
            return at(analysis.textLines, element.index);
        case QZ_T_ANALYZER_CELL:
            return at(analysis.tables[static_cast<size_t>(element.index)]->cells(), element.cell);
        case QZ_T_ANALYZER_SHAPE:
            return at(analysis.shapes, element.index);
        default:
            return at(groups, element.index);
        }
    }

    // Makes a new object through the same methods as the document's own, so ranges and labels are
    // resolved alike. One of the four pointers must be set; the group is the last resort and is
    // dereferenced untested.
    Ref<Object> inPlace(const ElementValue& element, const Analysis& analysis,
                        const std::vector<Ref<AnalyzerGroup>>& groups)
    {
        if (element.line)
            return line(*element.line);
        if (element.cellValue)
            return engine_.make<AnalyzerCell>(*element.cellValue);
        if (element.shape)
            return shape(*element.shape);
        return group(*element.group, analysis, groups);
    }

    // Laid out when the first scripted text answer asks for it and then reused for later lines.
    const LayoutData& documentRow()
    {
        if (!documentRow_)
            documentRow_ = documentLayout(ink_);
        return *documentRow_;
    }

    Engine& engine_;
    const DocumentInk& ink_;
    std::vector<size_t> pointCounts_;
    SharedLayout documentRow_;
};

} // namespace

std::optional<std::vector<size_t>> groupOrder(const std::vector<GroupValue>& groups)
{
    return GroupOrder(groups).order();
}

Analysis buildAnalysis(Engine& engine, const AnalysisValues& values, const DocumentInk& ink)
{
    Builder builder(engine, ink);
    Analysis analysis;
    analysis.strokeTypes = values.strokeTypes;
    // Both pads and cuts: types 1, 1, 5 become 1, 1, 5, 1, 1 for five strokes and 1, 1 for two.
    analysis.strokeTypes.resize(ink.strokes.size(), QZ_STROKE_TEXT);
    for (const TextLineValue& line : values.textLines)
        analysis.textLines.push_back(builder.line(line));
    for (const TableValue& table : values.tables)
        analysis.tables.push_back(builder.table(table));
    for (const ShapeSegment& shape : values.shapes)
        analysis.shapes.push_back(builder.shape(shape));
    const std::optional<std::vector<size_t>> order = groupOrder(values.groups);
    require(order.has_value(), QZ_E_INVALID_CONFIGURATION);
    // Sized in advance so each group keeps the index of its value whatever the order of making. If
    // group 0 names group 1, the order is 1, 0, and slot 1 is filled before slot 0 is built.
    std::vector<Ref<AnalyzerGroup>> groups(values.groups.size());
    for (size_t g : *order)
        groups[g] = builder.group(values.groups[g], analysis, groups);
    analysis.groups = std::move(groups);
    return analysis;
}

} // namespace qzengine
