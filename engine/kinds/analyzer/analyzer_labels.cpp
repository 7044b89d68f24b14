/*
 * Lays document strokes out as a one-row input for a text reading and maps what comes back to
 * document stroke indices. A caller passes the same strokes in the same order to rowOfStrokes and
 * then to inDocumentNumbering, because item i of the row is matched with strokes[i]. Candidates
 * and segments nested in the reading are wrapped rather than converted at once, and the wrappers
 * share one stroke map. The label of a plain text takes a separate path: its ranges already carry
 * document stroke numbers and are shared out among the words.
 */
#include "engine/kinds/analyzer/analyzer_labels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qzengine {

namespace {

// Out-of-range values stop at the 16-bit limits instead of wrapping, so 40000 gives 32767; a
// fraction is cut off towards zero.
int16_t number16(double value) { return static_cast<int16_t>(std::clamp<double>(value, INT16_MIN, INT16_MAX)); }

// Item i of a line's row is stroke `stroke` of the document.
struct RowStroke {
    long stroke;
    long lastPoint;
};
using StrokeMap = std::vector<RowStroke>;

// A range of the row's items as ranges of the document's strokes: one per run
// of consecutive document strokes. A range that names no items of the row
// (scripted answers may name anything) stays as it was.
std::vector<qzInputRange> renumbered(const std::vector<qzInputRange>& ranges, const StrokeMap& map)
{
    std::vector<qzInputRange> out;
    const long items = static_cast<long>(map.size());
    for (const qzInputRange& range : ranges) {
        // The row is a single unit, so a range outside unit 0 cannot name its items; the checks on
        // the stroke bounds also keep the map indices below within the map.
        if (range.firstUnit != 0 || range.lastUnit != 0 || range.firstStroke < 0 ||
            range.firstStroke > range.lastStroke || range.lastStroke >= items) {
            out.push_back(range);
            continue;
        }
        for (long i = range.firstStroke; i <= range.lastStroke;) {
            long j = i;
            // With map strokes 4, 5, 9 and a range over items 0 to 2, the runs are 4 to 5 and 9 to
            // 9. The first keeps the range's firstPoint and ends at the last point of stroke 5;
            // the second starts at point 0 and ends at the range's lastPoint.
            while (j < range.lastStroke && map[j + 1].stroke == map[j].stroke + 1)
                ++j;
            out.push_back({0, number16(map[i].stroke), i == range.firstStroke ? range.firstPoint : int16_t{0}, 0,
                           number16(map[j].stroke),
                           j == range.lastStroke ? range.lastPoint : number16(map[j].lastPoint)});
            i = j + 1;
        }
    }
    return out;
}

std::shared_ptr<const CandidateList> renumberedList(const CandidateList& list,
                                                    const std::shared_ptr<const StrokeMap>& map);

// Renumbers at the moment candidates() is called and keeps no result, so each call asks the inner
// source again. Shared ownership of source and map lets it outlive the call that made it.
class RenumberedCandidates : public CandidateSource {
public:
    RenumberedCandidates(std::shared_ptr<const CandidateSource> inner, std::shared_ptr<const StrokeMap> map)
        : inner_(std::move(inner)), map_(std::move(map))
    {
    }
    std::shared_ptr<const CandidateList> candidates() const override
    {
        const std::shared_ptr<const CandidateList> read = inner_->candidates();
        return read ? renumberedList(*read, map_) : nullptr;
    }

private:
    std::shared_ptr<const CandidateSource> inner_;
    std::shared_ptr<const StrokeMap> map_;
};

class RenumberedSegments : public SegmentSource {
public:
    RenumberedSegments(std::shared_ptr<const SegmentSource> inner, std::shared_ptr<const StrokeMap> map)
        : inner_(std::move(inner)), map_(std::move(map))
    {
    }
    std::shared_ptr<const SegmentList> segments() const override
    {
        const std::shared_ptr<const SegmentList> read = inner_->segments();
        if (!read)
            return nullptr;
        auto list = std::make_shared<SegmentList>();
        for (const TextSegment& segment : *read) {
            TextSegment copy = segment;
            copy.ranges = renumbered(segment.ranges, *map_);
            if (segment.candidates)
                copy.candidates = std::make_shared<RenumberedCandidates>(segment.candidates, map_);
            list->push_back(std::move(copy));
        }
        return list;
    }

private:
    std::shared_ptr<const SegmentSource> inner_;
    std::shared_ptr<const StrokeMap> map_;
};

std::shared_ptr<const CandidateList> renumberedList(const CandidateList& list,
                                                    const std::shared_ptr<const StrokeMap>& map)
{
    auto out = std::make_shared<CandidateList>();
    for (const TextCandidate& candidate : list) {
        TextCandidate copy = candidate;
        if (candidate.segments)
            copy.segments = std::make_shared<RenumberedSegments>(candidate.segments, map);
        // Transliterations are a list, not a source, so they are converted here by recursion,
        // while their segments again stay wrapped.
        if (candidate.transliterations)
            copy.transliterations = renumberedList(*candidate.transliterations, map);
        out->push_back(std::move(copy));
    }
    return out;
}

} // namespace

