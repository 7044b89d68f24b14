// Document layout analysis through the loaded engine: a document of strokes
// analyzed as the analyzer recognizer sends it, then read back the way its
// result tree and SVG writer read it, as text, each object released once.
//
//   strokes 1 1 5
//   line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2
//     "ink on" 0.9000 ...            (the label source as the text tree shows it)
//     underline 0:4 ink 1:0-2
//   table 0 2x3 ink 0:0-2 rules [0 0 10 0] cells 0-0:0-1 [1 2 3 4 0] LTRB
//   shape 0 ink 3:0-32 candidates 4012 circle [4008] / 4015
//   group 0 type 0: line 0, cell 0.1, shape 0, group 1, line ?
#pragma once

#include "engine/include/qz_engine_analyzer.h"
#include "engine/include/qz_engine_shape.h"
#include "engine/kinds/text/text_engine_test.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace qztest {

using XY = std::vector<float>; // x, y pairs

// Fixture strokes.
inline XY tickAt(float x, float y) { return {x, y, x + 4, y + 8, x + 8, y}; }
// Gives steps + 1 points with both ends included, so the default of 20 ends at point 20 and a
// whole segment appears in dumps as 0-20. steps must be above 0, since it divides.
inline XY segmentFrom(float x1, float y1, float x2, float y2, int steps = 20)
{
    XY out;
    for (int i = 0; i <= steps; ++i) {
        // Both operands are converted first; an integer division would give 0 for each i below
        // steps and put those points on the start.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(x1 + t * (x2 - x1));
        out.push_back(y1 + t * (y2 - y1));
    }
    return out;
}
// Starts at the rightmost point and makes one full turn. The last of the steps + 1 points falls on
// the first again, up to rounding, which closes the stroke; with the default of 32 a whole circle
// appears in dumps as 0-32.
inline XY circleAt(float cx, float cy, float r, int steps = 32)
{
    XY out;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        out.push_back(cx + static_cast<float>(r * std::cos(a)));
        out.push_back(cy + static_cast<float>(r * std::sin(a)));
    }
    return out;
}

// A test builds a document of strokes, runs it through analyze() and compares the text from
// describe() with a literal. The helpers call the engine through the interface tables fetched in
// SetUp. Objects a helper obtains for its own reading are released by that helper, while a
// document returned to the test is the test's to release.
class AnalyzerTest : public TextEngineTest {
protected:
    void SetUp() override
    {
        // The base is set up before table() is used. The addresses of the tables are kept, so the
        // helpers need no further lookup.
        TextEngineTest::SetUp();
        documents = &table<qzAnalyzerDocumentTable>(QZ_IF_ANALYZER_DOCUMENT);
        analyzers = &table<qzAnalyzerTable>(QZ_IF_ANALYZER);
        underlines = &table<qzAnalyzerUnderlineTable>(QZ_IF_ANALYZER_UNDERLINE);
        textLines = &table<qzAnalyzerTextLineTable>(QZ_IF_ANALYZER_TEXT_LINE);
        rulingLines = &table<qzAnalyzerRulingLineTable>(QZ_IF_ANALYZER_RULING_LINE);
        cells = &table<qzAnalyzerCellTable>(QZ_IF_ANALYZER_CELL);
        tables = &table<qzAnalyzerTableTable>(QZ_IF_ANALYZER_TABLE);
        shapes = &table<qzAnalyzerShapeTable>(QZ_IF_ANALYZER_SHAPE);
        groups = &table<qzAnalyzerGroupTable>(QZ_IF_ANALYZER_GROUP);
        shapeSegments = &table<qzShapeSegmentTable>(QZ_IF_SHAPE_SEGMENT);
        shapeCandidates = &table<qzShapeCandidateTable>(QZ_IF_SHAPE_CANDIDATE);
        shapeLabels = &table<qzShapeLabelTable>(QZ_IF_SHAPE_LABEL);
    }

    // Returns a new document that the caller releases; an empty list gives one without strokes. A
    // stroke that is not accepted is reported and the loop goes on, because a fatal assertion
    // cannot be used in a function that returns a value.
    qzObject document(const std::vector<XY>& strokes) const
    {
        qzObject doc = create(QZ_T_ANALYZER_DOCUMENT);
        // The points are stored as x, y pairs, while the engine takes x and y as two arrays. Both
        // are served from the same memory: y starts one float later, each step is 8 bytes, and the
        // point count is half the number of floats.
        for (const XY& stroke : strokes)
            EXPECT_EQ(documents->addStroke(engine, doc, stroke.data(), 8, stroke.data() + 1, 8,
                                           static_cast<int32_t>(stroke.size() / 2)),
                      1)
                << std::hex << error();
        return doc;
    }

