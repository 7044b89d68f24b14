/*
 * Writes an analyzed engine document as SVG text into a buffer of the caller.
 * analyzerDocumentToSVG makes one SvgWriter for one call; its write looks up the engine
 * interfaces, makes a first pass for the ink's bounds, the arrow size and the marker numbering,
 * and then writes head, ink, text lines, shapes, tables and end in that order. The counts and
 * sizes from the first pass are members on which the later steps rely. Output runs through one
 * TextSink, and a failed engine read, a number that is not finite or a text that is too long turns
 * the answer into -1.
 */
#include "kinds/analyzer/analyzer_svg_writer.h"

#include "engine/include/qz_engine_analyzer.h"
#include "engine/include/qz_engine_shape.h"
#include "engine/include/qz_engine_text.h"
#include "document/number_text.h"
#include "recognition/engine_calls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace quillane {

namespace {

// The engine never hands out more items than this in one list, nor more
// points in one stroke; a larger count is corrupt.
constexpr std::int32_t kMaxItems = 1'000'000;
// A float, like the angles it is compared with: a sweep of exactly half a turn, stored as float,
// equals this value and so does not count as more than half in writeArc.
constexpr float kPi = 3.1415927f;

// "%g", noting whether the number is finite: one that is not would make the
// file unreadable, so the writer then fails.
std::string formatted(float value, bool& finite)
{
    // The flag can only turn false here, so one flag can serve a whole series of numbers and be
    // tested once at the end.
    finite = finite && std::isfinite(value);
    return formatNumberText(value);
}

// Engine angles are in radians, while SVG's rotate and orient take degrees: a quarter turn of
// 1.5708 becomes about 90.
float degrees(float radians)
{
    return radians * 180.0f / kPi;
}

// One object writes one document, since the sink, the failure flag and the counts are not reset
// between calls. The private methods expect findTables, readBounds and measureArrows to have
// succeeded first, in the order that write keeps.
class SvgWriter {
public:
    // The buffer is only pointed at, so it must stay valid as long as the writer is used.
    SvgWriter(qzEngine engine, char* buffer, std::int32_t capacity) : engine_(engine), handle_(borrowedEngine(engine))
    {
        sink_.data = buffer;
        sink_.capacity = capacity;
        sink_.atLineStart = true;
    }

    std::int32_t write(qzObject document)
    {
        // Afterwards the table pointers are used without null tests, so nothing may be read from
        // the document before this succeeds.
        if (engineApi().qzGetInterface == nullptr || !findTables())
            return -1;
        // Keeps the document alive for the whole write; document_ is a plain copy of the pointer
        // and is good only while this holder exists.
        const EngineObjectRef held = acquireEngineObject(handle_, document);
        if (held.object() == nullptr)
            return -1;
        document_ = held.object();
        SvgBounds bounds{};
        // The head needs the bounds for its scale, and the markers need the arrow size and stride,
        // so both passes over the document come before the first output.
        if (!readBounds(bounds) || !measureArrows() || !writeSvgHead(sink_, bounds))
            return -1;
        // The chain stops at the first part that fails. The end is written in either case, but the
        // answer is then -1.
        const bool written = writeInk() && writeTextLines() && writeShapes() && writeTables();
        writeSvgEnd(sink_);
        // Number failures and the length are judged here, once for the whole text, because the
        // writing methods go on after either of them.
        if (!written || failed_ || textSinkTooLong(sink_))
            return -1;
        return sink_.length;
    }

private:
    template <class Table>
    bool find(const Table*& table, qzInterfaceId id)
    {
        table = engineInterface<Table>(engine_, id);
        return table != nullptr;
    }
    // Every interface is required, whatever the document holds: an engine without the arc
    // interface fails even a document made of text lines alone.
    bool findTables()
    {
        return find(documents_, QZ_IF_ANALYZER_DOCUMENT) && find(lines_, QZ_IF_ANALYZER_TEXT_LINE)
               && find(underlines_, QZ_IF_ANALYZER_UNDERLINE) && find(results_, QZ_IF_TEXT_RESULT)
               && find(iterators_, QZ_IF_ITERATOR) && find(candidates_, QZ_IF_CANDIDATE_ITERATOR)
               && find(tables_, QZ_IF_ANALYZER_TABLE) && find(rulings_, QZ_IF_ANALYZER_RULING_LINE)
               && find(shapes_, QZ_IF_ANALYZER_SHAPE) && find(segments_, QZ_IF_SHAPE_SEGMENT)
               && find(shapeCandidates_, QZ_IF_SHAPE_CANDIDATE) && find(shapeLines_, QZ_IF_SHAPE_LINE)
               && find(decoratedLines_, QZ_IF_SHAPE_DECORATED_LINE) && find(arcs_, QZ_IF_SHAPE_ARC)
               && find(decoratedArcs_, QZ_IF_SHAPE_DECORATED_ARC);
    }

