/*
 * Builds a one-part score by geometry alone: typed elements are related to each other by the
 * positions of their boxes, and no stroke shape is examined. The constructor turns boxes into
 * normalized rectangles, and run() sorts elements by kind, forms notes and chords, adds rests,
 * clefs, time signatures and bars, orders everything from left to right and hangs decorations on
 * the result. Elements are referred to throughout by their index in the input, which also indexes
 * the rectangles and the cached ink. That cache and the running count of ranges are the state the
 * steps share, so one Recognition serves one run.
 */
#include "engine/kinds/music/music_default.h"

#include "engine/core/error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qzengine::music {

namespace {

// Coordinates grow downward, so top is the smaller y. Edges must be in order (left <= right, top
// <= bottom) for the tests below to work, which rectOf ensures.
struct Rect {
    double left, top, right, bottom;

    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    double height() const { return bottom - top; }
    // Edges are inclusive: spans 0..10 and 10..20 meet. A box of zero width, such as a perfectly
    // vertical stem, can therefore still meet a head.
    bool intersects(const Rect& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    Rect grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
    Rect united(const Rect& other) const
    {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
};

// Accepts boxes drawn backwards: x = 10 with w = -4 becomes left 6, right 10. The sum is made in
// double so that adding a small width to a large float coordinate loses less precision.
Rect rectOf(const Box& box)
{
    const double x2 = static_cast<double>(box.x) + box.w;
    const double y2 = static_cast<double>(box.y) + box.h;
    return {std::min<double>(box.x, x2), std::min<double>(box.y, y2), std::max<double>(box.x, x2),
            std::max<double>(box.y, y2)};
}

// Diatonic index (7 * octave + position in C D E F G A B) of each clef's
// bottom staff line: E4, G2, F3; and the line the clef sits on.
constexpr int64_t kBottomLine[] = {7 * 4 + 2, 7 * 2 + 4, 7 * 3 + 3};
// Indexed by the clef's first value, like the table above, so the two must keep the same order.
constexpr int32_t kClefLine[] = {2, 4, 3};
// Steps as reported, 1..7 = A..G, by position in C D E F G A B.
constexpr int32_t kStepOf[] = {3, 4, 5, 6, 7, 1, 2};
// Alter by accidental: natural, sharp, double sharp, flat, double flat.
constexpr int32_t kAlterOf[] = {0, 1, 2, -1, -2};
// Staff positions further than this from the bottom line are no pitch.
constexpr double kMaxStaffSteps = 1e6;

// Element indices start at 0, so -1 can't be mistaken for one.
constexpr int32_t kNone = -1;

// A head and the parts matched to it, each an index into the input's elements or kNone.
struct Head {
    int32_t element;
    int32_t stem = kNone, dots = kNone, accidental = kNone;
};

// A top-level element on its way into the part, with where it sorts.
struct Placed {
    double left;
    // An element index that breaks ties in left; a chord uses the smallest index among its heads.
    // No two placed elements share one, so the sort order is fully determined.
    int32_t order;
    ElementSpec spec;
    Rect box;
};

class Recognition {
public:
    explicit Recognition(const MusicInput& input) : input_(input)
    {
        const size_t elements = input.elements.size();
        // Matching compares elements with elements and with ink, so the work is bounded before it
        // begins. For example, 5000 elements with 5000 ink items give 5000 * 10000 = 50000000
        // pairs, which is just accepted.
        require(elements * (elements + input.ink.size()) <= kMaxBoxPairs, QZ_E_LIMIT_EXCEEDED);
        for (const TypedElement& element : input.elements)
            rects_.push_back(rectOf(element.box));
        for (const InkItem& item : input.ink)
            strokeRects_.push_back(rectOf(item.box));
        // An entry without a value means the ink of that element hasn't been collected yet, which
        // differs from an element that meets no stroke.
        ink_.resize(elements);
    }

    ResultSpec run()
    {
        std::vector<int32_t> heads, stems, dots, accidentals, decorations, bars, clefs, times, rests;
        // Each list receives its indices in ascending order, which is what lets nearest() settle
        // equal distances in favour of the earlier element.
        for (int32_t i = 0; i < static_cast<int32_t>(input_.elements.size()); ++i) {
            switch (input_.elements[static_cast<size_t>(i)].kind) {
            case ElementKind::Head: heads.push_back(i); break;
            case ElementKind::Stem: stems.push_back(i); break;
            case ElementKind::Dots: dots.push_back(i); break;
            case ElementKind::Accidental: accidentals.push_back(i); break;
            case ElementKind::Decoration: decorations.push_back(i); break;
            case ElementKind::Bar: bars.push_back(i); break;
            case ElementKind::Clef: clefs.push_back(i); break;
            case ElementKind::TimeSignature: times.push_back(i); break;
            case ElementKind::Rest: rests.push_back(i); break;
            // Beams, ties and slurs, ledger lines, arpeggiates and tuplet
            // brackets are not read without a scripted answer.
            default: break;
            }
        }

        std::vector<Placed> placed;
        // Dots go both here and to restOf, because either a head or a rest can carry them.
        placeNotes(heads, stems, dots, accidentals, clefs, placed);
        for (int32_t rest : rests)
            placed.push_back(restOf(rest, dots));
        for (int32_t clef : clefs)
            placed.push_back(clefOf(clef));
        for (int32_t time : times)
            placed.push_back(timeOf(time));
        for (int32_t bar : bars)
            placed.push_back({rects_[bar].left, bar, ValueSpec{QZ_T_MUSIC_BAR, {value(bar, 0), value(bar, 1)}, {}, {},
                                                              inkOf(bar)},
                              rects_[bar]});
        // This must come before placeDecorations, which takes the first matching bar in this order
        // and keeps pointers into the vector while it works.
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.left != b.left ? a.left < b.left : a.order < b.order;
        });
        placeDecorations(decorations, placed);
        // Nothing recognized is no score, not an empty one.
        if (placed.empty())
            return {};

        ScoreSpec score;
        score.parts.emplace_back();
        // The specs are moved out, so placed must not be read after this loop.
        for (Placed& element : placed)
            score.parts.back().elements.push_back(std::move(element.spec));
        return {std::move(score), {}};
    }

private:
    const TypedElement& element(int32_t i) const { return input_.elements[static_cast<size_t>(i)]; }
    int32_t value(int32_t i, size_t index) const { return element(i).values[index]; }