    // Wraps members into a resource that answers with kind "analyzer". The text "strokeTypes": [2]
    // goes in after the kind, behind a comma; an empty string adds no comma and leaves an answer
    // with the kind alone.
    static std::string analyzerAnswer(const std::string& members)
    {
        return R"({"qzres": 1, "type": "analyzer", "answer": {"kind": "analyzer")" +
               (members.empty() ? "" : ", " + members) + "}}";
    }

    // The analyzer recognizer's resource routing: the kind is the first
    // that the resource's type is compatible with, in the recognizer's order;
    // text resources go to the text object, which goes to the analyzer; shape
    // resources to the shape recognizer and beautifier, both then attached;
    // analyzer resources straight to the analyzer.
    struct Analyzer {
        // Null means not made yet. addResource creates on null and releaseAll skips null, so a
        // test that releases one of these early must also set it to null.
        qzObject analyzer = nullptr, textObject = nullptr, recognizer = nullptr, beautifier = nullptr;
    };
    // Takes the JSON of one resource and can be called repeatedly on the same Analyzer: objects
    // made for earlier resources are used again, so two text resources end up in one text object.
    void addResource(Analyzer& a, const std::string& document) const
    {
        qzObject loaded = resource(document);
        const qzTypeId type = api.GetType(engine, loaded);
        qzTypeId kind = 0;
        // The loop runs to its end, but kind is set only while it is still 0, so the first match
        // in this order wins for a type that is compatible with several.
        for (qzTypeId candidate : {QZ_T_TEXT_RESOURCE, QZ_T_TEXT_RESOURCE_312, QZ_T_TEXT_RESOURCE_319,
                                   QZ_T_TEXT_RESOURCE_318, QZ_T_SHAPE_RESOURCE, QZ_T_ANALYZER_RESOURCE})
            if (kind == 0 && api.IsCompatible(engine, type, candidate) == 1)
                kind = candidate;
        // Made before the routing, so the analyzer exists after the first resource of whatever
        // kind.
        if (a.analyzer == nullptr)
            a.analyzer = api.CreateObject(engine, QZ_T_ANALYZER);
        if (kind == QZ_T_SHAPE_RESOURCE) {
            // Recognizer and beautifier are created as a pair, so testing one of them is enough.
            if (a.recognizer == nullptr) {
                a.recognizer = create(QZ_T_SHAPE_RECOGNIZER);
                a.beautifier = create(QZ_T_SHAPE_BEAUTIFIER);
            }
            attach(a.recognizer, loaded);
            attach(a.beautifier, loaded);
            attach(a.analyzer, a.beautifier);
            attach(a.analyzer, a.recognizer);
        } else if (kind == QZ_T_ANALYZER_RESOURCE) {
            attach(a.analyzer, loaded);
        } else {
            // The four text kinds come here, and so does a resource that matched nothing. That one
            // is reported as a failure of the test, but the function still goes on.
            EXPECT_NE(kind, 0u) << "a resource of no kind the analyzer takes";
            if (a.textObject == nullptr)
                a.textObject = create(QZ_T_TEXT_OBJECT);
            attach(a.textObject, loaded);
            attach(a.analyzer, a.textObject);
        }
        // Gives back the reference from loading; from here on the resource is used only through
        // what it was attached to.
        release(loaded);
    }
    void releaseAll(Analyzer& a) const
    {
        for (qzObject o : {a.analyzer, a.textObject, a.recognizer, a.beautifier})
            if (o)
                release(o);
        // Back to null, so a second call on the same Analyzer releases nothing twice.
        a = {};
    }

    // One field's end: the level when given, the run; the analyzer and its
    // helpers released. False (the run's error kept) when the run failed.
    bool analyze(qzObject doc, const std::vector<std::string>& resources, int32_t level = 0) const
    {
        // The analyzer is made by the first addResource, so resources needs at least one entry.
        Analyzer a;
        for (const std::string& document : resources)
            addResource(a, document);
        // A level of 0 leaves the property unset, and the run uses the analyzer's default level.
        if (level != 0)
            setProperty(a.analyzer, QZ_P_ANALYZER_LEVEL, level);
        const bool done = analyzers->analyze(engine, a.analyzer, doc, nullptr, nullptr) == 1;
        // The error is read before the helpers are released, since those are engine calls too, and
        // put back afterwards. A test can therefore ask for error() once analyze() has returned
        // and gets the result of the run.
        const qzErrorCode failure = error();
        releaseAll(a);
        api.SetError(engine, failure);
        return done;
    }

