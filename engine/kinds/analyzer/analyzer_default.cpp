/*
 * Works out an analysis from the ink alone, going as far as the knowledge level allows. Strokes
 * are first sorted into text and shapes by their geometry, and the text strokes are gathered into
 * lines. From the recognition level on, lines get readings, shape strokes become segments, and one
 * paragraph holds all lines. The results are values that number strokes as the document does.
 */
#include "engine/kinds/analyzer/analyzer_default.h"

#include "engine/kinds/analyzer/analyzer_labels.h"
#include "engine/kinds/shape/shape_objects.h"
#include "engine/kinds/text/text_object.h"

#include <algorithm>
#include <cfloat>

namespace qzengine {

namespace {

// Without shape knowledge every stroke is text. Otherwise a stroke is a shape when it is closed,
// or straight and longer than twice the median stroke height. With a median of 20, a straight
// stroke of 50 is a shape and one of 30 stays text.
std::vector<int32_t> strokeTypes(const std::vector<StrokeGeometry>& geometry, bool shapeKnowledge)
{
    std::vector<int32_t> types(geometry.size(), QZ_STROKE_TEXT);
    // The empty case must leave here, as there would be no median to read below.
    if (!shapeKnowledge || geometry.empty())
        return types;
    std::vector<double> heights;
    for (const StrokeGeometry& stroke : geometry)
        heights.push_back(stroke.box().height());
    // For an even count this is the upper of the two middle values: heights 10, 12, 14, 40 give
    // 14. nth_element reorders only this copy, so stroke numbers are unaffected.
    const auto middle = heights.begin() + static_cast<ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    const double median = *middle;
    for (size_t s = 0; s < geometry.size(); ++s)
        if (geometry[s].closed() || (geometry[s].straight() && geometry[s].length() > 2 * median))
            types[s] = QZ_STROKE_SHAPES;
    return types;
}

struct Line {
    std::vector<size_t> strokes;
    StrokeBox box;
};

void unite(StrokeBox& box, const StrokeBox& other)
{
    box.minX = std::min(box.minX, other.minX);
    box.minY = std::min(box.minY, other.minY);
    box.maxX = std::max(box.maxX, other.maxX);
    box.maxY = std::max(box.maxY, other.maxY);
}

std::vector<Line> textLines(const std::vector<StrokeGeometry>& geometry, const std::vector<int32_t>& types)
{
    std::vector<size_t> text;
    for (size_t s = 0; s < types.size(); ++s)
        if (types[s] == QZ_STROKE_TEXT)
            text.push_back(s);
    // The sum is twice the centre, which sorts the same as the centre itself.
    const auto centreY = [&](size_t s) { return geometry[s].box().minY + geometry[s].box().maxY; };
    std::stable_sort(text.begin(), text.end(), [&](size_t a, size_t b) { return centreY(a) < centreY(b); });
    std::vector<Line> lines;
    for (size_t s : text) {
        const StrokeBox& box = geometry[s].box();
        if (!lines.empty()) {
            // Strokes come from top to bottom, so each is compared with the latest line only.
            Line& line = lines.back();
            const double overlap = std::min(box.maxY, line.box.maxY) - std::max(box.minY, line.box.minY);
            // Joins when the overlap is at least half the smaller height. Against a line from 0 to
            // 20, a stroke from 10 to 30 joins (10 against 10), while one from 12 to 30 starts a
            // new line (8 against 9). A flat stroke within the line's span joins with 0 against 0.
            if (overlap >= 0 && overlap >= 0.5 * std::min(box.height(), line.box.height())) {
                line.strokes.push_back(s);
                // The box grows with each stroke, so later strokes are measured against the whole
                // line so far.
                unite(line.box, box);
                continue;
            }
        }
        lines.push_back({{s}, box});
    }
    // Left to right is the order in which the strokes are handed to the text recognizer.
    for (Line& line : lines)
        std::stable_sort(line.strokes.begin(), line.strokes.end(),
                         [&](size_t a, size_t b) { return geometry[a].box().minX < geometry[b].box().minX; });
    return lines;
}

TextLineValue lineValue(const Line& line, const DocumentInk& ink)
{
    const StrokeBox& box = line.box;
    // Ink across the whole range of floats is wider than a float holds.
    const auto f = [](double v) { return static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX)); };
    TextLineValue value;
    // Orientation is 0, and the baseline is put at 0.8 of the height: a box from 10 to 60 gives
    // baseline 50 and text height 50.
    value.geometry = {f(box.minX), f(box.minY), f(box.width()), f(box.height()), 0.0f,
                      f(box.minY + 0.8 * box.height()), f(box.height())};
    // The ranges go out by stroke number; sorting a copy leaves the line's left-to-right order
    // intact.
    std::vector<size_t> inOrder = line.strokes;
    std::sort(inOrder.begin(), inOrder.end());
    for (size_t s : inOrder)
        value.ranges.push_back({static_cast<int32_t>(s), 0.0f, static_cast<float>(ink.strokes[s].size() - 1)});
    return value;
}

} // namespace