    // The distance that counts as near an element: its staff's line gap,
    // else its own height.
    double unit(int32_t i) const
    {
        // The staff is -1 when none was sent before the element. The gap test also keeps a zero or
        // negative gap from becoming a tolerance.
        const int32_t staff = element(i).staff;
        if (staff >= 0 && input_.staffs[static_cast<size_t>(staff)].gap > 0)
            return input_.staffs[static_cast<size_t>(staff)].gap;
        return rects_[static_cast<size_t>(i)].height();
    }

    // The strokes whose box meets the element's box.
    const Ranges& inkOf(int32_t i)
    {
        // Computed on first use and then reused, so an element asked for repeatedly counts once
        // toward the limit here. The returned reference stays valid because ink_ isn't resized
        // after construction.
        std::optional<Ranges>& ranges = ink_[static_cast<size_t>(i)];
        if (!ranges) {
            ranges.emplace();
            for (size_t s = 0; s < input_.ink.size(); ++s) {
                const InkItem& item = input_.ink[s];
                // Typed characters have no points to cover, so they are passed over; timeOf adds
                // them itself. A stroke is taken whole: one of 10 points gives the range 0 to 9.
                if (!item.character && strokeRects_[s].intersects(rects_[static_cast<size_t>(i)]))
                    ranges->push_back({static_cast<int32_t>(s), 0.0f, static_cast<float>(item.points.size() / 2 - 1)});
            }
            counted(ranges->size());
        }
        return *ranges;
    }