    // Six significant digits: 6.4f prints as 6.4 in spite of its binary rounding, and the largest
    // float as 3.40282e+38. Differences beyond the sixth digit do not show in a comparison.
    static std::string number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
    // The count and getter functions are passed in, so the same loop serves lines, underlines,
    // tables and shape segments. Ranges are joined by commas, as in "0:0-2,1:0-2", and an object
    // without ink gives an empty string.
    template <class Count, class At>
    std::string inkRanges(qzObject o, Count count, At at) const
    {
        std::string out;
        const int32_t n = count(engine, o);
        for (int32_t i = 0; i < n; ++i) {
            // Zeroed, so that a getter that fails and writes nothing leads to zeros in the dump
            // and not to an undefined read.
            qzInkRangeF r{};
            EXPECT_EQ(at(engine, o, i, &r), 1);
            out += (i ? "," : "") + std::to_string(r.stroke) + ":" + number(r.firstPoint) + "-" + number(r.lastPoint);
        }
        return out;
    }
    // Taking the array by reference lets the compiler supply its size, so geometry, boxes and line
    // ends are printed whole without a length to keep in step.
    template <size_t N>
    static std::string numbers(const float (&values)[N])
    {
        std::string out = "[";
        for (size_t i = 0; i < N; ++i)
            out += (i ? " " : "") + number(values[i]);
        return out + "]";
    }

    // The text ends in a line break, unlike that of the other object printers, because label and
    // underlines take lines of their own. labelDepth goes to dump() and sets how far below the
    // candidates the label is printed.
    std::string lineText(qzObject line, int labelDepth) const
    {
        float geometry[7];
        EXPECT_EQ(textLines->geometry(engine, line, geometry), 1);
        std::string out = numbers(geometry) + " ink " + inkRanges(line, textLines->inkRangeCount, textLines->inkRangeAt);
        // A null source can mean an unlabelled line or a failed call; only the error code tells
        // them apart, so it is checked before "unlabelled" is written.
        if (qzObject label = textLines->labelSource(engine, line)) {
            out += "\n" + dump(label, labelDepth);
            release(label);
        } else {
            EXPECT_EQ(error(), QZ_E_NO_ERROR) << "no label is no failure";
            out += " unlabelled\n";
        }
        for (int32_t u = 0; u < textLines->underlineCount(engine, line); ++u) {
            qzObject underline = textLines->underlineAt(engine, line, u);
            int32_t chars[2];
            EXPECT_EQ(underlines->characterRange(engine, underline, chars), 1);
            out += "  underline " + std::to_string(chars[0]) + ":" + std::to_string(chars[1]) + " ink " +
                   inkRanges(underline, underlines->inkRangeCount, underlines->inkRangeAt) + "\n";
            release(underline);
        }
        return out;
    }

    // The four position numbers are printed in stored order: [1, 1, 2, 2] becomes "1-1:2-2". Then
    // come the box and one character for each border.
    std::string cellText(qzObject cell) const
    {
        qzAnalyzerCell c{};
        EXPECT_EQ(cells->cell(engine, cell, &c), 1);
        const float box[] = {c.leftX, c.topY, c.width, c.height, c.orientation};
        std::string out = std::to_string(c.position[0]) + "-" + std::to_string(c.position[1]) + ":" +
                          std::to_string(c.position[2]) + "-" + std::to_string(c.position[3]) + " " + numbers(box) + " ";
        const char* borders = "LTRB";
        // Must stay in the order of the letters in borders, as both are read with the same index.
        // Left and right traced alone give "L-R-".
        const uint8_t traced[] = {c.leftTraced, c.topTraced, c.rightTraced, c.bottomTraced};
        for (int i = 0; i < 4; ++i)
            out += traced[i] ? borders[i] : '-';
        return out;
    }

    // The words ink, rules and cells are written even when nothing follows, so an empty table
    // reads "0x0 ink  rules cells", with two spaces where the ranges would be.
    std::string tableText(qzObject t) const
    {
        int32_t size[2];
        EXPECT_EQ(tables->size(engine, t, size), 1);
        std::string out = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " ink " +
                          inkRanges(t, tables->inkRangeCount, tables->inkRangeAt) + " rules";
        for (int32_t i = 0; i < tables->rulingLineCount(engine, t); ++i) {
            qzObject rule = tables->rulingLineAt(engine, t, i);
            float ends[4];
            EXPECT_EQ(rulingLines->ends(engine, rule, ends), 1);
            out += " " + numbers(ends);
            release(rule);
        }
        out += " cells";
        for (int32_t i = 0; i < tables->cellCount(engine, t); ++i) {
            qzObject cell = tables->cellAt(engine, t, i);
            out += " " + cellText(cell);
            release(cell);
        }
        return out;
    }

