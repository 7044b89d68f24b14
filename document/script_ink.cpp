#include "document/script_ink.h"

#include "document/number_text.h"
#include "document/painter.h"
#include "document/script_values.h"
#include "inkformats/stream_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace quillane {

namespace {

bool isAnyOf(const std::wstring& command, std::initializer_list<std::wstring_view> words)
{
    return std::any_of(words.begin(), words.end(), [&command](std::wstring_view w) { return equalsIgnoringCase(command, w); });
}

// The points of the stroke lines that assign() wrote, as their texts read:
// the units are made from them without reading the texts again.
using CarriedStrokes = std::unordered_map<const ScriptLine*, Stroke>;

// The "AddStroke2" line of a page stroke, its numbers written as
// formatNumber writes them, and the points as a reader of that text gets
// them; false when a number would not read back, and the line's text is read.
bool appendStrokeLine(Script& script, std::size_t number, const Stroke& points, Stroke& read)
{
    std::wstring arguments = std::to_wstring(number);
    bool readable = true;
    const auto append = [&](float value, float& back) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 6);
        arguments += L' ';
        arguments.append(text, written.ptr);
        const char* at = text;
        readable = readable && qz::readStreamNumber(at, static_cast<const char*>(written.ptr), back) ==
                                   qz::StreamNumber::Read;
    };
    read.clear();
    read.reserve(points.size());
    for (const Point& p : points) {
        Point back;
        append(p.x, back.x);
        append(p.y, back.y);
        read.push_back(back);
    }
    script.lines.emplace_back(L"AddStroke2", std::move(arguments));
    return readable;
}

void convertLine(ScriptInk& ink, const ScriptLine& line, const StrokeList& strokes,
                 const std::vector<std::optional<Point>>& centroids, CarriedStrokes* carried)
{
    if (!equalsIgnoringCase(line.command, L"AddActiveBox")) {
        ink.script.append(line);
        return;
    }
    std::wistringstream in = numberInput(line.argumentText());
    FloatBox box;
    if (!readActiveBox(in, box) || box.width < 0.0f || box.height < 0.0f)
        return;
    const std::size_t count = std::min(strokes.size(), centroids.size());
    Stroke read;
    for (std::size_t i = 0; i < count; ++i) {
        // An empty stroke has no centroid and so lies in no box.
        if (!centroids[i] || !box.contains(*centroids[i]))
            continue;
        if (appendStrokeLine(ink.script, i, strokes[i], read) && carried != nullptr)
            carried->emplace(&ink.script.lines.back(), std::move(read));
    }
}

void rebuildUnits(ScriptInk& ink, const CarriedStrokes& carried)
{
    ink.units.clear();
    ink.current = InputUnit();
    ink.strokeCounter = 0;
    InputUnit& current = ink.current;
    for (const ScriptLine& line : ink.script) {
        const std::wstring& command = line.command;
        const bool numbered = equalsIgnoringCase(command, L"addstroke2");
        if (numbered || equalsIgnoringCase(command, L"addstroke")) {
            if (current.type == L"AUTO")
                current.type = L"INK";
            Stroke stroke;
            if (const auto found = carried.find(&line); found != carried.end()) {
                stroke = found->second;
            } else {
                std::wistringstream in = numberInput(line.argumentText());
                if (numbered) {
                    long long ignored = 0;  // the stroke's number on the page, not its place in the unit
                    in >> ignored;
                }
                appendPointPairs(in, stroke);
            }
            if (!stroke.empty()) {
                current.strokes.push_back(std::move(stroke));
                current.strokeIndices.push_back(ink.strokeCounter++);
                current.closed = false;
            }
        } else if (equalsIgnoringCase(command, L"startinputunit")) {
            ink.endInputUnit();
            current.type = line.argumentText();
            current.closed = false;
        } else if (equalsIgnoringCase(command, L"SetGuideBox")) {
            std::wistringstream in = numberInput(line.argumentText());
            FloatBox box;
            if (readActiveBox(in, box) && box.width >= 0.0f && box.height >= 0.0f) {
                current.box = box;
                current.closed = false;
            }
        } else if (isAnyOf(command, {L"startfield", L"createengine", L"loaddravelinengine", L"endinputunit"})) {
            ink.endInputUnit();
        }
    }
    ink.endInputUnit();
}

} // namespace

void ScriptInk::swap(ScriptInk& other) noexcept
{
    script.swap(other.script);
    units.swap(other.units);
}

void ScriptInk::rebuild()
{
    rebuildUnits(*this, {});
}

void ScriptInk::endInputUnit()
{
    if (current.closed)
        return;
    if (current.type == L"AUTO")
        current.type = L"SPACE";
    units.push_back(std::move(current));
    current = InputUnit();
    strokeCounter = 0;
}

FloatBox ScriptInk::boundingBox() const
{
    FloatBox box;
    for (const InputUnit& unit : units) {
        box.unite(unit.box);
        box.unite(unit.strokes.boundingBox());
    }
    return box;
}

void ScriptInk::assign(const Script& lines, const StrokeList& strokes)
{
    std::vector<std::optional<Point>> centroids;
    centroids.reserve(strokes.size());
    for (const Stroke& stroke : strokes)
        centroids.push_back(stroke.centroid());
    const Script source = lines;  // lines may be this script itself
    script.clear();
    CarriedStrokes carried;
    for (const ScriptLine& line : source)
        convertLine(*this, line, strokes, centroids, &carried);
    rebuildUnits(*this, carried);
}

void ScriptInk::appendConverted(const ScriptLine& line, const StrokeList& strokes,
                                const std::vector<std::optional<Point>>& centroids)
{
    convertLine(*this, line, strokes, centroids, nullptr);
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
    if (index < 0 || std::size_t(index) >= units.size())
        return std::wstring();
    return units[std::size_t(index)].type;
}

void ScriptInk::draw(Painter& painter, int currentIndex) const
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool isCurrent = currentIndex >= 0 && i == std::size_t(currentIndex);
        const InputUnit& unit = units[i];
        unit.strokes.draw(painter, !isCurrent, false);
        painter.setPen(isCurrent ? 0xFF0000 : 0x000000, 1, false);
        if (!unit.box.isUnset())
            painter.drawBox(unit.box);
    }
}

FloatBox ScriptInk::rangeBox(const StrokeListRange& range) const
{
    FloatBox box;
    if (units.empty())
        return box;
    const int lastUnit = static_cast<int>(std::min<std::size_t>(units.size() - 1, std::numeric_limits<int>::max()));
    const int from = std::max(range.firstList, 0);
    const int to = std::min(range.lastList, lastUnit);
    for (int u = from; u <= to; ++u) {
        const StrokeList& strokes = units[std::size_t(u)].strokes;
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