    // ---- output ----

    std::string number(float value)
    {
        // Returns a text even for a number that is not finite and remembers the failure in
        // failed_, so callers can join many numbers into one string without testing each.
        bool finite = true;
        std::string text = formatted(value, finite);
        failed_ = failed_ || !finite;
        return text;
    }
    void put(const std::string& text) { textSinkWrite(sink_, text.data(), static_cast<std::ptrdiff_t>(text.size())); }
    void put(const char* text) { textSinkWrite(sink_, text); }

    // ---- engine objects ----

    bool required(qzObject answer, EngineObjectRef& held)
    {
        // The answer is put into the caller's holder before it is tested. As null gives false,
        // calls can be chained with && and stop at the first object that is absent.
        held = EngineObjectRef(handle_, answer);
        return answer != nullptr;
    }
    // A negative count is refused like one that is too large; zero is valid and simply gives an
    // empty loop.
    static bool validCount(std::int32_t count) { return count >= 0 && count <= kMaxItems; }

    bool readStroke(std::int32_t index, std::vector<SvgPoint>& points)
    {
        // The first call passes no arrays and only asks for the number of points. Zero points
        // count as a failure, so after success points[0] exists.
        std::int32_t count = 0;
        if (!documents_->strokePoints(engine_, document_, index, nullptr, 0, nullptr, 0, &count) || count <= 0
            || count > kMaxItems)
            return false;
        points.assign(static_cast<std::size_t>(count), SvgPoint{});
        // Goes in as the room available and must come back unchanged; a stroke that reports
        // another length the second time is refused. Both coordinates go straight into the
        // SvgPoint array, in steps of its size.
        std::int32_t filled = count;
        return documents_->strokePoints(engine_, document_, index, &points[0].x, sizeof(SvgPoint), &points[0].y,
                                        sizeof(SvgPoint), &filled)
               && filled == count;
    }

    // ---- the bounds of the ink ----

    bool readBounds(SvgBounds& bounds)
    {
        strokeCount_ = documents_->strokeCount(engine_, document_);
        // A document without strokes has no bounds to fit into the frame, so it is refused here
        // and write answers -1.
        if (strokeCount_ <= 0 || strokeCount_ > kMaxItems)
            return false;
        // The box starts inside out, so the first point sets all four edges. Points (2,5) and
        // (4,1) end as 2, 1, 4, 5. A coordinate that is NaN loses its comparisons and leaves the
        // edges alone; it is caught later, when it is written as a number.
        bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        std::vector<SvgPoint> points;
        for (std::int32_t i = 0; i < strokeCount_; ++i) {
            if (!readStroke(i, points))
                return false;
            for (const SvgPoint& p : points) {
                bounds.minX = std::min(bounds.minX, p.x);
                bounds.minY = std::min(bounds.minY, p.y);
                bounds.maxX = std::max(bounds.maxX, p.x);
                bounds.maxY = std::max(bounds.maxY, p.y);
            }
        }
        return true;
    }

    // ---- the arrow size ----

    // Candidate 0 of the shape's segment, and its type.
    bool shapeCandidate(std::int32_t index, EngineObjectRef& candidate, qzTypeId& type)
    {
        EngineObjectRef shape, segment;
        // Each step reads the holder that the step before it filled, so their order is fixed.
        // Shape and segment are let go on return; only the candidate is handed to the caller.
        if (!required(documents_->shapeAt(engine_, document_, index), shape)
            || !required(shapes_->segment(engine_, shape.object()), segment)
            || !required(segments_->candidateAt(engine_, segment.object(), 0), candidate))
            return false;
        type = engineApi().qzGetType(engine_, candidate.object());
        return type != QZ_NO_TYPE;
    }
    // The same walk without the candidate, for writeShapeInk, which needs the segment's ink
    // ranges.
    bool shapeSegment(std::int32_t index, EngineObjectRef& segment)
    {
        EngineObjectRef shape;
        return required(documents_->shapeAt(engine_, document_, index), shape)
               && required(shapes_->segment(engine_, shape.object()), segment);
    }