AnalysisValues defaultAnalysis(const DocumentInk& ink, const AnalyzerKnowledge& knowledge)
{
    std::vector<StrokeGeometry> geometry;
    for (const ShapeStroke& stroke : ink.strokes)
        geometry.emplace_back(stroke);
    AnalysisValues values;
    values.strokeTypes = strokeTypes(geometry, knowledge.shapes != nullptr);
    // Stroke types are set at every level; below the text line level they are the whole result.
    if (knowledge.level < QZ_ANALYZER_TEXTLINE_LEVEL)
        return values;

    const bool recognition = knowledge.level >= QZ_ANALYZER_RECOGNITION_LEVEL;
    for (const Line& line : textLines(geometry, values.strokeTypes)) {
        TextLineValue value = lineValue(line, ink);
        if (recognition && knowledge.text) {
            // The same stroke list goes to both calls, so that positions in the row can be turned
            // back into the document's stroke numbers. Without text knowledge the line keeps an
            // empty label.
            const TextRecognition reading = knowledge.text->recognize(rowOfStrokes(ink, line.strokes), false);
            value.label.made = inDocumentNumbering(reading.candidates, ink, line.strokes);
        }
        values.textLines.push_back(std::move(value));
    }
    if (!recognition)
        return values;

    if (knowledge.shapes) {
        const StrokeRecognition shapes(ink.strokes, knowledge.shapes->rules());
        // Alignment needs all three: the level, a beautifier and a strength above 0.
        const bool tidy = knowledge.level >= QZ_ANALYZER_BEAUTIFICATION_LEVEL && knowledge.beautifier &&
                          knowledge.beautifier->property<float>(QZ_PROP_SHAPE_ALIGNMENT_STRENGTH) > 0;
        for (size_t s = 0; s < ink.strokes.size(); ++s) {
            if (values.strokeTypes[s] != QZ_STROKE_SHAPES)
                continue;
            ShapeSegment segment = shapes.segment(s);
            // When no aligned segment comes back, the recognized one is kept.
            if (std::optional<ShapeSegment> aligned = tidy ? alignedSegment(segment) : std::nullopt)
                segment = std::move(*aligned);
            values.shapes.push_back(std::move(segment));
        }
    }
    // One paragraph names every line by index, and shapes stay outside it. Without lines no group
    // is made, so there is no empty paragraph.
    if (!values.textLines.empty()) {
        GroupValue paragraph{.type = QZ_GROUP_PARAGRAPH};
        for (size_t l = 0; l < values.textLines.size(); ++l)
            paragraph.elements.push_back(
                {.type = QZ_T_ANALYZER_TEXT_LINE, .byIndex = true, .index = static_cast<int32_t>(l)});
        values.groups.push_back(std::move(paragraph));
    }
    return values;
}

} // namespace qzengine