    // The total covers the entire run and includes merged copies. A lone head with one stroke
    // costs 2: one range in inkOf and one more in united.
    void counted(size_t ranges)
    {
        ranges_ += ranges;
        require(ranges_ <= kMaxDefaultRanges, QZ_E_LIMIT_EXCEEDED);
    }

    // Merges the ink of several parts, ignoring null pointers, which stand for absent parts. Parts
    // often meet the same stroke, so duplicates are expected.
    Ranges united(std::initializer_list<const Ranges*> parts)
    {
        Ranges out;
        for (const Ranges* part : parts)
            if (part != nullptr)
                out.insert(out.end(), part->begin(), part->end());
        // unique only drops neighbours, so equal ranges must be brought together first. Leaving
        // lastPoint out of the order is enough because the ranges built here for one stroke are
        // identical.
        std::sort(out.begin(), out.end(), [](const qzInkRangeF& a, const qzInkRangeF& b) {
            return a.stroke != b.stroke ? a.stroke < b.stroke : a.firstPoint < b.firstPoint;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const qzInkRangeF& a, const qzInkRangeF& b) {
                                  return a.stroke == b.stroke && a.firstPoint == b.firstPoint &&
                                         a.lastPoint == b.lastPoint;
                              }),
                  out.end());
        counted(out.size());
        return out;
    }

    // For parts whose only value is the element's first integer: heads, stems, dots and
    // accidentals.
    ValueSpec part(qzTypeId type, int32_t i) { return ValueSpec{type, {value(i, 0)}, {}, {}, inkOf(i)}; }

    // How far a part lies from a head: across, then up or down.
    using Distance = std::pair<double, double>;