    // Calls visit with index, type and object of each primitive. A false from visit ends the loop
    // and becomes the answer, so a visitor that merely wants to skip a primitive has to return
    // true. The primitive is held only during its visit.
    template <class Visit>
    bool forEachPrimitive(qzObject candidate, Visit&& visit)
    {
        const std::int32_t count = shapeCandidates_->primitiveCount(engine_, candidate);
        if (!validCount(count))
            return false;
        for (std::int32_t j = 0; j < count; ++j) {
            EngineObjectRef primitive;
            if (!required(shapeCandidates_->primitiveAt(engine_, candidate, j), primitive))
                return false;
            const qzTypeId type = engineApi().qzGetType(engine_, primitive.object());
            if (type == QZ_NO_TYPE || !visit(j, type, primitive.object()))
                return false;
        }
        return true;
    }

    // Gives all arrows of the drawing one common size: the mean length of the decorated lines and
    // arcs, times the arrow factor. Lengths of 30 and 50 give a mean of 40, whether or not their
    // ends really carry an arrow. The same pass finds the stride for the marker numbers.
    bool measureArrows()
    {
        shapeCount_ = documents_->shapeCount(engine_, document_);
        if (!validCount(shapeCount_))
            return false;
        double total = 0;
        int lengths = 0;
        // Starts at the number of shapes and grows to the largest primitive count found. Two
        // shapes with three and one primitives give 3.
        markerStride_ = shapeCount_;
        for (std::int32_t i = 0; i < shapeCount_; ++i) {
            EngineObjectRef candidate;
            qzTypeId type = 0;
            if (!shapeCandidate(i, candidate, type))
                return false;
            // writeShapes draws primitives for this candidate type alone, so the others add
            // neither to the mean nor to the stride.
            if (type != QZ_T_SHAPE_RECOGNIZED)
                continue;
            const bool read = forEachPrimitive(candidate.object(), [&](std::int32_t j, qzTypeId kind, qzObject p) {
                // Plain primitives count as well, because their index also goes into the marker
                // number.
                markerStride_ = std::max(markerStride_, j + 1);
                if (kind == QZ_T_SHAPE_DECORATED_LINE) {
                    qzDecoratedLine line{};
                    if (!decoratedLines_->decoratedLine(engine_, p, &line))
                        return false;
                    total += std::hypot(double(line.x2) - line.x1, double(line.y2) - line.y1);
                    ++lengths;
                } else if (kind == QZ_T_SHAPE_DECORATED_ARC) {
                    qzDecoratedArc arc{};
                    if (!decoratedArcs_->decoratedArc(engine_, p, &arc))
                        return false;
                    const qzArc& a = arc.arc;
                    // An arc counts with the straight distance between its two ends, not with the
                    // length along the curve.
                    const SvgPoint p0 = ellipsePoint(a.cx, a.cy, a.minRadius, a.maxRadius, a.orientation, a.startAngle);
                    const SvgPoint p1 = ellipsePoint(a.cx, a.cy, a.minRadius, a.maxRadius, a.orientation,
                                                     a.startAngle + a.sweepAngle);
                    total += std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y);
                    ++lengths;
                }
                return true;
            });
            if (!read)
                return false;
        }
        // Without a decorated primitive there is nothing to divide by. The size 0 is then not
        // used, since markers are written for decorated primitives only.
        arrowSize_ = lengths == 0 ? 0.0f : static_cast<float>(total / lengths) * svgSettings().arrowFactor;
        return true;
    }

    // ---- paths and markers ----

    struct Markers {
        // With both flags false, as in a default Markers, neither definitions nor references are
        // written, and the number and the angles play no part.
        bool start = false;
        bool end = false;
        float startAngle = 0;
        float endAngle = 0;
        // Needs 64 bits: a million shapes with a stride of a million would reach about 10^12.
        std::int64_t number = 0;
    };

