#include "document/script_ink.h"

#include "document/number_text.h"
#include "document/painter.h"
#include "document/parallel_tasks.h"
#include "document/script_values.h"
#include "document/usable_cores.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <utility>

namespace quillane {

namespace {

bool isAnyOf(const std::wstring& command, std::initializer_list<std::wstring_view> words)
{
    return std::any_of(words.begin(), words.end(), [&command](std::wstring_view w) { return equalsIgnoringCase(command, w); });
}

// The arguments of the "AddStroke2" line of a page stroke, its numbers as
// putNumber writes them.
std::wstring strokeLineText(std::size_t number, const Stroke& points)
{
    std::wstring text = std::to_wstring(number);
    text.reserve(text.size() + points.size() * 2 * 12);
    char written[floatTextCapacity];
    for (const Point& p : points) {
        text += L' ';
        text.append(written, putNumber(written, p.x, FloatNotation::General));
        text += L' ';
        text.append(written, putNumber(written, p.y, FloatNotation::General));
    }
    return text;
}

// A page stroke's line that carries the points its text reads back as. It
// keeps no copy of the page's points: six significant digits read back as a
// float write the same six digits again, so the points read back write the
// text, and a stroke reads back as them exactly when its line would be this.
class PageStrokeLine final : public CarriedStroke {
public:
    PageStrokeLine(std::int32_t number, Stroke read) : CarriedStroke(number, std::move(read)) {}

    // Whether the points read back as those carried, bit for bit.
    bool standsFor(const Stroke& points) const
    {
        const Stroke& read = this->points();
        if (points.size() != read.size())
            return false;
        constexpr std::size_t kChunk = 64;
        Point chunk[kChunk];
        for (std::size_t at = 0; at < points.size(); at += kChunk) {
            const std::size_t count = std::min(kChunk, points.size() - at);
            if (!readGeneralPoints(points.data() + at, count, chunk) ||
                std::memcmp(chunk, read.data() + at, count * sizeof(Point)) != 0)
                return false;
        }
        return true;
    }

private:
    std::wstring writeText() const override { return strokeLineText(static_cast<std::size_t>(number()), points()); }
};

// The page stroke lines an earlier segmentation made, by stroke number: a
// stroke unchanged since takes its line again instead of working out its
// points anew (running recognition again, or another kind, on the same ink).
// A line is taken over once, moved out of the earlier script.
class MadeStrokeLines {
public:
    MadeStrokeLines(Script& made, std::size_t strokeCount) : made_(&made)
    {
        for (auto line = made.lines.begin(); line != made.lines.end(); ++line) {
            // A line whose command was since written otherwise is not the line made.
            const auto* stroke = dynamic_cast<const PageStrokeLine*>(line->carriedStroke());
            if (stroke == nullptr || line->command != L"AddStroke2" || stroke->number() < 0 ||
                static_cast<std::size_t>(stroke->number()) >= strokeCount)
                continue;
            if (lines_.empty())
                lines_.resize(strokeCount, made.lines.end());
            lines_[static_cast<std::size_t>(stroke->number())] = line;
        }
    }

    // Whether the earlier line of stroke number stands for the points and
    // is still there to take.
    bool canTake(std::size_t number, const Stroke& points) const
    {
        return number < lines_.size() && lines_[number] != made_->lines.end() &&
            static_cast<const PageStrokeLine*>(lines_[number]->carriedStroke())->standsFor(points);
    }

