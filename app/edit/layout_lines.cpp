/*
 * Writes boxes and guide lines as script lines, and finds and reads them back. A block runs from
 * an AddActiveBox line up to the next one or the end, and the guides in between belong to that
 * box. Searches for a given line compare the texts that values would be written as, so a box in
 * memory matches its line despite rounding. Lookups for the view can instead go by overlap of
 * whole-unit cells. Editing functions hand out iterators into the script, while the reading ones
 * return plain values.
 */
#include "app/edit/layout_lines.h"

#include "document/number_text.h"
#include "document/script_values.h"

#include <cmath>
#include <limits>

namespace quillane {

namespace {

// The lines are written in mixed case, as in "AddActiveBox", so finding them again relies on
// isCommand setting the difference in case aside.
constexpr std::wstring_view kActiveBox = L"addactivebox";
constexpr std::wstring_view kGuideBox = L"setguidebox";
constexpr std::wstring_view kGuideLines = L"setguidelines";

std::wstring boxLineText(const wchar_t* command, const FloatBox& box)
{
    return std::wstring(command) + L" " + layoutNumberText(box.x) + L" " + layoutNumberText(box.y) + L" "
        + layoutNumberText(box.width) + L" " + layoutNumberText(box.height);
}

std::optional<LayoutBox> readBox(const std::wstring& arguments)
{
    std::wistringstream in = numberInput(arguments);
    LayoutBox box;
    // Arguments that do not read as a box make the line count as holding none.
    if (!readActiveBox(in, box))
        return std::nullopt;
    return box;
}

std::optional<LayoutBox> readBoxLine(const ScriptLine& line, std::wstring_view command)
{
    if (!line.isCommand(command))
        return std::nullopt;
    return readBox(line.argumentText());
}

std::optional<GuideLine> readGuideLinesLine(const ScriptLine& line)
{
    if (!line.isCommand(kGuideLines))
        return std::nullopt;
    std::wistringstream in = numberInput(line.argumentText());
    GuideLine guideLine;
    if (!readGuideLine(in, guideLine))
        return std::nullopt;
    return guideLine;
}

// Two boxes are one box of the layout when their lines would read alike.
bool sameWrittenBox(const FloatBox& a, const FloatBox& b)
{
    // The empty command leaves only the numbers to compare. At two decimals, 10.249 and 10.251
    // both write as 10.25 and so match.
    return boxLineText(L"", a) == boxLineText(L"", b);
}

template <class Iterator>
Iterator findBoxLine(Iterator first, Iterator last, std::wstring_view command, const FloatBox& box)
{
    // The first match wins when several lines write the same box; last stands for none found.
    for (; first != last; ++first) {
        const std::optional<LayoutBox> held = readBoxLine(*first, command);
        if (held && sameWrittenBox(held->box(), box))
            return first;
    }
    return last;
}

template <class Iterator>
Iterator blockEnd(Iterator line, Iterator end)
{
    if (line == end)
        return end;
    // The walk starts below the box's own line, which would otherwise end the block at once. Only
    // the command word is tested, so an AddActiveBox line with unreadable numbers ends the block
    // too.
    for (++line; line != end && !line->isCommand(kActiveBox); ++line) {
    }
    return line;
}

// Whole-unit cells from the truncated corner over the truncated size; none
// for a size of zero or less.
bool cellsOverlap(const FloatBox& a, const FloatBox& b)
{
    // long long gives room for the sums below: a corner and a size both near the int limit would
    // overflow an int.
    const long long ax = saturatingTruncate(a.x), ay = saturatingTruncate(a.y);
    const long long aw = saturatingTruncate(a.width), ah = saturatingTruncate(a.height);
    const long long bx = saturatingTruncate(b.x), by = saturatingTruncate(b.y);
    const long long bw = saturatingTruncate(b.width), bh = saturatingTruncate(b.height);
    if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0)
        return false;
    // Strict comparisons make touching boxes separate: cells 0 to 9 and a box starting at 10 give
    // 10 < 0 + 10, which is false.
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

} // namespace

std::wstring layoutNumberText(float value)
{
    const double v = value;
    // The range is tested before the cast, which is undefined for values an int cannot hold. Such
    // values, and NaN, which fails the comparisons, are written by formatFixed instead. So 12
    // becomes "12" and 12.5 becomes "12.50".
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() && v == std::trunc(v))
        return std::to_wstring(static_cast<int>(v));
    return formatFixed(v, 2);
}

std::wstring activeBoxLineText(const FloatBox& box)
{
    return boxLineText(L"AddActiveBox", box);
}

std::wstring guideBoxLineText(const FloatBox& box)
{
    return boxLineText(L"SetGuideBox", box);
}

