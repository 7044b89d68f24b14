/*
 * Builds up an input's layout of rows and items and hands out snapshots of it. Layouts are shared
 * and copied on write: each change goes through mutableLayout, which drops the input's own
 * snapshot and copies the layout if somebody else still holds it. The adding methods test their
 * limits against the current layout before they ask for a mutable one, so a refused call changes
 * nothing and keeps the snapshot.
 */
#include "engine/kinds/text/text_input.h"

#include "engine/core/character_candidates.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace qzengine {

size_t bestAlternative(const std::vector<Alternative>& alternatives)
{
    // An empty list also answers 0, so callers must make sure there is an alternative before
    // indexing with the result.
    size_t best = 0;
    for (size_t i = 1; i < alternatives.size(); ++i)
        if (alternatives[i].probability > alternatives[best].probability)
            best = i;
    return best;
}

std::vector<Alternative> byProbability(const std::vector<Alternative>& alternatives)
{
    std::vector<Alternative> sorted = alternatives;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Alternative& a, const Alternative& b) { return a.probability > b.probability; });
    return sorted;
}

std::vector<Alternative> alternativesOf(const CharacterCandidates& list)
{
    require(!list.candidates().empty(), QZ_E_INVALID_ARGUMENT);
    std::vector<Alternative> out;
    for (const CharacterCandidates::Candidate& candidate : list.candidates())
        out.push_back({candidate.label, candidate.probability});
    return out;
}

const LayoutItem* LayoutData::item(long row, long index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return nullptr;
    const std::vector<LayoutItem>& items = rows[static_cast<size_t>(row)].items;
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    return &items[static_cast<size_t>(index)];
}

int32_t LayoutData::lastPoint(long row, long index) const
{
    const LayoutItem* found = item(row, index);
    if (found == nullptr || found->points.size() < 2)
        return 0;
    // Points are stored as x, y pairs: 6 floats are 3 points, and the last index is 6 / 2 - 1 = 2.
    return static_cast<int32_t>(found->points.size() / 2 - 1);
}

InputLayout::InputLayout(SharedLayout layout, qzTypeId inputType)
    : Object(QZ_T_INPUT_LAYOUT), layout_(std::move(layout)), inputType_(inputType)
{
}

TextInput::TextInput(qzTypeId type) : Object(type), layout_(std::make_shared<LayoutData>()) {}

Ref<Object> TextInput::create(Engine& engine) { return engine.make<TextInput>(); }

InputLayout& TextInput::snapshot(Engine& engine)
{
    // Calls with no change between them return the same object, so callers may compare snapshots
    // by identity.
    if (!snapshot_ || snapshot_->shared() != layout_)
        snapshot_ = engine.make<InputLayout>(layout_, type());
    return *snapshot_;
}

LayoutData& TextInput::mutableLayout()
{
    // A snapshot nobody retained goes; one that was retained keeps the old
    // layout, which is copied rather than changed under it.
    snapshot_ = nullptr;
    // Counted after the snapshot is dropped: its share would otherwise force a copy on the first
    // change after each snapshot.
    if (layout_.use_count() > 1)
        layout_ = std::make_shared<LayoutData>(*layout_);
    // Casting const away is allowed because the layouts are all created as non-const LayoutData,
    // and by now this input is the sole holder.
    return const_cast<LayoutData&>(*layout_);
}

void TextInput::clear()
{
    snapshot_ = nullptr;
    // A new layout takes the old one's place instead of emptying it, so retained snapshots keep
    // their contents.
    layout_ = std::make_shared<LayoutData>();
    openUnits_.clear();
    resolution_ = 0;
    guideBox_ = {};
    guideLines_ = {};
    cleared();
}

void TextInput::startUnit(uint32_t unitType)
{
    require(unitType == QZ_UNIT_GROUP || (unitType >= QZ_UNIT_CHAR && unitType <= QZ_UNIT_MULTI_LINE_TEXT),
            QZ_E_INVALID_ARGUMENT);
    require(layout_->rows.size() < kMaxInputRows, QZ_E_INPUT_LIMIT_EXCEEDED);
    // Every unit opens a row of its own, nested ones too. Ending a unit opens none, so items added
    // after an inner unit ends still go to that unit's row.
    mutableLayout().rows.emplace_back();
    openUnits_.push_back(unitType);
}

void TextInput::endUnit(uint32_t unitType)
{
    // Units close in reverse order of opening, each with the type it was opened with.
    require(!openUnits_.empty() && openUnits_.back() == unitType, QZ_E_UNMATCHED_INPUT_UNIT);
    openUnits_.pop_back();
}

void TextInput::addItem(LayoutItem item)
{
    size_t textBytes = 0;
    for (const Alternative& text : item.texts)
        textBytes += text.label.size();
    const size_t points = item.points.size() / 2;
    // Room is computed by subtracting from the limit: the totals never exceed it, so the
    // subtraction cannot wrap, whereas a sum with a huge new size could.
    require(layout_->itemCount < kMaxInputItems && points <= kMaxStrokePoints &&
                points <= kMaxInputPoints - layout_->pointCount && textBytes <= kMaxInputTextBytes - layout_->textBytes,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    require(layout_->rows.empty() || layout_->rows.back().items.size() < kMaxRowItems, QZ_E_INPUT_LIMIT_EXCEEDED);
    LayoutData& layout = mutableLayout();
    if (layout.rows.empty())
        layout.rows.emplace_back();
    layout.rows.back().items.push_back(std::move(item));
    ++layout.itemCount;
    layout.pointCount += points;
    layout.textBytes += textBytes;
}

void TextInput::addTyped(std::string text)
{
    require(layout_->itemCount < kMaxInputItems && text.size() <= kMaxInputTextBytes - layout_->textBytes,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    LayoutData& layout = mutableLayout();
    if (layout.rows.empty())
        layout.rows.emplace_back();
    LayoutRow& row = layout.rows.back();
    ++layout.itemCount;
    layout.textBytes += text.size();
    // Records the position among the row's items: text typed after two strokes gets 2, and a third
    // stroke then follows it.
    row.typed.push_back({row.items.size(), std::move(text)});
}

void TextInput::extendLastItem(size_t row, size_t item, const float* xy, size_t pairs)
{
    const LayoutItem* stroke = layout_->item(static_cast<long>(row), static_cast<long>(item));
    require(stroke != nullptr && stroke->kind == QZ_ITEM_POINTS, QZ_E_INVALID_STATE);
    require(stroke->points.size() / 2 + pairs <= kMaxStrokePoints && pairs <= kMaxInputPoints - layout_->pointCount,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    LayoutData& layout = mutableLayout();
    // Looked up again because mutableLayout may have copied the layout, in which case the pointer
    // found above still refers to the old one.
    std::vector<float>& points = layout.rows[row].items[item].points;
    points.insert(points.end(), xy, xy + 2 * pairs);
    layout.pointCount += pairs;
}

void StringCandidates::add(std::string label, float probability)
{
    // Written so that NaN is refused too.
    require(probability >= 0.0f && probability <= 1.0f, QZ_E_INVALID_ARGUMENT);
    // No more than one input could take.
    require(candidates_.size() < kMaxInputItems && label.size() <= kMaxInputTextBytes - bytes_,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    // Counted before the move, after which the label's size can no longer be relied on.
    bytes_ += label.size();
    candidates_.push_back({std::move(label), probability});
}

float finite(float value)
{
    require(std::isfinite(value), QZ_E_INVALID_ARGUMENT);
    return value;
}

} // namespace qzengine