    // Moves the line of stroke number, which canTake, to the end of the script.
    Script::iterator takeInto(Script& script, std::size_t number)
    {
        const Script::iterator line = lines_[number];
        script.lines.splice(script.lines.end(), made_->lines, line);
        lines_[number] = made_->lines.end();
        return line;
    }

private:
    Script* made_ = nullptr;
    std::vector<Script::iterator> lines_;
};

// The "AddStroke2" line of a page stroke. It carries the points when every
// number of its text reads back, else it holds the text alone.
ScriptLine pageStrokeLine(std::size_t number, const Stroke& points)
{
    Stroke read(points.size());
    const bool readable = number <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
        readGeneralPoints(points.data(), points.size(), read.data());
    if (!readable)
        return ScriptLine(L"AddStroke2", strokeLineText(number, points));
    return ScriptLine(std::make_shared<const PageStrokeLine>(static_cast<std::int32_t>(number), std::move(read)));
}

// Calls work(from, to) over consecutive ranges of the count items on every
// core: reading back a page's points is most of a segmentation's own work.
void inRangesOnEveryCore(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work)
{
    constexpr std::size_t kItemsPerTask = 64;
    runTasks((count + kItemsPerTask - 1) / kItemsPerTask, usableCores(),
             [&](std::size_t task) { work(task * kItemsPerTask, std::min(count, (task + 1) * kItemsPerTask)); });
}

// What a segmentation knows of a page stroke before placing its lines.
struct StrokeInBoxes {
    std::optional<Point> centroid;          // none for an empty stroke, which lies in no box
    std::optional<std::size_t> firstBox;    // the first box it lies in
    bool inMore = false;                    // lies in a later box too
    bool taken = false;                     // its line is the earlier segmentation's
    Script::Lines line;                     // its new line, until placed
    std::optional<Script::iterator> placed; // its first line in the script, once placed
};

// The strokes of each box, in their order on the page: one table of them
// all, each box's a slice of it (a page's boxes are mostly apart).
class StrokesByBox {
public:
    StrokesByBox(const std::vector<StrokeInBoxes>& strokes, const std::vector<FloatBox>& boxes)
        : starts_(boxes.size() + 1, 0)
    {
        const auto forEachBox = [&](const StrokeInBoxes& stroke, auto visit) {
            if (!stroke.firstBox)
                return;
            visit(*stroke.firstBox);
            if (stroke.inMore)
                for (std::size_t b = *stroke.firstBox + 1; b < boxes.size(); ++b)
                    if (boxes[b].contains(*stroke.centroid))
                        visit(b);
        };
        for (const StrokeInBoxes& stroke : strokes)
            forEachBox(stroke, [&](std::size_t b) { ++starts_[b + 1]; });
        for (std::size_t b = 1; b < starts_.size(); ++b)
            starts_[b] += starts_[b - 1];
        strokes_.resize(starts_.back());
        std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
        for (std::size_t i = 0; i < strokes.size(); ++i)
            forEachBox(strokes[i], [&](std::size_t b) { strokes_[filled[b]++] = i; });
    }

    std::span<const std::size_t> of(std::size_t box) const
    {
        return std::span<const std::size_t>(strokes_).subspan(starts_[box], starts_[box + 1] - starts_[box]);
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> strokes_;
};

// The box of an "AddActiveBox" line; none when it does not read or is
// negative in size, and the line is then dropped.
std::optional<FloatBox> activeBoxOf(const ScriptLine& line)
{
    std::wistringstream in = numberInput(line.argumentText());
    FloatBox box;
    if (!readActiveBox(in, box) || box.width < 0.0f || box.height < 0.0f)
        return std::nullopt;
    return box;
}

// Gathers the script's lines into input units, a unit ending where the next
// begins or a field or engine starts.
class UnitBuilder {
public:
    explicit UnitBuilder(std::vector<InputUnit>& units) : units_(units) {}

    void add(const ScriptLine& line)
    {
        const std::wstring& command = line.command;
        const bool numbered = equalsIgnoringCase(command, L"addstroke2");
        if (numbered || equalsIgnoringCase(command, L"addstroke")) {
            if (current_.type == L"AUTO")
                current_.type = L"INK";
            Stroke stroke;
            if (const CarriedStroke* carried = line.carriedStroke()) {
                stroke = carried->points();
            } else {
                std::wistringstream in = numberInput(line.argumentText());
                if (numbered) {
                    long long ignored = 0;  // the stroke's number on the page, not its place in the unit
                    in >> ignored;
                }
                appendPointPairs(in, stroke);
            }
            if (!stroke.empty()) {
                current_.strokes.push_back(std::move(stroke));
                current_.strokeIndices.push_back(strokeCounter_++);
                current_.closed = false;
            }
        } else if (equalsIgnoringCase(command, L"startinputunit")) {
            end();
            current_.type = line.argumentText();
            current_.closed = false;
        } else if (equalsIgnoringCase(command, L"SetGuideBox")) {
            std::wistringstream in = numberInput(line.argumentText());
            FloatBox box;
            if (readActiveBox(in, box) && box.width >= 0.0f && box.height >= 0.0f) {
                current_.box = box;
                current_.closed = false;
            }
        } else if (isAnyOf(command, {L"startfield", L"createengine", L"loaddravelinengine", L"endinputunit"})) {
            end();
        }
    }

