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

// A page stroke's line that carries the points its text reads back as.
class PageStrokeLine final : public CarriedStroke {
public:
    PageStrokeLine(std::int32_t number, Stroke read, const Stroke& points)
        : CarriedStroke(number, std::move(read)), points_(points)
    {
    }

    // Bit for bit, since the points read back depend on nothing else.
    bool standsFor(const Stroke& points) const
    {
        return points.size() == points_.size() &&
            (points.empty() || std::memcmp(points.data(), points_.data(), points.size() * sizeof(Point)) == 0);
    }

private:
    std::wstring writeText() const override { return strokeLineText(static_cast<std::size_t>(number()), points_); }

    Stroke points_;  // as on the page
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

    // Moves the line of stroke number to the end of the script when it
    // stands for the points; false otherwise.
    bool takeInto(Script& script, std::size_t number, const Stroke& points)
    {
        if (number >= lines_.size() || lines_[number] == made_->lines.end())
            return false;
        const Script::iterator line = lines_[number];
        if (!static_cast<const PageStrokeLine*>(line->carriedStroke())->standsFor(points))
            return false;
        script.lines.splice(script.lines.end(), made_->lines, line);
        lines_[number] = made_->lines.end();
        return true;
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
    return ScriptLine(std::make_shared<const PageStrokeLine>(static_cast<std::int32_t>(number), std::move(read), points));
}

// Calls work(from, to) over consecutive ranges of the count items on every
// core: reading back a page's points is most of a segmentation's own work.
void inRangesOnEveryCore(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work)
{
    constexpr std::size_t kItemsPerTask = 64;
    runTasks((count + kItemsPerTask - 1) / kItemsPerTask, usableCores(),
             [&](std::size_t task) { work(task * kItemsPerTask, std::min(count, (task + 1) * kItemsPerTask)); });
}

// A page stroke's line still to be made, in its place in the script.
struct PendingStrokeLine {
    Script::iterator line;
    std::size_t stroke;
};

// Moves the line at position from source to the end of the ink's script, an
// "AddActiveBox" line turned into the lines of the strokes in its box; the
// lines not taken from an earlier segmentation are left to make.
void convertLine(ScriptInk& ink, Script& source, Script::iterator position, const StrokeList& strokes,
                 const std::vector<std::optional<Point>>& centroids, MadeStrokeLines& made,
                 std::vector<PendingStrokeLine>& pending)
{
    if (!equalsIgnoringCase(position->command, L"AddActiveBox")) {
        ink.script.lines.splice(ink.script.lines.end(), source.lines, position);
        return;
    }
    std::wistringstream in = numberInput(position->argumentText());
    FloatBox box;
    if (!readActiveBox(in, box) || box.width < 0.0f || box.height < 0.0f)
        return;
    const std::size_t count = std::min(strokes.size(), centroids.size());
    for (std::size_t i = 0; i < count; ++i) {
        // An empty stroke has no centroid and so lies in no box.
        if (!centroids[i] || !box.contains(*centroids[i]))
            continue;
        if (!made.takeInto(ink.script, i, strokes[i]))
            pending.push_back({ink.script.lines.insert(ink.script.lines.end(), ScriptLine()), i});
    }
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
    std::vector<std::optional<Point>> centroids(strokes.size());
    inRangesOnEveryCore(strokes.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            centroids[i] = strokes[i].centroid();
    });
    Script earlier;
    earlier.swap(script);
    MadeStrokeLines made(earlier, strokes.size());
    std::vector<PendingStrokeLine> pending;
    for (auto line = lines.begin(); line != lines.end();)
        convertLine(*this, lines, line++, strokes, centroids, made, pending);
    // Each task fills lines of its own; the list itself does not change.
    inRangesOnEveryCore(pending.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            *pending[i].line = pageStrokeLine(pending[i].stroke, strokes[pending[i].stroke]);
    });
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
