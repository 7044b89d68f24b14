/*
 * Turns the JSON of a scripted math answer into a NodeSpec tree and a list of corrections.
 * parseMathAnswer checks the outer object, then parseNode picks a node's kind by the member it
 * finds and recurses through nodes for the children. Small helpers convert single values and check
 * their JSON type and range first. Breaches of the format end in INVALID_CONFIGURATION, and the
 * finished tree also has to pass checkTree.
 */
#include "engine/kinds/math/math_answer.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace qzengine {

namespace {

using json = nlohmann::json;

// The format checks go through here so that they share one error code.
void schema(bool condition) { require(condition, QZ_E_INVALID_CONFIGURATION); }

// Members outside the list are refused: a misspelt one would otherwise be
// dropped without a word.
void onlyMembers(const json& object, std::initializer_list<std::string_view> names)
{
    for (const auto& member : object.items())
        schema(std::find(names.begin(), names.end(), member.key()) != names.end());
}

int32_t integer(const json& value)
{
    schema(value.is_number_integer());
    // The library keeps signed and unsigned integers apart, and reading a huge unsigned value as
    // int64_t could make it negative and pass a signed check. So 2147483647 is accepted,
    // 2147483648 refused and -2147483648 accepted. A value written 1.0 is a float and already
    // refused above.
    if (value.is_number_unsigned())
        schema(value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()));
    else
        schema(value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value.get<int64_t>());
}

float number(const json& value)
{
    schema(value.is_number());
    const double d = value.get<double>();
    // The range is checked in double, before the cast, because converting a value beyond float's
    // range is undefined: 1e39 is refused here.
    schema(std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max());
    return static_cast<float>(d);
}

// The reference points into the JSON value and lives no longer than it does; the callers here copy
// the string.
const std::string& text(const json& value)
{
    schema(value.is_string());
    return value.get_ref<const std::string&>();
}

const json& array(const json& value)
{
    schema(value.is_array());
    return value;
}

std::array<int32_t, 4> record(const json& value)
{
    schema(array(value).size() == 4);
    return {integer(value[0]), integer(value[1]), integer(value[2]), integer(value[3])};
}

// A range is written as an integer and two numbers, so [2, 0, 7.5] is accepted, while [2.0, 0,
// 7.5] is refused for its first value.
std::vector<InkRangeSpec> ranges(const json& value)
{
    std::vector<InkRangeSpec> out;
    for (const json& range : array(value)) {
        schema(array(range).size() == 3);
        out.push_back({integer(range[0]), number(range[1]), number(range[2])});
    }
    return out;
}

// A missing member gives nullopt, while an empty array gives a list that is present but empty. A
// null is refused, as it is not an array.
std::optional<std::vector<InkRangeSpec>> optionalRanges(const json& node)
{
    const auto found = node.find("ranges");
    if (found == node.end())
        return std::nullopt;
    return ranges(*found);
}

// Declared early because nodes and parseNode call each other.
NodeSpecPtr parseNode(const json& value);

// A null child becomes an empty pointer and keeps its place: [null, "x"] gives two children, the
// first absent. Rule children allow this; the alternatives of a choice do not.
std::vector<NodeSpecPtr> nodes(const json& value, bool absentAllowed)
{
    std::vector<NodeSpecPtr> out;
    for (const json& item : array(value)) {
        if (item.is_null()) {
            schema(absentAllowed);
            out.emplace_back();
        } else {
            out.push_back(parseNode(item));
        }
    }
    return out;
}

