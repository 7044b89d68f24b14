/*
 * Turns the records of a recognized shape document into tree texts and page drawing, and reads
 * ink-range texts back into records. inkRangesText and parseInkRangesText form a round trip
 * through one shared prefix, with whole points in place of fractions. Drawing goes from the
 * segments to their selected candidates, and from there either to parts of the ink or to single
 * primitives, where arcs take a path of their own. The primitive methods use whatever pen is
 * current, so drawCandidate sets it first. ShapeDrawing holds only references, so the painter and
 * the ink must outlive it.
 */
#include "kinds/shape/shape_drawing.h"

#include "document/number_text.h"
#include "document/painter.h"
#include "document/stroke_list.h"
#include "document/utf8_text.h"
#include "kinds/shape/shape_result.h"

#include <cmath>
#include <cerrno>
#include <cwchar>
#include <sstream>

namespace quillane {

namespace {

// Written by inkRangesText and searched for by parseInkRangesText: if the two stopped sharing it,
// the parser would find no ranges in the tree's texts.
constexpr std::wstring_view kInkRangeText = L"Shape Ink range:";

std::wstring rangeText(const ShapeInkRange& range)
{
    const StrokeRange whole = wholePoints(range);
    const std::wstring stroke = std::to_wstring(range.stroke);
    return stroke + L":" + std::to_wstring(whole.firstPoint) + L" - " + stroke + L":" +
           std::to_wstring(whole.lastPoint);
}

std::wstring trimmed(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t");
    return std::wstring(text.substr(first, last - first + 1));
}

// The token's leading base-10 integer, if any.
bool readInteger(const std::wstring& token, int& value)
{
    const std::wstring text = trimmed(token);
    wchar_t* end = nullptr;
    // wcstol reports overflow through errno and does not reset it on success, so an older error
    // would otherwise look like a failed read.
    errno = 0;
    const long read = std::wcstol(text.c_str(), &end, 10);
    // Without digits, end stays at the start of the text. Either failure keeps the caller's value,
    // which parseInkRangesText relies on; trailing characters are ignored, so "12x" reads as 12.
    if (end == text.c_str() || errno != 0)
        return false;
    // A long can be wider than an int, so a plain cast could wrap a large number.
    value = saturatingTruncate(static_cast<double>(read));
    return true;
}

// "stroke:point" read into the values that read; the answer says whether any did.
bool readEnd(const std::wstring& part, int& stroke, int& point)
{
    const auto colon = part.find(L':');
    // Without a colon substr takes the whole part, so "12" sets the stroke to 12 and keeps the
    // point. Both reads are done before they are combined, since || alone would skip the point
    // once the stroke had been read.
    const bool strokeRead = readInteger(part.substr(0, colon), stroke);
    const bool pointRead = colon != std::wstring::npos && readInteger(part.substr(colon + 1), point);
    return strokeRead || pointRead;
}

bool hasArrowHead(std::int32_t decoration)
{
    return decoration == 1;
}

} // namespace

std::wstring segmentText(int position)
{
    return L"Segment " + formatInteger(position);
}

std::wstring candidateText(const ShapeCandidate& candidate, bool selected)
{
    return (selected ? L"* " : L"") + widenUtf8(candidate.label) + L"    (rs: " + formatFixed(candidate.score, 3) +
           L", nrs: " + formatFixed(candidate.normalizedScore, 3) + L")";
}

std::wstring primitiveText(const ShapePrimitive& primitive)
{
    const auto f = [](float v) { return formatFixed(v, 2); };
    const float* v = primitive.values;
    switch (primitive.kind) {
    case ShapePrimitive::line:
        return L"line: (" + f(v[0]) + L", " + f(v[1]) + L"), (" + f(v[2]) + L", " + f(v[3]) + L")\n";
    case ShapePrimitive::decoratedLine:
        return L"arrow head: (" + f(v[2]) + L", " + f(v[3]) + L"), " + f(primitive.tangentAngles[0]) + L"\n";
    // Takes both arc kinds and any unknown kind, the same split drawPrimitive makes.
    default:
        return L"elliptic arc: (center.x=" + f(v[0]) + L", center.y=" + f(v[1]) + L"), minRadius=" + f(v[2]) +
               L", maxRadius=" + f(v[3]) + L", orientation=" + f(v[4]) + L", startAngle=" + f(v[5]) +
               L", sweepAngle=" + f(v[6]) + L", \n";
    }
}

std::wstring inkRangesText(const std::vector<ShapeInkRange>& ranges)
{
    std::wstring text(kInkRangeText);
    for (std::size_t k = 0; k < ranges.size(); ++k)
        text += (k == 0 ? L" " : L", ") + rangeText(ranges[k]);
    return text;
}

std::vector<ShapeInkRange> parseInkRangesText(const std::wstring& text)
{
    std::vector<ShapeInkRange> ranges;
    const auto start = text.find(kInkRangeText);
    if (start == std::wstring::npos)
        return ranges;
    // Declared outside the loop so that a missing part keeps the value of the piece before. In
    // "0:0 - 0:41, 1:3" the second piece has no right end and becomes stroke 1, points 3 to 41.
    int stroke = 0;
    int first = 0;
    int last = 0;
    std::wistringstream pieces(text.substr(start + kInkRangeText.size()));
    for (std::wstring piece; std::getline(pieces, piece, L',');) {
        piece = trimmed(piece);
        const auto dash = piece.find(L'-');
        const std::wstring left = trimmed(piece.substr(0, dash));
        const std::wstring right = dash == std::wstring::npos ? std::wstring() : trimmed(piece.substr(dash + 1));
        // The left end is read first, so the right one decides the stroke when they differ: "0:3 -
        // 1:17" gives stroke 1, points 3 to 17.
        const bool leftRead = readEnd(left, stroke, first);
        const bool rightRead = readEnd(right, stroke, last);
        // A piece where nothing reads names no ink.
        if (leftRead || rightRead)
            ranges.push_back({stroke, static_cast<float>(first), static_cast<float>(last)});
    }
    return ranges;
}

Point ellipsePointAtAngle(Point centre, float a, float b, float phi, float theta)
{
    // Converts the polar angle to the ellipse's parameter, as the two differ unless the radii are
    // equal. With a = 1, b = 2 and theta at 45 degrees, t is about 63.4 degrees and u and v are
    // both about 0.894, which does lie at 45 degrees. Both radii must be above zero.
    const float t = std::atan2(std::sin(theta) / a, std::cos(theta) / b);
    const float u = b * std::cos(t);
    const float v = a * std::sin(t);
    // Until here the maximum radius lies along the x axis; this turns the point by phi and moves
    // it to the centre. Theta is therefore measured from the orientation, not from the page's x
    // axis.
    return {centre.x + std::cos(phi) * u - std::sin(phi) * v, centre.y + std::sin(phi) * u + std::cos(phi) * v};
}

int shapePenColour(bool highlighted, bool emphasis)
{
    if (highlighted)
        return emphasis ? 0xFF0000 : 0x0000A0;
    return emphasis ? 0x7F0000 : 0x7878A0;
}

void ShapeDrawing::drawSegmentInk(const std::vector<ShapeInkRange>& ranges, bool highlighted, bool emphasis)
{
    // Set before the check for ink, so the painter has this pen afterwards even when nothing is
    // drawn.
    painter_.setPen(shapePenColour(highlighted, emphasis), 1, false);
    if (ink_.empty())
        return;
    const StrokeList& strokes = ink_.front();
    for (const ShapeInkRange& range : ranges) {
        // The negative test must come before the cast, which would turn -1 into a huge index.
        if (range.stroke < 0 || static_cast<std::size_t>(range.stroke) >= strokes.size())
            continue;
        strokes[static_cast<std::size_t>(range.stroke)].drawPart(painter_, std::floor(range.firstPoint),
                                                                std::ceil(range.lastPoint));
    }
}

void ShapeDrawing::drawCandidate(const ShapeSegment& segment, const ShapeCandidate& candidate, bool highlighted,
                                 bool emphasis)
{
    painter_.setPen(shapePenColour(highlighted, emphasis), 1, false);
    // These labels are matched exactly, case included. What is drawn is the ink of the whole
    // segment; the candidate's own erasedRanges play no part.
    if (candidate.label == "reject" || candidate.label == "scratch-out" || candidate.label == "erased") {
        drawSegmentInk(segment.inkRanges, highlighted, emphasis);
        return;
    }
    for (const ShapePrimitive& primitive : candidate.primitives)
        drawPrimitive(primitive);
}

void ShapeDrawing::drawPrimitive(const ShapePrimitive& primitive)
{
    const float* v = primitive.values;
    if (primitive.kind == ShapePrimitive::line || primitive.kind == ShapePrimitive::decoratedLine) {
        const Point from{v[0], v[1]};
        const Point to{v[2], v[3]};
        painter_.drawLine(from, to);
        if (primitive.kind != ShapePrimitive::decoratedLine)
            return;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        if (hasArrowHead(primitive.decorations[0]))
            painter_.drawArrowHead(from, primitive.tangentAngles[0], length);
        if (hasArrowHead(primitive.decorations[1]))
            painter_.drawArrowHead(to, primitive.tangentAngles[1], length);
        return;
    }
    drawArcPrimitive(primitive);
}

void ShapeDrawing::drawArcPrimitive(const ShapePrimitive& primitive)
{
    const float* v = primitive.values;
    const Point centre{v[0], v[1]};
    const float a = v[2];
    const float b = v[3];
    // The engine's numbers are not trusted: a radius of zero would put the
    // arrow heads at 0/0.
    if (!(a > 0.0f && b > 0.0f && std::isfinite(a) && std::isfinite(b)))
        return;
    // The maximum radius goes first here, while the record stores the minimum radius first.
    painter_.drawArc(centre, b, a, v[4], v[5], v[6]);
    if (primitive.kind != ShapePrimitive::decoratedArc)
        return;
    // A sweep may be negative, which would make the length negative too.
    const double sweep = std::fabs(static_cast<double>(v[6]));
    // Ramanujan's approximation of the ellipse's circumference, scaled by the swept share of a
    // full turn. For a = b = 10 the bracket is 60 - 40 = 20 and the circumference about 62.8; a
    // quarter turn leaves about 15.7.
    const float length = static_cast<float>(3.1415927 * (3 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b))) *
                                            (sweep / 6.2831855));
    if (hasArrowHead(primitive.decorations[0]))
        painter_.drawArrowHead(ellipsePointAtAngle(centre, a, b, v[4], v[5]), primitive.tangentAngles[0], length);
    // The second head sits where the sweep ends, at start angle plus sweep angle.
    if (hasArrowHead(primitive.decorations[1]))
        painter_.drawArrowHead(ellipsePointAtAngle(centre, a, b, v[4], v[5] + v[6]), primitive.tangentAngles[1],
                               length);
}

void ShapeDrawing::drawSelectedCandidates(const std::vector<ShapeSegment>& segments, bool highlighted)
{
    for (const ShapeSegment& segment : segments) {
        const std::int32_t selected = segment.selectedCandidate;
        // A segment without candidates, or with an index outside them, is passed over.
        if (selected >= 0 && static_cast<std::size_t>(selected) < segment.candidates.size())
            drawCandidate(segment, segment.candidates[static_cast<std::size_t>(selected)], highlighted, false);
    }
}

} // namespace quillane
