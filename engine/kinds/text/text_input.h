// The ink input (108): what a field sends to be recognized, kept as a layout
// of rows (one per input unit) of items (strokes, strings, characters), and
// the immutable snapshots of that layout that results keep (the object
// support's native objects). The keyboard input derives from it; the ink
// search kind binds it to its indexers.
#pragma once

#include "engine/include/qz_engine_text.h"
#include "engine/core/object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qzengine {

class CharacterCandidates;
class Engine;
class Registry;

// What an input holds at most (INPUT_LIMIT_EXCEEDED): the rows and items
// stay within what a 16-bit range record can name.
constexpr size_t kMaxInputRows = 32767;
constexpr size_t kMaxRowItems = 32767;
constexpr size_t kMaxInputItems = 100000;
constexpr size_t kMaxStrokePoints = 1000000;
constexpr size_t kMaxInputPoints = 10000000;
constexpr size_t kMaxInputTextBytes = 256 * 1024;

struct Alternative {
    std::string label; // UTF-8
    float probability;
};

// The candidate a default reading takes: the most probable, the first of equals.
size_t bestAlternative(const std::vector<Alternative>& alternatives);
// The alternatives from the most probable down, equals in their order.
std::vector<Alternative> byProbability(const std::vector<Alternative>& alternatives);

// The candidates of a character list (INVALID_ARGUMENT when it has none).
std::vector<Alternative> alternativesOf(const CharacterCandidates& list);

struct LayoutItem {
    int32_t kind = QZ_ITEM_POINTS;
    std::vector<float> points;      // x, y pairs of a stroke
    std::array<float, 4> box{};     // x, y, width, height of a boxed character
    std::vector<Alternative> texts; // a string (one), string candidates, character candidates
    int32_t strokeId = -1;
};

// Text typed on a keyboard: part of the recognized text, but no item.
struct TypedText {
    size_t beforeItem; // the number of the row's items that came before it
    std::string text;
};

struct LayoutRow {
    std::vector<LayoutItem> items;
    std::vector<TypedText> typed;
};

struct LayoutData {
    std::vector<LayoutRow> rows;
    size_t itemCount = 0; // typed texts included
    size_t pointCount = 0;
    size_t textBytes = 0;

    // The item, or null when the layout has none there.
    const LayoutItem* item(long row, long index) const;
    // The index of an item's last point; 0 for items without points and for
    // items the layout does not have.
    int32_t lastPoint(long row, long index) const;
};

// An immutable layout, shared by the input and everything that keeps it.
using SharedLayout = std::shared_ptr<const LayoutData>;

// A snapshot of an input's layout (QZ_T_INPUT_LAYOUT).
class InputLayout : public Object {
public:
    InputLayout(SharedLayout layout, qzTypeId inputType);
    const LayoutData& layout() const { return *layout_; }
    const SharedLayout& shared() const { return layout_; }
    // The type of the input it was taken from.
    qzTypeId inputType() const { return inputType_; }

private:
    SharedLayout layout_;
    qzTypeId inputType_;
};

class TextInput : public Object {
public:
    explicit TextInput(qzTypeId type = QZ_T_TEXT_INPUT);
    static Ref<Object> create(Engine& engine);

    const SharedLayout& layout() const { return layout_; }
    // The current layout as an object the input holds (borrowed by callers).
    InputLayout& snapshot(Engine& engine);
    // Whether its strokes are taps on a keyboard rather than handwriting.
    virtual bool strokesAreTaps() const { return false; }

    void clear();
    void startUnit(uint32_t unitType);
    void endUnit(uint32_t unitType);
    // Items go to the last row, made when there is none.
    void addItem(LayoutItem item);
    void addTyped(std::string text);
    // Appends x, y pairs to the last item, which must be a stroke.
    void extendLastItem(size_t row, size_t item, const float* xy, size_t pairs);
    size_t rowCount() const { return layout_->rows.size(); }

    void setResolution(float dpi) { resolution_ = dpi; }
    void setGuideBox(const std::array<float, 4>& box) { guideBox_ = box; }
    // count, first baseline, gap, to mid, to ascender, to descender; the
    // numbers a call does not give are 0.
    void setGuideLines(const std::array<float, 6>& lines) { guideLines_ = lines; }

protected:
    // The layout to change, copied first when a snapshot or result shares it.
    LayoutData& mutableLayout();
    virtual void cleared() {}

private:
    SharedLayout layout_;
    Ref<InputLayout> snapshot_;
    std::vector<uint32_t> openUnits_;
    float resolution_ = 0;
    std::array<float, 4> guideBox_{};
    std::array<float, 6> guideLines_{};
};

// String candidates (114): the alternatives of one typed string.
class StringCandidates : public Object {
public:
    StringCandidates() : Object(QZ_T_STRING_CANDIDATES) {}
    const std::vector<Alternative>& candidates() const { return candidates_; }
    void add(std::string label, float probability);

private:
    std::vector<Alternative> candidates_;
    size_t bytes_ = 0;
};

// A float argument that must be a finite number (INVALID_ARGUMENT).
float finite(float value);

void registerTextInput(Registry& registry);

} // namespace qzengine
