// The parse tree as engine objects: terminals (5005), non-terminals (5006)
// with the cells (5009) and lines (5010) of grids, rules (5007) and rules with
// a grid (5011), and the corrections a run found. Nodes never change once
// built; each holds its children, so a tree lives as long as its root.
#pragma once

#include "engine/core/object.h"
#include "engine/include/qz_engine_math.h"
#include "engine/kinds/math/math_tree.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace qzengine {

class Engine;

class MathTerminal : public Object {
public:
    struct Candidate {
        std::string label;
        float score;
    };
    MathTerminal(std::vector<Candidate> candidates, int32_t selected, std::string symbolName,
                 std::vector<qzInkRangeF> ranges);

    const std::vector<Candidate>& candidates() const { return candidates_; }
    int32_t selected() const { return selected_; }
    const std::string& symbolName() const { return symbolName_; }
    const std::vector<qzInkRangeF>& ranges() const { return ranges_; }

private:
    std::vector<Candidate> candidates_;
    int32_t selected_;
    std::string symbolName_;
    std::vector<qzInkRangeF> ranges_;
};

class MathNonTerminal : public Object {
public:
    MathNonTerminal(qzTypeId type, std::vector<Ref<Object>> candidates, int32_t selected,
                    std::vector<qzInkRangeF> ranges);

    const std::vector<Ref<Object>>& candidates() const { return candidates_; }
    int32_t selected() const { return selected_; }
    const std::vector<qzInkRangeF>& ranges() const { return ranges_; }

private:
    std::vector<Ref<Object>> candidates_;
    int32_t selected_;
    std::vector<qzInkRangeF> ranges_;
};

// A non-terminal placed in a grid: a cell (first row, last row, first column,
// last column) or a line (orientation, position, first column, last column).
template <qzTypeId Type>
class MathPlaced : public MathNonTerminal {
public:
    MathPlaced(Ref<Object> content, std::vector<qzInkRangeF> ranges, const std::array<int32_t, 4>& record)
        : MathNonTerminal(Type, {std::move(content)}, 0, std::move(ranges)), record_(record)
    {
    }
    const std::array<int32_t, 4>& record() const { return record_; }

private:
    std::array<int32_t, 4> record_;
};
using MathCell = MathPlaced<QZ_T_MATH_CELL>;
using MathLine = MathPlaced<QZ_T_MATH_LINE>;

class MathRule : public Object {
public:
    // A null child is an absent one.
    MathRule(std::string name, std::vector<Ref<Object>> children);

    const std::string& name() const { return name_; }
    const std::vector<Ref<Object>>& children() const { return children_; }

protected:
    MathRule(qzTypeId type, std::string name, std::vector<Ref<Object>> children);

private:
    std::string name_;
    std::vector<Ref<Object>> children_;
};

class MathGridRule : public MathRule {
public:
    MathGridRule(std::string name, std::vector<Ref<Object>> children, const std::array<int32_t, 2>& grid)
        : MathRule(QZ_T_MATH_GRID_RULE, std::move(name), std::move(children)), grid_(grid)
    {
    }
    const std::array<int32_t, 2>& grid() const { return grid_; }

private:
    std::array<int32_t, 2> grid_;
};

// Of no parse-tree type: the writers' "unknown node type".
class MathForeignNode : public Object {
public:
    MathForeignNode() : Object(QZ_T_MATH_FOREIGN_NODE) {}
};

class MathCorrection : public Object {
public:
    MathCorrection(std::vector<qzInkRangeF> scratch, std::vector<qzInkRangeF> erased)
        : Object(QZ_T_MATH_CORRECTION), scratch_(std::move(scratch)), erased_(std::move(erased))
    {
    }
    const std::vector<qzInkRangeF>& scratch() const { return scratch_; }
    const std::vector<qzInkRangeF>& erased() const { return erased_; }

private:
    std::vector<qzInkRangeF> scratch_;
    std::vector<qzInkRangeF> erased_;
};

// Builds a checked description (checkTree) into nodes. unitPoints holds the
// point count of each input unit (0 for a character), against which a last
// point of -1 is resolved: the unit's last point, 0 for a unit the input does
// not have.
Ref<Object> buildTree(Engine& engine, const NodeSpec& root, std::span<const int32_t> unitPoints);
std::vector<qzInkRangeF> resolveRanges(const std::vector<InkRangeSpec>& ranges, std::span<const int32_t> unitPoints);

} // namespace qzengine