    // Writes one arrowhead with its direction fixed in orient, which is why each arrow end gets a
    // marker of its own. With a size of 10 and a scale of 2 the outline runs (0,20), (20,10),
    // (0,0), (10,10): the tip is at (20,10), which is also the reference point laid on the end of
    // the line, and (10,10) is the notch at the back.
    void markerDefinition(const char* prefix, std::int64_t markerNumber, float angle, const std::string& transform)
    {
        const float a = arrowSize_;
        const float k = svgSettings().arrowScale;
        put("<marker id=\"" + std::string(prefix) + std::to_string(markerNumber) + "\"\n");
        ++sink_.indent;
        put("refX=\"" + number(a * k) + "\" refY=\"" + number(a) + "\"\n");
        put("orient=\"" + number(degrees(angle)) + "\"\n");
        put("viewBox=\"0 0 " + number(a * k) + " " + number(a * k) + "\"\n");
        // Measures the marker in the drawing's coordinates; by default SVG would multiply its size
        // by the stroke width.
        put("markerUnits=\"userSpaceOnUse\"\n");
        put("markerWidth=\"" + number(a * k) + "\" markerHeight=\"" + number(a * k) + "\"\n");
        // The start arrow is turned out of its view box by the transform and would be clipped
        // without this.
        put("overflow=\"visible\">\n");
        put("<path d=\"M 0," + number(a * k) + " " + number(a * k) + "," + number(a) + " 0,0 " + number(a) + ","
            + number(a) + " 0," + number(a * k) + " z\"\n");
        ++sink_.indent;
        put(transform + "\n");
        put("style=\"fill-rule:evenodd;stroke-width:1;fill:" + std::string(svgSettings().strokeColour) + "\"\n");
        --sink_.indent;
        put("/>\n");
        textSinkClose(sink_, "</marker>\n");
    }

    void markerDefinitions(const Markers& markers)
    {
        if (!markers.start && !markers.end)
            return;
        const float a = arrowSize_;
        const float k = svgSettings().arrowScale;
        textSinkOpen(sink_, "<defs>\n");
        // The matrix turns the head by half a turn. With size 10 and scale 2 it maps (x,y) to
        // (40-x, 20-y): the tip (20,10) stays in place and the back corner (0,0) moves to (40,20),
        // so the arrow points the other way.
        if (markers.start)
            markerDefinition("arrowStart", markers.number, markers.startAngle,
                             "transform=\"matrix(-1,0,0,-1," + number(2 * a * k) + "," + number(a * k) + ")\"");
        if (markers.end)
            markerDefinition("arrowEnd", markers.number, markers.endAngle, "transform=\"matrix(1,0,0,1,0,0)\"");
        textSinkClose(sink_, "</defs>\n");
    }

    // Prefix and number must match those in markerDefinitions, or the path refers to a marker that
    // does not exist. The leading blank separates the attribute from the closed d attribute before
    // it.
    void markerReferences(const Markers& markers)
    {
        if (markers.start)
            put(" marker-start=\"url(#arrowStart" + std::to_string(markers.number) + ")\"");
        if (markers.end)
            put(" marker-end=\"url(#arrowEnd" + std::to_string(markers.number) + ")\"");
    }

    void path(const std::vector<SvgPoint>& points) { path(points, Markers()); }
    void path(const std::vector<SvgPoint>& points, const Markers& markers)
    {
        if (points.empty())
            return;
        // The definitions are elements of their own and so must be complete before the path tag is
        // opened.
        markerDefinitions(markers);
        put("<path d=\"M " + number(points[0].x) + " " + number(points[0].y));
        // A move alone draws nothing, so a single point becomes a line one unit long: (5,7) gives
        // "M 5 7 L 6 7".
        if (points.size() == 1)
            put(" L " + number(points[0].x + 1) + " " + number(points[0].y));
        for (std::size_t i = 1; i < points.size(); ++i)
            put(" L " + number(points[i].x) + " " + number(points[i].y));
        put("\"");
        markerReferences(markers);
        put(" />\n");
    }

    // ---- the ink ----

    bool writeInk()
    {
        // The strokes are written even when the ink is not to be shown; the setting only switches
        // the group's display.
        put(std::string("<g stroke=\"") + svgSettings().inkColour + "\" display=\""
            + (svgSettings().showInk ? "inherit" : "none") + "\"> <!-- original ink strokes -->\n");
        ++sink_.indent;
        bool read = true;
        std::vector<SvgPoint> points;
        // A failed stroke ends the loop but not the method, so the group is still closed and the
        // indent stays in step.
        for (std::int32_t i = 0; read && i < strokeCount_; ++i) {
            read = readStroke(i, points);
            if (read)
                path(points);
        }
        textSinkClose(sink_, "</g>\n");
        return read;
    }

    // ---- the text lines ----