// The caller must have found "t" already: reading a missing key from a const JSON object is not
// allowed.
NodeSpecPtr parseTerminal(const json& value)
{
    onlyMembers(value, {"t", "sel", "scores", "ranges", "name"});
    std::vector<std::string> labels;
    for (const json& label : array(value["t"]))
        labels.push_back(text(label));
    // Every terminal has a candidate to write.
    schema(!labels.empty());
    // Scores may be left out, but if given there must be one per label: two labels with one score
    // are refused.
    std::vector<float> scores;
    if (const auto found = value.find("scores"); found != value.end()) {
        for (const json& score : array(*found))
            scores.push_back(number(score));
        schema(scores.size() == labels.size());
    }
    std::optional<std::string> name;
    if (const auto found = value.find("name"); found != value.end())
        name = text(*found);
    auto node = terminalSpec(std::move(labels), std::move(scores), std::move(name), optionalRanges(value));
    if (const auto found = value.find("sel"); found != value.end())
        node->selected = integer(*found);
    return node;
}

NodeSpecPtr parseNode(const json& value)
{
    // A bare string is short for a terminal with that single label and no name or ranges.
    if (value.is_string())
        return terminalSpec({value.get<std::string>()});
    schema(value.is_object());
    if (value.contains("t"))
        return parseTerminal(value);

    auto node = std::make_shared<NodeSpec>();
    // The first key recognised decides the kind, and onlyMembers then refuses keys of another
    // kind, so {"nt": [], "rule": "fence"} fails instead of losing its rule.
    if (value.contains("nt")) {
        onlyMembers(value, {"nt", "sel", "ranges"});
        node->kind = NodeSpec::Kind::NonTerminal;
        node->children = nodes(value["nt"], false);
        if (const auto found = value.find("sel"); found != value.end())
            node->selected = integer(*found);
        node->ranges = optionalRanges(value);
    } else if (value.contains("rule")) {
        onlyMembers(value, {"rule", "children", "grid"});
        node->kind = NodeSpec::Kind::Rule;
        node->ruleName = text(value["rule"]);
        if (const auto found = value.find("children"); found != value.end())
            node->children = nodes(*found, true);
        if (const auto found = value.find("grid"); found != value.end()) {
            schema(array(*found).size() == 2);
            node->grid = std::array<int32_t, 2>{integer((*found)[0]), integer((*found)[1])};
        }
    } else if (value.contains("cell") || value.contains("line")) {
        const bool cell = value.contains("cell");
        onlyMembers(value, {cell ? "cell" : "line", "content", "ranges"});
        node->kind = cell ? NodeSpec::Kind::Cell : NodeSpec::Kind::Line;
        node->record = record(value[cell ? "cell" : "line"]);
        const auto content = value.find("content");
        schema(content != value.end() && !content->is_null());
        node->children.push_back(parseNode(*content));
        node->ranges = optionalRanges(value);
    } else {
        onlyMembers(value, {"foreign"});
        // The presence test must come first, since {} also gets this far and the key is then read
        // from a const object.
        schema(value.contains("foreign") && value["foreign"] == true);
        node->kind = NodeSpec::Kind::Foreign;
    }
    return node;
}

} // namespace

std::shared_ptr<const Answer> parseMathAnswer(const json& answer)
{
    onlyMembers(answer, {"kind", "tree", "corrections"});
    auto parsed = std::make_shared<MathAnswer>();
    // A missing tree and a null one mean the same: the pointer stays null.
    if (const auto tree = answer.find("tree"); tree != answer.end() && !tree->is_null()) {
        parsed->tree = parseNode(*tree);
        checkTree(*parsed->tree, QZ_E_INVALID_CONFIGURATION);
    }
    if (const auto corrections = answer.find("corrections"); corrections != answer.end()) {
        for (const json& item : array(*corrections)) {
            schema(item.is_object());
            onlyMembers(item, {"scratch", "erased"});
            // Both lists are optional, so {} still counts as a correction, with nothing in either
            // list.
            CorrectionSpec correction;
            if (const auto found = item.find("scratch"); found != item.end())
                correction.scratch = ranges(*found);
            if (const auto found = item.find("erased"); found != item.end())
                correction.erased = ranges(*found);
            parsed->corrections.push_back(std::move(correction));
        }
    }
    return parsed;
}

} // namespace qzengine