    void end()
    {
        if (current_.closed)
            return;
        if (current_.type == L"AUTO")
            current_.type = L"SPACE";
        units_.push_back(std::move(current_));
        current_ = InputUnit();
        strokeCounter_ = 0;
    }

private:
    std::vector<InputUnit>& units_;
    InputUnit current_;
    std::uint32_t strokeCounter_ = 0;
};

} // namespace

void ScriptInk::swap(ScriptInk& other) noexcept
{
    script.swap(other.script);
    units_.swap(other.units_);
    std::swap(unitsMade_, other.unitsMade_);
}

const std::vector<InputUnit>& ScriptInk::units() const
{
    if (!unitsMade_) {
        units_.clear();
        UnitBuilder builder(units_);
        for (const ScriptLine& line : script)
            builder.add(line);
        builder.end();
        unitsMade_ = true;
    }
    return units_;
}

FloatBox ScriptInk::boundingBox() const
{
    FloatBox box;
    for (const InputUnit& unit : units()) {
        box.unite(unit.box);
        box.unite(unit.strokes.boundingBox());
    }
    return box;
}

void ScriptInk::assign(Script lines, const StrokeList& strokes)
{
    std::vector<std::optional<FloatBox>> lineBoxes;
    std::vector<FloatBox> boxes;
    for (const ScriptLine& line : lines) {
        if (!equalsIgnoringCase(line.command, L"AddActiveBox"))
            continue;
        lineBoxes.push_back(activeBoxOf(line));
        if (lineBoxes.back())
            boxes.push_back(*lineBoxes.back());
    }
    Script earlier;
    earlier.swap(script);
    MadeStrokeLines made(earlier, strokes.size());
    // Every stroke that some box takes gets its line made here, on every
    // core; the lines are then placed in the script's order below.
    std::vector<StrokeInBoxes> inBoxes(boxes.empty() ? 0 : strokes.size());
    inRangesOnEveryCore(inBoxes.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            StrokeInBoxes& stroke = inBoxes[i];
            stroke.centroid = strokes[i].centroid();
            if (!stroke.centroid)
                continue;
            for (std::size_t b = 0; b < boxes.size() && !stroke.inMore; ++b) {
                if (!boxes[b].contains(*stroke.centroid))
                    continue;
                stroke.inMore = stroke.firstBox.has_value();
                if (!stroke.firstBox)
                    stroke.firstBox = b;
            }
            if (!stroke.firstBox)
                continue;
            stroke.taken = made.canTake(i, strokes[i]);
            if (!stroke.taken)
                stroke.line.push_back(pageStrokeLine(i, strokes[i]));
        }
    });
    const StrokesByBox byBox(inBoxes, boxes);
    std::size_t boxIndex = 0;
    std::size_t validBox = 0;
    for (auto line = lines.begin(); line != lines.end();) {
        const Script::iterator position = line++;
        if (!equalsIgnoringCase(position->command, L"AddActiveBox")) {
            script.lines.splice(script.lines.end(), lines.lines, position);
            continue;
        }
        const std::optional<FloatBox>& box = lineBoxes[boxIndex++];
        if (!box)
            continue;
        for (const std::size_t i : byBox.of(validBox++)) {
            StrokeInBoxes& stroke = inBoxes[i];
            if (stroke.placed) {
                // A stroke in overlapping boxes: the same line again.
                script.lines.push_back(**stroke.placed);
                continue;
            }
            if (stroke.taken) {
                stroke.placed = made.takeInto(script, i);
            } else {
                stroke.placed = stroke.line.begin();
                script.lines.splice(script.lines.end(), stroke.line);
            }
        }
    }
    rebuild();
}

void ScriptInk::setScript(const ScriptInk& other)
{
    if (&other == this)
        return;
    script = other.script;
    rebuild();
}

std::wstring ScriptInk::unitType(int index) const
{
    const std::vector<InputUnit>& made = units();
    if (index < 0 || std::size_t(index) >= made.size())
        return std::wstring();
    return made[std::size_t(index)].type;
}

void ScriptInk::draw(Painter& painter, int currentIndex) const
{
    const std::vector<InputUnit>& made = units();
    for (std::size_t i = 0; i < made.size(); ++i) {
        const bool isCurrent = currentIndex >= 0 && i == std::size_t(currentIndex);
        const InputUnit& unit = made[i];
        unit.strokes.draw(painter, !isCurrent, false);
        painter.setPen(isCurrent ? 0xFF0000 : 0x000000, 1, false);
        if (!unit.box.isUnset())
            painter.drawBox(unit.box);
    }
}

FloatBox ScriptInk::rangeBox(const StrokeListRange& range) const
{
    FloatBox box;
    const std::vector<InputUnit>& made = units();
    if (made.empty())
        return box;
    const int lastUnit = static_cast<int>(std::min<std::size_t>(made.size() - 1, std::numeric_limits<int>::max()));
    const int from = std::max(range.firstList, 0);
    const int to = std::min(range.lastList, lastUnit);
    for (int u = from; u <= to; ++u) {
        const StrokeList& strokes = made[std::size_t(u)].strokes;
        if (strokes.empty())
            continue;
        StrokeRange part;
        part.firstStroke = u == range.firstList ? range.firstStroke : 0;
        part.firstPoint = u == range.firstList ? saturatingTruncate(std::floor(range.firstPoint)) : 0;
        part.lastStroke = u == range.lastList ? range.lastStroke
                                              : static_cast<int>(std::min<std::size_t>(strokes.size() - 1, std::numeric_limits<int>::max()));
        part.lastPoint = u == range.lastList ? saturatingTruncate(std::ceil(range.lastPoint)) : -1;
        box.unite(strokes.boundingBoxOfRange(part));
    }
    return box;
}

} // namespace quillane