    // The line's label; false with no text when it has none.
    bool readLabel(qzObject line, bool& hasLabel, std::string& text)
    {
        // There are three outcomes: false when the engine failed, true with hasLabel false for a
        // line that has nothing to show, and true with the text. The caller must look at both
        // answers.
        hasLabel = false;
        const qzObject source = lines_->labelSource(engine_, line);
        // A line the analysis did not read has no label source.
        if (optionalGetterFailed(engine_, source))
            return false;
        if (source == nullptr)
            return true;
        const EngineObjectRef heldSource(handle_, source);
        EngineObjectRef label;
        if (!required(results_->candidates(engine_, source), label))
            return false;
        // An iterator that is already at its end has no candidate to take a label from.
        if (iterators_->atEnd(engine_, label.object()) != 0)
            return true;
        hasLabel = true;
        // The iterator is not moved, so the label is that of the candidate it stands on when the
        // engine hands it out.
        return readEngineText(
            [&](qzTextBuffer* io) { return candidates_->label(engine_, label.object(), nullptr, io); }, text);
    }

    // Takes the bytes from from up to, but not including, to. An empty range writes no element,
    // which lets writeTextLine call it without looking whether there is a gap between two
    // underlines.
    void piece(const std::string& text, std::int32_t from, std::int32_t to, bool underlined)
    {
        if (from >= to)
            return;
        put(underlined ? "<tspan text-decoration=\"underline\">" : "<tspan>");
        textSinkWriteXmlText(sink_, std::string_view(text).substr(static_cast<std::size_t>(from),
                                                                   static_cast<std::size_t>(to - from)));
        put("</tspan>\n");
    }