    // The candidate nearest by distance among those accepted; the first one
    // in input order among equals.
    template <class Accept, class Measure>
    static int32_t nearest(const std::vector<int32_t>& candidates, Accept accept, Measure distance)
    {
        int32_t best = kNone;
        Distance bestDistance;
        for (int32_t candidate : candidates) {
            if (!accept(candidate))
                continue;
            const Distance d = distance(candidate);
            // Pairs compare by their first number, then by their second, so (2, 5) beats (3, 0):
            // the gap across decides before the offset in height. The strict comparison keeps the
            // earlier candidate on a tie.
            if (best == kNone || d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
        }
        return best;
    }

    // Dots start to the right of a box, within a unit, at its height.
    Distance dotsDistance(const Rect& box, int32_t d) const
    {
        // The gap across is negative when the dots begin before the box's right edge; dotsOf
        // relies on that sign to reject them.
        const Rect& r = rects_[static_cast<size_t>(d)];
        return {r.left - box.right, std::fabs(r.centreY() - box.centreY())};
    }
    int32_t dotsOf(const Rect& box, double u, const std::vector<int32_t>& dots) const
    {
        return nearest(
            dots,
            [&](int32_t d) {
                const Distance distance = dotsDistance(box, d);
                // With a unit of 10 and a box ending at x = 50, dots may begin from 50 to 60; at
                // 49 the gap is -1 and they are refused.
                return distance.first >= 0 && distance.first <= u && distance.second <= u;
            },
            [&](int32_t d) { return dotsDistance(box, d); });
    }

    // An accidental ends to the left of a head, within two units, at its height.
    Distance accidentalDistance(const Rect& box, int32_t a) const
    {
        // Mirrors dotsDistance: the gap is negative when the accidental reaches past the head's
        // left edge, and placeNotes rejects that.
        const Rect& r = rects_[static_cast<size_t>(a)];
        return {box.left - r.right, std::fabs(r.centreY() - box.centreY())};
    }

    // A part that several heads found stays with the nearest of them.
    void keepNearest(std::vector<Head>& heads, int32_t Head::*part,
                     Distance (Recognition::*distance)(const Rect&, int32_t) const) const
    {
        // Works in two passes: the first finds the best head for each part, the second clears that
        // part on the others. Passing the member and its measure as pointers lets dots and
        // accidentals share the code.
        constexpr size_t kNobody = std::numeric_limits<size_t>::max();
        std::vector<size_t> owner(input_.elements.size(), kNobody);
        const auto distanceOf = [&](size_t head) {
            return (this->*distance)(rects_[static_cast<size_t>(heads[head].element)], heads[head].*part);
        };
        for (size_t i = 0; i < heads.size(); ++i) {
            if (heads[i].*part == kNone)
                continue;
            size_t& best = owner[static_cast<size_t>(heads[i].*part)];
            // On equal distances the earlier head keeps the part.
            if (best == kNobody || distanceOf(i) < distanceOf(best))
                best = i;
        }
        // Clearing waits until the owners are settled, because distanceOf reads the part of the
        // current best head. A head that loses gets no second choice.
        for (size_t i = 0; i < heads.size(); ++i)
            if (heads[i].*part != kNone && owner[static_cast<size_t>(heads[i].*part)] != i)
                heads[i].*part = kNone;
    }

    // Matches each head to its parts first, settles contested dots and accidentals next, and
    // groups heads last. Stems skip keepNearest on purpose: several heads keeping one stem is what
    // makes a chord.
    void placeNotes(const std::vector<int32_t>& headElements, const std::vector<int32_t>& stems,
                    const std::vector<int32_t>& dots, const std::vector<int32_t>& accidentals,
                    const std::vector<int32_t>& clefs, std::vector<Placed>& placed)
    {
        std::vector<Head> heads;
        for (int32_t h : headElements) {
            const Rect& box = rects_[static_cast<size_t>(h)];
            const double u = unit(h);
            Head head{h};
            // A stem must touch the head's box. Among those that do, the smallest distance between
            // centres wins; it is already a single number, so the second half of the pair is 0.
            head.stem = nearest(
                stems, [&](int32_t s) { return rects_[static_cast<size_t>(s)].intersects(box); },
                [&](int32_t s) {
                    const Rect& r = rects_[static_cast<size_t>(s)];
                    return Distance{std::hypot(r.centreX() - box.centreX(), r.centreY() - box.centreY()), 0};
                });
            head.dots = dotsOf(box, u, dots);
            head.accidental = nearest(
                accidentals,
                [&](int32_t a) {
                    const Distance distance = accidentalDistance(box, a);
                    return distance.first >= 0 && distance.first <= 2 * u && distance.second <= u;
                },
                [&](int32_t a) { return accidentalDistance(box, a); });
            heads.push_back(head);
        }
        keepNearest(heads, &Head::dots, &Recognition::dotsDistance);
        keepNearest(heads, &Head::accidental, &Recognition::accidentalDistance);

        // Heads that share a stem are one chord, its notes from top to bottom.
        std::vector<bool> done(heads.size(), false);
        for (size_t i = 0; i < heads.size(); ++i) {
            if (done[i])
                continue;
            std::vector<size_t> group{i};
            // Heads without a stem all hold kNone, so without this test they would be joined into
            // one chord.
            if (heads[i].stem != kNone)
                for (size_t j = i + 1; j < heads.size(); ++j)
                    if (!done[j] && heads[j].stem == heads[i].stem)
                        group.push_back(j);
            for (size_t g : group)
                done[g] = true;
            // Stable, so heads at the same height keep their input order.
            std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) {
                return rects_[static_cast<size_t>(heads[a].element)].centreY() <
                       rects_[static_cast<size_t>(heads[b].element)].centreY();
            });
            placed.push_back(group.size() == 1 ? single(heads[i], clefs) : chord(heads, group, clefs));
        }
    }

    // Also used for the members of a chord. There the stem is reported once by chord(), yet its
    // flags still determine each note's type.
    EventSpec note(const Head& head, bool inChord, const std::vector<int32_t>& clefs)
    {
        EventSpec out;
        const int32_t h = head.element;
        const bool white = value(h, 0) == 1;
        const int32_t flags = head.stem == kNone ? 0 : value(head.stem, 0) % 5;
        // A white head is 0 without a stem and 1 with one, whatever its flags. Other heads are 2
        // plus the flags: a stem value of 7 gives 7 % 5 = 2 flags and type 4.
        out.noteType = white ? (head.stem == kNone ? 0 : 1) : 2 + flags;
        out.head = part(QZ_T_MUSIC_HEAD, h);
        if (head.stem != kNone && !inChord)
            out.stem = part(QZ_T_MUSIC_STEM, head.stem);
        if (head.dots != kNone)
            out.dots = part(QZ_T_MUSIC_DOTS, head.dots);
        if (head.accidental != kNone)
            out.accidental = part(QZ_T_MUSIC_ACCIDENTAL, head.accidental);
        pitch(head, clefs, out);
        out.ranges = united({&out.head->ranges, out.stem ? &out.stem->ranges : nullptr,
                             out.dots ? &out.dots->ranges : nullptr,
                             out.accidental ? &out.accidental->ranges : nullptr});
        return out;
    }

    // The stem widens the box but dots and accidental don't, so an accidental in front of a note
    // doesn't change where the note sorts.
    Placed single(const Head& head, const std::vector<int32_t>& clefs)
    {
        Rect box = rects_[static_cast<size_t>(head.element)];
        if (head.stem != kNone)
            box = box.united(rects_[static_cast<size_t>(head.stem)]);
        return {box.left, head.element, note(head, false, clefs), box};
    }

    // Expects the indices of at least two heads that share a stem, already sorted from top to
    // bottom; the notes are stored in that order.
    Placed chord(const std::vector<Head>& heads, const std::vector<size_t>& group, const std::vector<int32_t>& clefs)
    {
        EventSpec out;
        out.type = QZ_T_MUSIC_CHORD;
        const int32_t stem = heads[group.front()].stem;
        out.stem = part(QZ_T_MUSIC_STEM, stem);
        Rect box = rects_[static_cast<size_t>(stem)];
        // Starts at the largest value so that the first head replaces it.
        int32_t order = std::numeric_limits<int32_t>::max();
        for (size_t g : group) {
            out.notes.push_back(note(heads[g], true, clefs));
            box = box.united(rects_[static_cast<size_t>(heads[g].element)]);
            order = std::min(order, heads[g].element);
        }
        Ranges ranges = out.stem->ranges;
        // Starting from the stem's ink, the notes are merged one at a time, and each intermediate
        // result counts toward the range limit.
        for (const EventSpec& member : out.notes)
            ranges = united({&ranges, &member.ranges});
        out.ranges = std::move(ranges);
        return {box.left, order, std::move(out), box};
    }

    // From the head's height on its staff (the last one sent before it) and
    // the last clef of that staff at or left of it (G when there is none).
    void pitch(const Head& head, const std::vector<int32_t>& clefs, EventSpec& out) const
    {
        // Each early return leaves the pitch and line of out as they were, so a head without a
        // usable staff still becomes a note.
        const TypedElement& h = element(head.element);
        if (h.staff < 0)
            return;
        const Staff& staff = input_.staffs[static_cast<size_t>(h.staff)];
        if (staff.count == 0 || staff.gap <= 0)
            return;
        const Rect& box = rects_[static_cast<size_t>(head.element)];
        int32_t clef = kNone;
        for (int32_t c : clefs) {
            const Rect& r = rects_[static_cast<size_t>(c)];
            if (element(c).staff != h.staff || r.left > box.left)
                continue;
            // The clef list is in input order, not sorted by position, so the rightmost must be
            // searched for. With equal left edges the later one sent wins.
            if (clef == kNone || r.left >= rects_[static_cast<size_t>(clef)].left)
                clef = c;
        }
        const int32_t sign = clef == kNone ? 0 : value(clef, 0);
        const int64_t octaveChange = clef == kNone ? 0 : value(clef, 1);

        // With 5 lines, top 100 and gap 10, the bottom line is at y = 140. A head centred at 120
        // is (140 - 120) / 5 = 4 steps up, since lines and spaces alternate every half gap.
        const double bottom = staff.top + (static_cast<double>(staff.count) - 1) * staff.gap;
        const double steps = (bottom - box.centreY()) / (staff.gap / 2);
        // Rejects infinities, NaN and absurd heights before llround, whose result is unspecified
        // when the value doesn't fit.
        if (!std::isfinite(steps) || std::fabs(steps) > kMaxStaffSteps)
            return;
        const int64_t s = std::llround(steps);
        const int64_t d = kBottomLine[sign] + s;
        // Keeps the position within 0..6 below zero too: d = -1 gives position 6 and octave (-1 -
        // 6) / 7 = -1. In the example above under a G clef, d = 30 + 4 = 34 gives position 6,
        // octave 4 and step 2, a B4.
        const int64_t position = ((d % 7) + 7) % 7;
        const int64_t octave = (d - position) / 7 + octaveChange;
        // The clef's octave change may be any 32-bit integer, so the sum is kept in 64 bits and
        // checked before it is narrowed.
        if (octave < std::numeric_limits<int32_t>::min() || octave > std::numeric_limits<int32_t>::max())
            return;
        // Only the accidental this head kept has an effect; it isn't carried over to later notes.
        const int32_t alter = head.accidental == kNone ? 0 : kAlterOf[value(head.accidental, 0)];
        out.pitch = {kStepOf[position], static_cast<int32_t>(octave), alter};
        // Half-gap steps above the bottom line, not a count of staff lines: 0 is the bottom line,
        // 1 the space above it, and negative values lie below.
        out.line = static_cast<int32_t>(s);
    }

    Placed restOf(int32_t r, const std::vector<int32_t>& dots)
    {
        EventSpec out;
        out.type = QZ_T_MUSIC_REST;
        out.noteType = value(r, 0);
        const Rect& box = rects_[static_cast<size_t>(r)];
        // Same reach as for a head, but measured from the rest's own box and unit.
        if (const int32_t d = dotsOf(box, unit(r), dots); d != kNone)
            out.dots = part(QZ_T_MUSIC_DOTS, d);
        out.ranges = united({&inkOf(r), out.dots ? &out.dots->ranges : nullptr});
        return {box.left, r, std::move(out), box};
    }

    Placed clefOf(int32_t c)
    {
        const int32_t sign = value(c, 0);
        ValueSpec out{QZ_T_MUSIC_CLEF, {sign, kClefLine[sign], value(c, 1)}, {}, {}, inkOf(c)};
        return {rects_[static_cast<size_t>(c)].left, c, std::move(out), rects_[static_cast<size_t>(c)]};
    }

    // A numeric time signature reads its numbers from the typed characters
    // inside its box: beats in the upper half, beat type in the lower.
    Placed timeOf(int32_t t)
    {
        const Rect& box = rects_[static_cast<size_t>(t)];
        ValueSpec out{QZ_T_MUSIC_TIME, {value(t, 0)}};
        Ranges characters;
        // Other types carry no numbers, so their texts aren't filled in and no typed character is
        // added to their ink.
        if (value(t, 0) == 0) {
            std::array<std::vector<size_t>, 2> halves;
            for (size_t s = 0; s < input_.ink.size(); ++s) {
                const Rect& r = strokeRects_[s];
                if (input_.ink[s].character && box.contains(r.centreX(), r.centreY()))
                    halves[r.centreY() < box.centreY() ? 0 : 1].push_back(s);
            }
            for (size_t half = 0; half < 2; ++half) {
                // Characters may be typed in any order, so they are put from left to right to make
                // a 1 followed by a 2 read as 12.
                std::stable_sort(halves[half].begin(), halves[half].end(), [&](size_t a, size_t b) {
                    return strokeRects_[a].centreX() < strokeRects_[b].centreX();
                });
                TextSpec text;
                // Only a character whose label was actually added contributes a range. One that is
                // too long is passed over, and a shorter one after it may still fit.
                for (size_t s : halves[half])
                    if (append(text.text, input_.ink[s].candidates))
                        text.ranges.push_back({static_cast<int32_t>(s), 0.0f, 0.0f});
                // A half that yields no text reads as 4 and has no ink of its own.
                if (text.text.empty())
                    text.text = "4";
                counted(text.ranges.size());
                characters.insert(characters.end(), text.ranges.begin(), text.ranges.end());
                out.texts[half] = std::move(text);
            }
        }
        // Strokes come from inkOf and typed characters from the loop above, so both kinds of ink
        // end up in the time signature's ranges.
        out.ranges = united({&inkOf(t), &characters});
        return {box.left, t, std::move(out), box};
    }

    // Appends the most probable label when the text stays within its limit.
    static bool append(std::string& text, const std::vector<CharacterCandidates::Candidate>& candidates)
    {
        // Among equally probable candidates the first is taken, and an empty list appends nothing.
        const CharacterCandidates::Candidate* best = nullptr;
        for (const CharacterCandidates::Candidate& candidate : candidates)
            if (best == nullptr || candidate.probability > best->probability)
                best = &candidate;
        if (best == nullptr || text.size() + best->label.size() > kMaxMusicTextBytes)
            return false;
        text += best->label;
        return true;
    }

    // A decoration goes to the first bar whose box, grown by a unit, holds
    // its centre; else to the nearest note, chord or rest it lies above or
    // below of (within a unit).
    void placeDecorations(const std::vector<int32_t>& decorations, std::vector<Placed>& placed)
    {
        for (int32_t d : decorations) {
            const Rect& r = rects_[static_cast<size_t>(d)];
            ValueSpec decoration{QZ_T_MUSIC_DECORATION, {value(d, 0), value(d, 1)}, {}, {}, inkOf(d)};
            Placed* target = nullptr;
            for (Placed& element : placed) {
                // Clefs and time signatures are stored as ValueSpec too, so the type must be
                // checked as well.
                const auto* bar = std::get_if<ValueSpec>(&element.spec);
                // For a bar, order is its own element index, so this is the bar's unit and not the
                // decoration's.
                if (bar != nullptr && bar->type == QZ_T_MUSIC_BAR &&
                    element.box.grown(unit(element.order)).contains(r.centreX(), r.centreY())) {
                    target = &element;
                    break;
                }
            }
            if (target != nullptr) {
                std::get<ValueSpec>(target->spec).items.push_back(std::move(decoration));
                continue;
            }
            const double u = unit(d);
            double best = 0;
            for (Placed& element : placed) {
                // Only the horizontal offset is limited. Height has no cut-off of its own but
                // counts in the distance below, so a nearer note wins.
                if (!std::holds_alternative<EventSpec>(element.spec) || r.centreX() < element.box.left - u ||
                    r.centreX() > element.box.right + u)
                    continue;
                const double distance =
                    std::hypot(element.box.centreX() - r.centreX(), element.box.centreY() - r.centreY());
                // The elements are sorted, so on equal distances the leftmost stays the target.
                if (target == nullptr || distance < best) {
                    target = &element;
                    best = distance;
                }
            }
            // A decoration that finds neither a bar nor a note, chord or rest is left out of the
            // score.
            if (target != nullptr)
                std::get<EventSpec>(target->spec).decorations.push_back(std::move(decoration));
        }
    }

    // Held by reference, so the input must outlive the object and stay unchanged during the run.
    const MusicInput& input_;
    // Parallel to the input's elements and ink respectively; the same index addresses the same
    // item.
    std::vector<Rect> rects_, strokeRects_;
    std::vector<std::optional<Ranges>> ink_;
    size_t ranges_ = 0;
};

} // namespace

// A fresh Recognition for each call starts with an empty ink cache and a range count of 0.
ResultSpec recognizeByDefault(const MusicInput& input) { return Recognition(input).run(); }

} // namespace qzengine::music