    // A shape's segment as the SVG writer and tree see it: its ink and
    // candidates, a recognized shape with its label and primitive types.
    std::string shapeText(qzObject shape) const
    {
        qzObject segment = shapes->segment(engine, shape);
        EXPECT_NE(segment, nullptr);
        std::string out = "ink " + inkRanges(segment, shapeSegments->inkRangeCount, shapeSegments->inkRangeAt) +
                          " candidates";
        for (int32_t i = 0; i < shapeSegments->candidateCount(engine, segment); ++i) {
            qzObject candidate = shapeSegments->candidateAt(engine, segment, i);
            const qzTypeId type = api.GetType(engine, candidate);
            out += (i ? " / " : " ") + std::to_string(type);
            // Only a recognized shape is asked for label and primitives; another candidate is
            // shown by its type number alone, as in "/ 4015".
            if (type == QZ_T_SHAPE_RECOGNIZED) {
                if (qzObject label = shapeCandidates->label(engine, candidate)) {
                    char text[64];
                    // The length is the capacity of 64 on the way in and the size of the label on
                    // the way out. The text has no terminating zero, so the string is built from
                    // that length.
                    qzTextBuffer buffer{text, sizeof text};
                    EXPECT_EQ(shapeLabels->label(engine, label, nullptr, &buffer), 1);
                    out += " " + std::string(text, buffer.length);
                    release(label);
                }
                out += " [";
                for (int32_t j = 0; j < shapeCandidates->primitiveCount(engine, candidate); ++j) {
                    qzObject primitive = shapeCandidates->primitiveAt(engine, candidate, j);
                    out += (j ? " " : "") + std::to_string(api.GetType(engine, primitive));
                    release(primitive);
                }
                out += "]";
            }
            release(candidate);
        }
        release(segment);
        return out;
    }

    // What the document's getter at `index` of kind `type` hands out.
    qzObject documentObject(qzObject doc, qzTypeId type, int32_t index, int32_t cell = -1) const
    {
        // Hands out a reference that the caller releases. The parameter cell matters only in the
        // default branch, where index names the table and cell the cell within it.
        switch (type) {
        case QZ_T_ANALYZER_TEXT_LINE:
            return documents->textLineAt(engine, doc, index);
        case QZ_T_ANALYZER_SHAPE:
            return documents->shapeAt(engine, doc, index);
        case QZ_T_ANALYZER_GROUP:
            return documents->groupAt(engine, doc, index);
        default: {
            qzObject table = documents->tableAt(engine, doc, index);
            qzObject found = tables->cellAt(engine, table, cell);
            // The table was needed only to reach the cell, which is returned with a reference of
            // its own.
            release(table);
            return found;
        }
        }
    }

    // The element as the tree names it: the document's object it is the
    // same as ("line 0", "cell 0.1"), or "line ?" for one the document does
    // not hold.
    std::string elementText(qzObject doc, qzObject element) const
    {
        const qzTypeId type = api.GetType(engine, element);
        const char* kind = type == QZ_T_ANALYZER_TEXT_LINE ? "line"
                           : type == QZ_T_ANALYZER_CELL    ? "cell"
                           : type == QZ_T_ANALYZER_SHAPE   ? "shape"
                           : type == QZ_T_ANALYZER_GROUP   ? "group"
                                                           : "?";
        // Cells have no count on the document, so for them the outer loop goes over the tables and
        // the inner one over the cells of each.
        const int32_t count = type == QZ_T_ANALYZER_TEXT_LINE ? documents->textLineCount(engine, doc)
                              : type == QZ_T_ANALYZER_SHAPE   ? documents->shapeCount(engine, doc)
                              : type == QZ_T_ANALYZER_GROUP   ? documents->groupCount(engine, doc)
                                                              : documents->tableCount(engine, doc);
        for (int32_t i = 0; i < count; ++i) {
            // One pass of the inner loop for elements that are not cells. For cells it becomes the
            // table's cell count, and a table without cells is passed over.
            int32_t cellsThere = 1;
            if (type == QZ_T_ANALYZER_CELL) {
                qzObject table = documents->tableAt(engine, doc, i);
                cellsThere = tables->cellCount(engine, table);
                release(table);
            }
            for (int32_t c = 0; c < cellsThere; ++c) {
                qzObject candidate = documentObject(doc, type, i, c);
                // Identity is asked of the engine through IsSame, so equal content does not make a
                // match: an object written in place in a group stays "?" even if the document
                // holds one just like it.
                const bool same = api.IsSame(engine, candidate, element) == 1;
                // Released before the result is used, so the early return leaves no reference
                // behind.
                release(candidate);
                if (same)
                    return std::string(kind) + " " + std::to_string(i) +
                           (type == QZ_T_ANALYZER_CELL ? "." + std::to_string(c) : "");
            }
        }
        return std::string(kind) + " ?";
    }