SharedLayout rowOfStrokes(const DocumentInk& ink, std::span<const size_t> strokes)
{
    auto layout = std::make_shared<LayoutData>();
    layout->rows.resize(1);
    for (size_t s : strokes) {
        LayoutItem item;
        item.kind = QZ_ITEM_POINTS;
        for (const ShapePoint& point : ink.strokes[s]) {
            item.points.push_back(point.x);
            item.points.push_back(point.y);
        }
        layout->pointCount += ink.strokes[s].size();
        layout->rows[0].items.push_back(std::move(item));
    }
    layout->itemCount = strokes.size();
    return layout;
}

SharedLayout documentLayout(const DocumentInk& ink)
{
    std::vector<size_t> all(ink.strokes.size());
    for (size_t s = 0; s < all.size(); ++s)
        all[s] = s;
    return rowOfStrokes(ink, all);
}

std::shared_ptr<const CandidateList> inDocumentNumbering(std::shared_ptr<const CandidateList> reading,
                                                         const DocumentInk& ink, std::span<const size_t> strokes)
{
    if (!reading)
        return nullptr;
    auto map = std::make_shared<StrokeMap>();
    // An empty stroke would give a last point of -1; it is held at 0.
    for (size_t s : strokes)
        map->push_back({static_cast<long>(s), std::max<long>(static_cast<long>(ink.strokes[s].size()) - 1, 0)});
    return renumberedList(*reading, map);
}

std::shared_ptr<const CandidateList> plainLabel(const std::string& text, std::span<const qzInkRangeF> ranges)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        // find gives npos after the last blank, which the minimum turns into the text's end; at
        // then passes the end and the loop stops. Blanks in a row yield no empty word.
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    auto segments = std::make_shared<SegmentList>();
    const size_t m = words.size(), k = ranges.size();
    for (size_t w = 0; w < m; ++w) {
        TextSegment segment;
        if (k > 0) {
            // Five ranges over two words go 0 to 1 and 2 to 4. With three words and two ranges the
            // words take 0, 0 and 1: the maximum gives each word at least one range, so a range
            // may serve two words.
            const size_t first = w * k / m;
            const size_t last = std::max((w + 1) * k / m, first + 1) - 1;
            for (size_t r = first; r <= last; ++r) {
                const qzInkRangeF& ink = ranges[r];
                // Fractional ends widen to whole points: 2.5 to 7.2 becomes 2 to 8.
                segment.ranges.push_back({0, number16(ink.stroke), number16(std::floor(ink.firstPoint)), 0,
                                          number16(ink.stroke), number16(std::ceil(ink.lastPoint))});
            }
        }
        auto word = std::make_shared<CandidateList>();
        word->push_back({.label = words[w], .score = rankScore(0)});
        segment.candidates = fixedCandidates(std::move(word));
        segments->push_back(std::move(segment));
    }
    auto list = std::make_shared<CandidateList>();
    list->push_back({.label = text, .score = rankScore(0), .segments = fixedSegments(std::move(segments))});
    return list;
}

} // namespace qzengine
