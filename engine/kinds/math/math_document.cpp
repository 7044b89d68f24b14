#include "engine/kinds/math/math_document.h"

#include "engine/core/error.h"

namespace qzengine {

namespace {

// No input holds more units (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxUnits = 100000;

} // namespace

MathDocument::MathDocument() : Object(QZ_T_MATH_DOCUMENT) {}

void MathDocument::addUnit(Unit unit)
{
    require(units_.size() < kMaxUnits, QZ_E_INPUT_LIMIT_EXCEEDED);
    units_.push_back(std::move(unit));
}

void MathDocument::addStroke(std::vector<float> points)
{
    Unit unit;
    unit.points = std::move(points);
    addUnit(std::move(unit));
}

void MathDocument::addCharacter(const CharacterCandidates& candidates, const std::array<float, 4>& box)
{
    Unit unit;
    unit.character = true;
    unit.candidates = candidates.candidates();
    unit.box = box;
    addUnit(std::move(unit));
}

std::vector<int32_t> MathDocument::unitPoints() const
{
    std::vector<int32_t> points;
    points.reserve(units_.size());
    for (const Unit& unit : units_)
        points.push_back(static_cast<int32_t>(unit.points.size() / 2));
    return points;
}

void MathDocument::setResult(Ref<Object> tree, std::vector<Ref<MathCorrection>> corrections)
{
    tree_ = std::move(tree);
    corrections_ = std::move(corrections);
}

} // namespace qzengine
