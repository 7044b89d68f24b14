/*
 * Reads a scripted analyzer answer from JSON into AnalysisValues, without making any objects.
 * parseAnalyzerAnswer walks the top-level lists and hands each entry to the parser for its form;
 * absent members keep the defaults of the value types. References between groups and other entries
 * stay plain numbers until everything is read, and checkIndexes then tests them together. Later
 * code can therefore use the indexes without testing them again.
 */
#include "engine/kinds/analyzer/analyzer_answer.h"

#include "engine/kinds/analyzer/answer_reading.h"
#include "engine/kinds/shape/shape_answer.h"

#include <nlohmann/json.hpp>

namespace qzengine {

namespace {

using json = nlohmann::json;

// An absent list reads as an empty one, so callers can loop without a test. The result refers into
// the JSON or to the static empty array and is not a copy.
const json& listOf(const AnswerObject& object, std::string_view name)
{
    static const json kNone = json::array();
    const json* found = object[name];
    return found ? answerArray(*found) : kNone;
}

// Sets at most one of text and answer, and nothing for a null pointer, which leaves the line
// unrecognized. A string becomes a plain text; anything else must parse as a text answer.
LabelValue parseLabel(const json* value)
{
    LabelValue label;
    if (value == nullptr)
        return label;
    if (value->is_string())
        label.text = value->get<std::string>();
    else
        label.answer = parseTextAnswer(*value);
    return label;
}

TextLineValue parseTextLine(const json& value)
{
    const AnswerObject line(value, {"geometry", "ranges", "label", "underlines"});
    TextLineValue out;
    if (const json* geometry = line["geometry"])
        out.geometry = answerFloats<7>(*geometry);
    out.ranges = answerInkRanges(line["ranges"]);
    out.label = parseLabel(line["label"]);
    // Underlines without chars keep the character pair 0, 0.
    for (const json& item : listOf(line, "underlines")) {
        const AnswerObject underline(item, {"chars", "ranges"});
        UnderlineValue parsed;
        if (const json* chars = underline["chars"])
            parsed.characters = answerIntegers<2>(*chars);
        parsed.ranges = answerInkRanges(underline["ranges"]);
        out.underlines.push_back(std::move(parsed));
    }
    return out;
}

qzAnalyzerCell parseCell(const json& value)
{
    const AnswerObject cell(value, {"position", "box", "borders"});
    // Zeroed first, so a cell without position, box or borders has zeros there and no traced
    // border.
    qzAnalyzerCell out{};
    if (const json* position = cell["position"]) {
        const auto read = answerIntegers<4>(*position);
        std::copy(read.begin(), read.end(), out.position);
    }
    if (const json* box = cell["box"]) {
        const auto read = answerFloats<5>(*box);
        out.leftX = read[0];
        out.topY = read[1];
        out.width = read[2];
        out.height = read[3];
        out.orientation = read[4];
    }
    if (const json* borders = cell["borders"]) {
        // The order of these pointers is the order of the borders array: left, top, right, bottom.
        uint8_t* flags[] = {&out.leftTraced, &out.topTraced, &out.rightTraced, &out.bottomTraced};
        // The bounds 0 to 255 are those of uint8_t, so the cast keeps the number. Without them 256
        // would turn into 0, which means not traced.
        for (size_t i = 0; i < 4; ++i)
            *flags[i] = static_cast<uint8_t>(answerInteger(answerArray(*borders, 4)[i], 0, 255));
    }
    return out;
}

TableValue parseTable(const json& value)
{
    const AnswerObject table(value, {"size", "ranges", "rulingLines", "cells"});
    TableValue out;
    if (const json* size = table["size"])
        out.size = answerIntegers<2>(*size);
    out.ranges = answerInkRanges(table["ranges"]);
    for (const json& line : listOf(table, "rulingLines"))
        out.rulingLines.push_back(answerFloats<4>(line));
    for (const json& cell : listOf(table, "cells"))
        out.cells.push_back(parseCell(cell));
    return out;
}

// Declared ahead because parseElement and parseGroup call each other for groups written in place.
GroupValue parseGroup(const json& value, bool byIndex);

// The JSON type of the single member decides the form: an object is an element in place, anything
// else is read as an index. byIndex says whether the second form is allowed here.
ElementValue parseElement(const json& value, bool byIndex)
{
    const AnswerObject element(value, {"textLine", "cell", "shape", "group"});
    // Exactly one member is required before begin() is read, as an empty object has no first
    // member and two would leave the kind open.
    answerSchema(value.size() == 1);
    ElementValue out;
    const auto only = value.begin();
    const std::string& name = only.key();
    const json& item = only.value();
    static const std::pair<std::string_view, qzTypeId> kKinds[] = {{"textLine", QZ_T_ANALYZER_TEXT_LINE},
                                                                   {"cell", QZ_T_ANALYZER_CELL},
                                                                   {"shape", QZ_T_ANALYZER_SHAPE},
                                                                   {"group", QZ_T_ANALYZER_GROUP}};
    for (const auto& [kind, type] : kKinds)
        if (name == kind)
            out.type = type;
    if (item.is_object()) {
        switch (out.type) {
        case QZ_T_ANALYZER_TEXT_LINE:
            out.line = std::make_shared<const TextLineValue>(parseTextLine(item));
            break;
        case QZ_T_ANALYZER_CELL:
            out.cellValue = std::make_shared<const qzAnalyzerCell>(parseCell(item));
            break;
        case QZ_T_ANALYZER_SHAPE:
            out.shape = std::make_shared<const ShapeSegment>(parseShapeSegment(item));
            break;
        default:
            // Passing false carries the rule down: whatever lies inside a group in place must be
            // in place too, at every level below.
            out.group = std::make_shared<const GroupValue>(parseGroup(item, false));
        }
        return out;
    }
    answerSchema(byIndex);
    out.byIndex = true;
    // A cell needs two numbers: {"cell": [1, 2]} gives index 1 and cell 2, the third cell of the
    // second table.
    if (out.type == QZ_T_ANALYZER_CELL) {
        const auto at = answerIntegers<2>(item);
        out.index = at[0];
        out.cell = at[1];
    } else {
        out.index = answerInteger(item);
    }
    return out;
}

// A group without a type stays a paragraph, the default of GroupValue.
GroupValue parseGroup(const json& value, bool byIndex)
{
    const AnswerObject group(value, {"type", "elements"});
    GroupValue out;
    if (const json* type = group["type"])
        out.type = answerInteger(*type);
    for (const json& element : listOf(group, "elements"))
        out.elements.push_back(parseElement(element, byIndex));
    return out;
}

template <class List>
bool within(int32_t index, const List& list)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Every element by index names an object of the answer.
void checkIndexes(const AnalysisValues& analysis)
{
    // Looking at the top-level groups is enough, since parseGroup lets no index into a group
    // written in place.
    for (const GroupValue& group : analysis.groups)
        for (const ElementValue& element : group.elements) {
            if (!element.byIndex)
                continue;
            switch (element.type) {
            case QZ_T_ANALYZER_TEXT_LINE:
                answerSchema(within(element.index, analysis.textLines));
                break;
            case QZ_T_ANALYZER_CELL:
                // The table index is tested first; the && keeps the lookup of its cells from
                // running with a bad one.
                answerSchema(within(element.index, analysis.tables) &&
                             within(element.cell, analysis.tables[static_cast<size_t>(element.index)].cells));
                break;
            case QZ_T_ANALYZER_SHAPE:
                answerSchema(within(element.index, analysis.shapes));
                break;
            default:
                answerSchema(within(element.index, analysis.groups));
            }
        }
    // Refuses circles and chains that are too deep. groupOrder passes over bad indexes without
    // complaint, so the loop above is needed as well.
    answerSchema(groupOrder(analysis.groups).has_value());
}

} // namespace

std::shared_ptr<const Answer> parseAnalyzerAnswer(const json& value)
{
    const AnswerObject answer(value, {"kind", "strokeTypes", "textLines", "tables", "shapes", "groups"});
    auto parsed = std::make_shared<AnalyzerAnswer>();
    AnalysisValues& analysis = parsed->analysis;
    for (const json& type : listOf(answer, "strokeTypes"))
        analysis.strokeTypes.push_back(answerInteger(type));
    for (const json& line : listOf(answer, "textLines"))
        analysis.textLines.push_back(parseTextLine(line));
    for (const json& table : listOf(answer, "tables"))
        analysis.tables.push_back(parseTable(table));
    for (const json& shape : listOf(answer, "shapes"))
        analysis.shapes.push_back(parseShapeSegment(shape));
    // Only these top-level groups may name objects by index, hence true.
    for (const json& group : listOf(answer, "groups"))
        analysis.groups.push_back(parseGroup(group, true));
    // Must come after all groups are read, because a group may name one that stands later in the
    // list.
    checkIndexes(analysis);
    return parsed;
}

} // namespace qzengine