    bool writeTextLine(std::int32_t index)
    {
        EngineObjectRef line;
        if (!required(documents_->textLineAt(engine_, document_, index), line))
            return false;
        const std::int32_t underlineCount = lines_->underlineCount(engine_, line.object());
        // Four of the seven values are used: 0 and 5 place the text, 2 is the length to which the
        // renderer fits it, and 6 times the font factor is the font size.
        float geometry[7] = {};
        bool hasLabel = false;
        std::string text;
        if (!validCount(underlineCount) || !lines_->geometry(engine_, line.object(), geometry)
            || !readLabel(line.object(), hasLabel, text))
            return false;
        // A line without a label is left out of the drawing and is no error.
        if (!hasLabel)
            return true;
        put("<text x=\"" + number(geometry[0]) + "\" y=\"" + number(geometry[5]) + "\" textLength=\""
            + number(geometry[2]) + "\" font-size=\"" + number(geometry[6] * svgSettings().fontFactor) + "\" fill=\""
            + svgSettings().strokeColour + "\" stroke-width=\"1\">");
        // Without underlines the text stands directly in the element and needs no pieces.
        if (underlineCount == 0) {
            textSinkWriteXmlText(sink_, text);
            put("</text>\n");
            return true;
        }
        put("\n");
        ++sink_.indent;
        // Ranges are clipped to the text and to what was written already, so
        // a repeated, overlapping or stray range writes nothing twice and no
        // byte of the text is lost.
        const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), kMaxItems));
        // The first byte not yet written, and thereby the lower limit for the next range.
        std::int32_t written = 0;
        bool read = true;
        for (std::int32_t k = 0; read && k < underlineCount; ++k) {
            EngineObjectRef underline;
            std::int32_t range[2] = {};
            read = required(lines_->underlineAt(engine_, line.object(), k), underline)
                   && underlines_->characterRange(engine_, underline.object(), range);
            if (!read)
                break;
            // The engine's ranges include their last byte. In "hello world" the range 0 to 4
            // underlines "hello" and sets written to 5; a following range 3 to 7 is cut to 5 to 7
            // and underlines " wo"; the piece after the loop then writes "rld".
            const std::int32_t first = std::max(range[0], written);
            const std::int32_t last = std::min(range[1], length - 1);
            // Also skips a reversed range, one that lies wholly in what is written, and any range
            // over an empty text, where last is at most -1.
            if (first > last)
                continue;
            piece(text, written, first, false);
            piece(text, first, last + 1, true);
            written = last + 1;
        }
        if (read)
            piece(text, written, length, false);
        textSinkClose(sink_, "</text>\n");
        return read;
    }

    bool writeTextLines()
    {
        const std::int32_t count = documents_->textLineCount(engine_, document_);
        if (!validCount(count))
            return false;
        for (std::int32_t i = 0; i < count; ++i)
            if (!writeTextLine(i))
                return false;
        return true;
    }

    // ---- the shapes ----

    bool writeArc(const qzArc& arc, bool decorated, qzObject primitive, const Markers& flags)
    {
        const std::string cx = number(arc.cx), cy = number(arc.cy);
        // A path arc whose start and end coincide draws nothing in SVG, so a full turn needs an
        // element of its own. A full turn stored as float is about 6.2831855, just above the
        // double 6.2831853, and so passes the test.
        if (std::fabs(double(arc.sweepAngle)) >= 2 * std::numbers::pi) {
            // With equal radii the orientation has no effect and a circle is enough. Otherwise the
            // larger radius lies along the ellipse's own x axis, which the rotation about the
            // centre then turns.
            if (arc.minRadius == arc.maxRadius)
                put("<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + number(arc.minRadius) + "\" />\n");
            else
                put("<ellipse cx=\"" + cx + "\" cy=\"" + cy + "\" rx=\"" + number(arc.maxRadius) + "\" ry=\""
                    + number(arc.minRadius) + "\" transform=\"rotate(" + number(degrees(arc.orientation)) + "," + cx
                    + "," + cy + ")\" />\n");
            return true;
        }
        Markers markers = flags;
        // The tangent angles come from the interface for decorated arcs, so a plain arc must not
        // ask for them.
        if (decorated
            && (!decoratedArcs_->firstTangentAngle(engine_, primitive, &markers.startAngle)
                || !decoratedArcs_->lastTangentAngle(engine_, primitive, &markers.endAngle)))
            return false;
        const SvgPoint p0 = ellipsePoint(arc.cx, arc.cy, arc.minRadius, arc.maxRadius, arc.orientation, arc.startAngle);
        const SvgPoint p1 = ellipsePoint(arc.cx, arc.cy, arc.minRadius, arc.maxRadius, arc.orientation,
                                         arc.startAngle + arc.sweepAngle);
        markerDefinitions(markers);
        // After the radii and the rotation come two flags: 1 for an arc of more than half a turn,
        // and 1 for a sweep that is not negative. A sweep of 4.0 gives "1 1", a sweep of -1.0
        // gives "0 0".
        put("<path d=\"M " + number(p0.x) + " " + number(p0.y) + " A " + number(arc.maxRadius) + " "
            + number(arc.minRadius) + " " + number(degrees(arc.orientation)) + " "
            + (std::fabs(arc.sweepAngle) > kPi ? "1" : "0") + " " + (arc.sweepAngle >= 0 ? "1" : "0") + " "
            + number(p1.x) + " " + number(p1.y) + "\"");
        markerReferences(markers);
        put(" />\n");
        return true;
    }

    bool writePrimitive(qzTypeId type, qzObject primitive, std::int64_t markerNumber)
    {
        Markers markers;
        markers.number = markerNumber;
        switch (type) {
        case QZ_T_SHAPE_LINE: {
            float ends[4] = {};
            if (!shapeLines_->points(engine_, primitive, ends))
                return false;
            path({{ends[0], ends[1]}, {ends[2], ends[3]}});
            return true;
        }
        case QZ_T_SHAPE_DECORATED_LINE: {
            // Both angles are read whether or not an arrow follows, so a failure in either fails
            // the document even for a line without arrows.
            qzDecoratedLine line{};
            if (!decoratedLines_->decoratedLine(engine_, primitive, &line)
                || !decoratedLines_->firstTangentAngle(engine_, primitive, &markers.startAngle)
                || !decoratedLines_->secondTangentAngle(engine_, primitive, &markers.endAngle))
                return false;
            // Any decoration other than an arrow leaves that end plain.
            markers.start = line.firstDecoration == QZ_SHAPE_DECORATION_ARROW;
            markers.end = line.secondDecoration == QZ_SHAPE_DECORATION_ARROW;
            path({{line.x1, line.y1}, {line.x2, line.y2}}, markers);
            return true;
        }
        case QZ_T_SHAPE_ARC: {
            qzArc arc{};
            return arcs_->arc(engine_, primitive, &arc) && writeArc(arc, false, primitive, markers);
        }
        case QZ_T_SHAPE_DECORATED_ARC: {
            qzDecoratedArc arc{};
            if (!decoratedArcs_->decoratedArc(engine_, primitive, &arc))
                return false;
            markers.start = arc.firstDecoration == QZ_SHAPE_DECORATION_ARROW;
            markers.end = arc.lastDecoration == QZ_SHAPE_DECORATION_ARROW;
            return writeArc(arc.arc, true, primitive, markers);
        }
        // A primitive of another type is left out without failing the drawing.
        default:
            return true;
        }
    }

    // Draws the ink of a shape that was not recognized, by writing the whole stroke that each ink
    // range names.
    bool writeShapeInk(std::int32_t index)
    {
        EngineObjectRef segment;
        if (!shapeSegment(index, segment))
            return false;
        const std::int32_t count = segments_->inkRangeCount(engine_, segment.object());
        if (!validCount(count))
            return false;
        std::vector<SvgPoint> points;
        for (std::int32_t r = 0; r < count; ++r) {
            qzInkRangeF range{};
            // The stroke index comes from the engine and is checked against the document's stroke
            // count before it is used to read points.
            if (!segments_->inkRangeAt(engine_, segment.object(), r, &range) || range.stroke < 0
                || range.stroke >= strokeCount_ || !readStroke(range.stroke, points))
                return false;
            path(points);
        }
        return true;
    }

    // A rejected shape is drawn as its ink, a recognized one as its primitives, and a candidate of
    // another type as nothing.
    bool writeShapes()
    {
        for (std::int32_t i = 0; i < shapeCount_; ++i) {
            EngineObjectRef candidate;
            qzTypeId type = 0;
            if (!shapeCandidate(i, candidate, type))
                return false;
            if (type == QZ_T_SHAPE_REJECT && !writeShapeInk(i))
                return false;
            // Numbered so that no two primitives share a marker, also when a
            // shape has more primitives than there are shapes.
            if (type == QZ_T_SHAPE_RECOGNIZED
                && !forEachPrimitive(candidate.object(), [&](std::int32_t j, qzTypeId kind, qzObject p) {
                       // With a stride of 3, shape 0 uses the numbers 0 to 2 and shape 1 starts at
                       // 3. The stride is above every primitive index, so the ranges cannot
                       // overlap.
                       return writePrimitive(kind, p, j + std::int64_t{markerStride_} * i);
                   }))
                return false;
        }
        return true;
    }

    // ---- the tables ----

    bool writeTables()
    {
        // A table is drawn by its ruling lines, each a path between two points. One without ruling
        // lines writes nothing and is valid.
        const std::int32_t count = documents_->tableCount(engine_, document_);
        if (!validCount(count))
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            EngineObjectRef table;
            if (!required(documents_->tableAt(engine_, document_, i), table))
                return false;
            const std::int32_t lines = tables_->rulingLineCount(engine_, table.object());
            if (!validCount(lines))
                return false;
            for (std::int32_t k = 0; k < lines; ++k) {
                EngineObjectRef ruling;
                float ends[4] = {};
                if (!required(tables_->rulingLineAt(engine_, table.object(), k), ruling)
                    || !rulings_->ends(engine_, ruling.object(), ends))
                    return false;
                path({{ends[0], ends[1]}, {ends[2], ends[3]}});
            }
        }
        return true;
    }

    qzEngine engine_;
    EngineHandle handle_;
    TextSink sink_;
    qzObject document_ = nullptr;
    // Set by number and not cleared again, so a single bad number anywhere in the body fails the
    // document.
    bool failed_ = false;
    // Set by readBounds; writeInk loops over it and writeShapeInk checks the stroke indices
    // against it.
    std::int32_t strokeCount_ = 0;
    std::int32_t shapeCount_ = 0;
    std::int32_t markerStride_ = 0;
    float arrowSize_ = 0;

    // The interface tables are null until findTables has filled them.
    const qzAnalyzerDocumentTable* documents_ = nullptr;
    const qzAnalyzerTextLineTable* lines_ = nullptr;
    const qzAnalyzerUnderlineTable* underlines_ = nullptr;
    const qzTextResultTable* results_ = nullptr;
    const qzIteratorTable* iterators_ = nullptr;
    const qzCandidateIteratorTable* candidates_ = nullptr;
    const qzAnalyzerTableTable* tables_ = nullptr;
    const qzAnalyzerRulingLineTable* rulings_ = nullptr;
    const qzAnalyzerShapeTable* shapes_ = nullptr;
    const qzShapeSegmentTable* segments_ = nullptr;
    const qzShapeCandidateTable* shapeCandidates_ = nullptr;
    const qzShapeLineTable* shapeLines_ = nullptr;
    const qzShapeDecoratedLineTable* decoratedLines_ = nullptr;
    const qzShapeArcTable* arcs_ = nullptr;
    const qzShapeDecoratedArcTable* decoratedArcs_ = nullptr;
};

} // namespace

