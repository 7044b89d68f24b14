#include "engine/kinds/math/math_answer.h"

#include "engine/core/answer_reading.h"

#include <nlohmann/json.hpp>

namespace qzengine {

namespace {

using json = nlohmann::json;

const std::string& text(const json& value)
{
    answerSchema(value.is_string());
    return value.get_ref<const std::string&>();
}

std::optional<std::vector<qzInkRangeF>> optionalRanges(const json& node)
{
    const auto found = node.find("ranges");
    if (found == node.end())
        return std::nullopt;
    return answerInkRanges(*found);
}

NodeSpecPtr parseNode(const json& value);

std::vector<NodeSpecPtr> nodes(const json& value, bool absentAllowed)
{
    std::vector<NodeSpecPtr> out;
    for (const json& item : answerArray(value)) {
        if (item.is_null()) {
            answerSchema(absentAllowed);
            out.emplace_back();
        } else {
            out.push_back(parseNode(item));
        }
    }
    return out;
}

NodeSpecPtr parseTerminal(const json& value)
{
    answerMembers(value, {"t", "sel", "scores", "ranges", "name"});
    std::vector<std::string> labels;
    for (const json& label : answerArray(value["t"]))
        labels.push_back(text(label));
    // Every terminal has a candidate to write.
    answerSchema(!labels.empty());
    std::vector<float> scores;
    if (const auto found = value.find("scores"); found != value.end()) {
        for (const json& score : answerArray(*found))
            scores.push_back(answerFloat(score));
        answerSchema(scores.size() == labels.size());
    }
    std::optional<std::string> name;
    if (const auto found = value.find("name"); found != value.end())
        name = text(*found);
    auto node = terminalSpec(std::move(labels), std::move(scores), std::move(name), optionalRanges(value));
    if (const auto found = value.find("sel"); found != value.end())
        node->selected = answerInteger(*found);
    return node;
}

NodeSpecPtr parseNode(const json& value)
{
    if (value.is_string())
        return terminalSpec({value.get<std::string>()});
    answerSchema(value.is_object());
    if (value.contains("t"))
        return parseTerminal(value);

    auto node = std::make_shared<NodeSpec>();
    if (value.contains("nt")) {
        answerMembers(value, {"nt", "sel", "ranges"});
        node->kind = NodeSpec::Kind::NonTerminal;
        node->children = nodes(value["nt"], false);
        if (const auto found = value.find("sel"); found != value.end())
            node->selected = answerInteger(*found);
        node->ranges = optionalRanges(value);
    } else if (value.contains("rule")) {
        answerMembers(value, {"rule", "children", "grid"});
        node->kind = NodeSpec::Kind::Rule;
        node->ruleName = text(value["rule"]);
        if (const auto found = value.find("children"); found != value.end())
            node->children = nodes(*found, true);
        if (const auto found = value.find("grid"); found != value.end())
            node->grid = answerIntegers<2>(*found);
    } else if (value.contains("cell") || value.contains("line")) {
        const bool cell = value.contains("cell");
        answerMembers(value, {cell ? "cell" : "line", "content", "ranges"});
        node->kind = cell ? NodeSpec::Kind::Cell : NodeSpec::Kind::Line;
        node->record = answerIntegers<4>(value[cell ? "cell" : "line"]);
        const auto content = value.find("content");
        answerSchema(content != value.end() && !content->is_null());
        node->children.push_back(parseNode(*content));
        node->ranges = optionalRanges(value);
    } else {
        answerMembers(value, {"foreign"});
        answerSchema(value.contains("foreign") && value["foreign"] == true);
        node->kind = NodeSpec::Kind::Foreign;
    }
    return node;
}

} // namespace

std::shared_ptr<const Answer> parseMathAnswer(const json& answer)
{
    answerMembers(answer, {"kind", "tree", "corrections"});
    auto parsed = std::make_shared<MathAnswer>();
    if (const auto tree = answer.find("tree"); tree != answer.end() && !tree->is_null()) {
        parsed->tree = parseNode(*tree);
        checkTree(*parsed->tree, QZ_E_INVALID_CONFIGURATION);
    }
    if (const auto corrections = answer.find("corrections"); corrections != answer.end()) {
        for (const json& item : answerArray(*corrections)) {
            answerSchema(item.is_object());
            answerMembers(item, {"scratch", "erased"});
            CorrectionSpec correction;
            if (const auto found = item.find("scratch"); found != item.end())
                correction.scratch = answerInkRanges(*found);
            if (const auto found = item.find("erased"); found != item.end())
                correction.erased = answerInkRanges(*found);
            parsed->corrections.push_back(std::move(correction));
        }
    }
    return parsed;
}

} // namespace qzengine