std::optional<std::wstring> guideLinesLineText(const GuideLine& line)
{
    // These three values are required; without any one of them there is no line to write.
    if (!line.count || !line.firstBaseline || !line.gap)
        return std::nullopt;
    std::wstring text = L"SetGuideLines " + std::to_wstring(*line.count) + L" " + layoutNumberText(*line.firstBaseline)
        + L" " + layoutNumberText(*line.gap);
    // The values are told apart by position alone, so writing stops at the first one unset. With
    // toMid and toDesc but no toAsc, only toMid is written, as toDesc would otherwise stand in the
    // place of toAsc.
    for (const std::optional<float>& value : {line.toMid, line.toAsc, line.toDesc}) {
        if (!value)
            break;
        text += L" " + layoutNumberText(*value);
    }
    return text;
}

BoxBlock findBoxBlock(Script& script, const FloatBox& box)
{
    const Script::iterator line = findBoxLine(script.begin(), script.end(), kActiveBox, box);
    // Without the box's line the range covers the whole script, so callers can still search it for
    // guides; they have to check line before using it.
    if (line == script.end())
        return {line, script.begin(), script.end()};
    return {line, std::next(line), blockEnd(line, script.end())};
}

Script::iterator findGuideBoxLine(Script::iterator first, Script::iterator last, const FloatBox& guideBox)
{
    return findBoxLine(first, last, kGuideBox, guideBox);
}

Script::iterator findGuideLinesLine(Script::iterator first, Script::iterator last, const GuideLine& guideLine)
{
    const std::optional<std::wstring> wanted = guideLinesLineText(guideLine);
    // A guide line that cannot be written matches nothing: the loop does not start and last is
    // returned.
    for (; first != last && wanted; ++first) {
        const std::optional<GuideLine> held = readGuideLinesLine(*first);
        if (held && guideLinesLineText(*held) == wanted)
            return first;
    }
    return last;
}

void replaceArguments(ScriptLine& line, const std::wstring& text)
{
    // Only the arguments are taken from the text, so the line keeps its own command word.
    line.setArguments(ScriptLine::fromText(text).argumentText());
}

void removeActiveBoxLines(Script& script, const ActiveBox& box)
{
    // Each removal may take the block's first line: the block is found anew.
    if (!box.guideBoxes.empty()) {
        const BoxBlock block = findBoxBlock(script, box.box());
        const Script::iterator line = findGuideBoxLine(block.first, block.last, box.guideBoxes.front().box());
        if (line != block.last)
            script.lines.erase(line);
    }
    for (const GuideLine& guideLine : box.guideLines) {
        const BoxBlock block = findBoxBlock(script, box.box());
        const Script::iterator line = findGuideLinesLine(block.first, block.last, guideLine);
        if (line != block.last)
            script.lines.erase(line);
    }
    // The box's own line goes last. Without it the block would span the whole script, and the
    // guide searches above could take a line of another active box.
    const BoxBlock block = findBoxBlock(script, box.box());
    if (block.line != script.end())
        script.lines.erase(block.line);
}

ActiveBox activeBoxInScript(const Script& script, const FloatBox& box, bool exact)
{
    for (auto line = script.begin(); line != script.end(); ++line) {
        const std::optional<LayoutBox> held = readBoxLine(*line, kActiveBox);
        if (!held || held->isUnset())
            continue;
        // Either way the first fitting box in script order is taken, even if a later one overlaps
        // more.
        if (exact ? !sameWrittenBox(held->box(), box) : !cellsOverlap(held->box(), box))
            continue;
        ActiveBox found(held->x, held->y, held->width, held->height);
        const auto last = blockEnd(line, script.end());
        // All guide boxes and guide lines of the block are gathered, in script order; lines of
        // other kinds are passed over.
        for (auto guide = std::next(line); guide != last; ++guide) {
            if (const std::optional<LayoutBox> guideBox = readBoxLine(*guide, kGuideBox))
                found.guideBoxes.emplace_back(guideBox->x, guideBox->y, guideBox->width, guideBox->height);
            else if (const std::optional<GuideLine> guideLine = readGuideLinesLine(*guide))
                found.guideLines.push_back(*guideLine);
        }
        return found;
    }
    return ActiveBox();
}

GuideBox guideBoxInScript(const Script& script, const FloatBox& box)
{
    bool inBlock = false;
    for (const ScriptLine& line : script) {
        if (line.isCommand(kActiveBox)) {
            const std::optional<LayoutBox> held = readBoxLine(line, kActiveBox);
            // Guides count only below an active box that could be read. Those above the first box,
            // or below one that is unreadable or unset, are skipped.
            inBlock = held && !held->isUnset();
            continue;
        }
        if (!inBlock)
            continue;
        const std::optional<LayoutBox> guide = readBoxLine(line, kGuideBox);
        // The result holds the numbers of the line found, not those of the box asked for.
        if (guide && cellsOverlap(guide->box(), box))
            return GuideBox(guide->x, guide->y, guide->width, guide->height);
    }
    return GuideBox();
}

} // namespace quillane