// One constant object, made at the first call and shared by all writers, so head, ink, text and
// markers agree on their settings.
const SvgSettings& svgSettings()
{
    static const SvgSettings settings;
    return settings;
}

// a is the radius along the ellipse's own y axis, b the one along its x axis, phi its rotation,
// and t the direction in which the point is seen from the centre.
SvgPoint ellipsePoint(float cx, float cy, float a, float b, float phi, float t)
{
    // Turns the direction t into the ellipse's parameter, which differs from it when the radii
    // differ. For a = 1, b = 2 and 45 degrees the parameter is about 63.4 degrees and the point
    // about (0.894, 0.894), which does lie at 45 degrees; using t directly would give (1.414,
    // 0.707).
    const double l = std::atan2(std::sin(double(t)) / a, std::cos(double(t)) / b);
    const double x = double(b) * std::cos(l);
    const double y = double(a) * std::sin(l);
    return {static_cast<float>(cx + std::cos(double(phi)) * x - std::sin(double(phi)) * y),
            static_cast<float>(cy + std::sin(double(phi)) * x + std::cos(double(phi)) * y)};
}

bool writeSvgHead(TextSink& sink, const SvgBounds& bounds)
{
    const SvgSettings& settings = svgSettings();
    bool finite = true;
    textSinkWrite(sink, "<?xml version=\"1.0\" standalone=\"no\"?>\n");
    sink.indent = 1;
    // The identifiers through which validators find the DTD in their catalog.
    textSinkWrite(sink, "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n");
    // The frame's size, without which renderers pick one of their own
    // (Inkscape a 300 x 150 corner of the drawing).
    std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // The size is written only when both sides are set; the scale further down also works with one
    // of them.
    if (settings.width > 0 && settings.height > 0)
        root += " width=\"" + formatted(settings.width, finite) + "\" height=\"" + formatted(settings.height, finite)
                + "\"";
    textSinkWrite(sink, (root + "\n").c_str());
    const std::string attributes = std::string("  stroke=\"") + settings.strokeColour
                                   + "\" fill=\"none\" stroke-width=\"" + formatted(settings.strokeWidth, finite)
                                   + "\">\n\n";
    textSinkWrite(sink, attributes.c_str());

    float minX = bounds.minX, minY = bounds.minY;
    float w = bounds.maxX - bounds.minX, h = bounds.maxY - bounds.minY;
    // The margin is a share of the longer side and is added equally on all four sides: a box of
    // 100 by 50 with a margin of 0.1 grows by 10 on each side to 120 by 70.
    if (settings.margin > 0) {
        const float e = std::max(w, h) * settings.margin;
        minX -= e;
        minY -= e;
        w += 2 * e;
        h += 2 * e;
    }
    // Ink in one point has no extent to scale.
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    float tx = -minX, ty = -minY;
    float s = 1;
    // The smaller of the two scales is used so that the box fits both ways, and the spare room in
    // the other direction is halved to centre it. A box of 120 by 70 in a frame of 600 by 600 gets
    // the scale 5 and, as 600 / 5 leaves 120 units of height, a shift of (120 - 70) / 2 = 25
    // downwards.
    if (settings.width > 0) {
        s = settings.width / w;
        if (settings.height > 0) {
            const float s2 = settings.height / h;
            if (s2 > s) {
                ty += (settings.height / s - h) * 0.5f;
            } else if (s > s2) {
                s = s2;
                tx += (settings.width / s2 - w) * 0.5f;
            }
        }
    } else if (settings.height > 0) {
        s = settings.height / h;
    }
    // SVG applies the translation first and the scale after it, which is why tx and ty are in
    // units of the ink and not of the frame.
    const std::string frame = "<g transform=\"scale(" + formatted(s, finite) + ") translate(" + formatted(tx, finite)
                              + "," + formatted(ty, finite) + ")\">\n";
    textSinkWrite(sink, frame.c_str());
    // The svg and g elements stay open at this depth for the content; writeSvgEnd closes them.
    sink.indent = 2;
    return finite;
}

// Sets the indent outright instead of counting down, so the closing tags come out right even if a
// part that failed left the indent deeper.
void writeSvgEnd(TextSink& sink)
{
    sink.indent = 1;
    textSinkWrite(sink, "</g>\n");
    sink.indent = 0;
    textSinkWrite(sink, "</svg>\n");
}

// Answers the length of the text, or -1 for a failure of any kind, exceptions included. After -1
// the buffer may hold part of a drawing and should not be used.
std::int32_t analyzerDocumentToSVG(qzEngine engine, qzObject document, char* buffer, std::int32_t capacity)
{
    try {
        return SvgWriter(engine, buffer, capacity).write(document);
    } catch (...) {
        // Out of memory for a stroke or a label: the document is not written.
        return -1;
    }
}

} // namespace quillane