    // Elements are named but not opened, so a group inside a group appears as "group 1" and its
    // content only on its own line. A group without elements ends at the colon.
    std::string groupText(qzObject doc, qzObject group) const
    {
        std::string out = "type " + std::to_string(groups->type(engine, group)) + ":";
        for (int32_t i = 0; i < groups->elementCount(engine, group); ++i) {
            qzObject element = groups->elementAt(engine, group, i);
            out += (i ? ", " : " ") + elementText(doc, element);
            release(element);
        }
        return out;
    }

    // The whole analysis, labels `labelDepth` levels deep.
    std::string describe(qzObject doc, int labelDepth = 1) const
    {
        // The stroke types come first, on one line that is there even for an empty document, which
        // gives "strokes" and a line break. Lines, tables, shapes and groups follow in this fixed
        // order, and kinds with a count of 0 add nothing.
        std::string out = "strokes";
        const int32_t strokes = documents->strokeCount(engine, doc);
        for (int32_t i = 0; i < strokes; ++i)
            out += " " + std::to_string(documents->strokeType(engine, doc, i));
        out += "\n";
        const auto each = [&](const char* what, int32_t (*count)(qzEngine, qzObject),
                              qzObject (*at)(qzEngine, qzObject, int32_t), auto text) {
            for (int32_t i = 0; i < count(engine, doc); ++i) {
                qzObject o = at(engine, doc, i);
                EXPECT_NE(o, nullptr);
                out += std::string(what) + " " + std::to_string(i) + " " + text(o);
                // The text of a line already ends in a line break and the others do not; the test
                // keeps it at one for each object.
                if (out.back() != '\n')
                    out += "\n";
                release(o);
            }
        };
        each("line", documents->textLineCount, documents->textLineAt,
             [&](qzObject o) { return lineText(o, labelDepth); });
        each("table", documents->tableCount, documents->tableAt, [&](qzObject o) { return tableText(o); });
        each("shape", documents->shapeCount, documents->shapeAt, [&](qzObject o) { return shapeText(o); });
        each("group", documents->groupCount, documents->groupAt, [&](qzObject o) { return groupText(doc, o); });
        return out;
    }

    // The strokes as the SVG writer reads them: each point count measured,
    // then the points into an interleaved buffer.
    std::vector<XY> strokePoints(qzObject doc) const
    {
        // The result has the layout that document() takes, x and y in turn, so it can be compared
        // directly with the strokes that were sent.
        std::vector<XY> out;
        for (int32_t i = 0; i < documents->strokeCount(engine, doc); ++i) {
            int32_t count = -1;
            // Null outputs ask only for the count, which then sizes the buffer for the second
            // call; that call must report the same count again.
            EXPECT_EQ(documents->strokePoints(engine, doc, i, nullptr, 8, nullptr, 8, &count), 1);
            XY points(2 * static_cast<size_t>(count));
            EXPECT_EQ(documents->strokePoints(engine, doc, i, points.data(), 8, points.data() + 1, 8, &count), 1);
            EXPECT_EQ(2 * static_cast<size_t>(count), points.size());
            out.push_back(points);
        }
        return out;
    }

    // Null until SetUp has run. The tables are only borrowed from the engine, and nothing here
    // releases them.
    const qzAnalyzerDocumentTable* documents = nullptr;
    const qzAnalyzerTable* analyzers = nullptr;
    const qzAnalyzerUnderlineTable* underlines = nullptr;
    const qzAnalyzerTextLineTable* textLines = nullptr;
    const qzAnalyzerRulingLineTable* rulingLines = nullptr;
    const qzAnalyzerCellTable* cells = nullptr;
    const qzAnalyzerTableTable* tables = nullptr;
    const qzAnalyzerShapeTable* shapes = nullptr;
    const qzAnalyzerGroupTable* groups = nullptr;
    const qzShapeSegmentTable* shapeSegments = nullptr;
    const qzShapeCandidateTable* shapeCandidates = nullptr;
    const qzShapeLabelTable* shapeLabels = nullptr;
};

} // namespace qztest
