/*
 * Builds a parse tree straight from the input units of a math field. Character units become
 * terminals with their own candidates, best first, and strokes become terminals labelled by the
 * shape strokeSymbol sees. defaultParseTree joins them in unit order into nested horizontal pairs
 * under one choice. A unit's position in the list is the index in its terminal's ink range, so the
 * list must keep its order.
 */
#include "engine/kinds/math/math_default.h"

#include "engine/core/error.h"

#include <algorithm>
#include <cmath>

namespace qzengine {

namespace {

// The longest start of a UTF-8 text that fits the label buffer, cut between
// characters.
std::string fittedLabel(const std::string& label)
{
    if (label.size() <= kMaxLabelBytes)
        return label;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the byte at the limit is one, the
    // cut moves back to the character's first byte and drops the whole character.
    size_t end = kMaxLabelBytes;
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
        --end;
    return label.substr(0, end);
}

NodeSpecPtr characterTerminal(const MathDocument::Unit& unit, int32_t index)
{
    // The unit is const, so a copy is sorted. The sort is stable: probabilities 0.2, 0.7, 0.2 give
    // the 0.7 first and keep the two others in their given order.
    std::vector<CharacterCandidates::Candidate> sorted = unit.candidates;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.probability > b.probability; });
    std::vector<std::string> labels;
    std::vector<float> scores;
    for (const auto& candidate : sorted) {
        labels.push_back(fittedLabel(candidate.label));
        scores.push_back(candidate.probability);
    }
    // A terminal always has a candidate to write.
    if (labels.empty()) {
        labels.push_back("?");
        scores.push_back(0.0f);
    }
    return terminalSpec(std::move(labels), std::move(scores), std::nullopt,
                        std::vector<InkRangeSpec>{{index, 0.0f, 0.0f}});
}

NodeSpecPtr strokeTerminal(const MathDocument::Unit& unit, int32_t index)
{
    // Needs at least one point. Ten floats are five points, so the range runs from 0 to 4.
    const auto lastPoint = static_cast<float>(unit.points.size() / 2 - 1);
    return terminalSpec({strokeSymbol(unit.points), "?"}, {0.8f, 0.2f}, std::nullopt,
                        std::vector<InkRangeSpec>{{index, 0.0f, lastPoint}});
}

} // namespace

std::string strokeSymbol(const std::vector<float>& points)
{
    const size_t n = points.size() / 2;
    if (n == 0)
        return "x";
    double minX = points[0], maxX = points[0], minY = points[1], maxY = points[1], length = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = points[2 * i], y = points[2 * i + 1];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        if (i > 0)
            length += std::hypot(x - points[2 * i - 2], y - points[2 * i - 1]);
    }
    const double dx = std::fabs(double{points[2 * n - 2]} - points[0]);
    const double dy = std::fabs(double{points[2 * n - 1]} - points[1]);
    const double chord = std::hypot(dx, dy);
    const bool straight = n >= 2 && chord >= 0.9 * length;
    // A closed stroke has at least eight points and ends within a fifth of its larger side from
    // its start: in a 50 by 40 box the gap may be 10.
    const bool closed = n >= 8 && chord <= 0.2 * std::max(maxX - minX, maxY - minY);
    // One direction must be at least twice the other. A straight stroke going 10 across and 4 down
    // reads "-"; one going 10 across and 6 down reads "x".
    if (straight && dx >= 2 * dy)
        return "-";
    if (straight && dy >= 2 * dx)
        return "1";
    return closed ? "0" : "x";
}

NodeSpecPtr defaultParseTree(const std::vector<MathDocument::Unit>& units)
{
    if (units.empty())
        return nullptr;
    // The choice, the chain of pairs and a terminal.
    require(units.size() + 1 <= kMaxTreeDepth, QZ_E_LIMIT_EXCEEDED);
    NodeSpecPtr chain;
    for (size_t i = 0; i < units.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        NodeSpecPtr terminal =
            units[i].character ? characterTerminal(units[i], index) : strokeTerminal(units[i], index);
        // Three units a, b, c become pair(pair(a, b), c). With the choice on top that is four
        // levels, which is why the check above adds one to the unit count.
        chain = chain ? ruleSpec("horizontal pair", {chain, terminal}) : terminal;
    }
    return choiceSpec(chain);
}

} // namespace qzengine
