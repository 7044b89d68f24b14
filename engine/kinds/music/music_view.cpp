/*
 * Flattens the input's ink and the score's elements into a RunView, then answers queries about the
 * view a recognizer holds. Each query runs inside slot, which is given the value that stands for
 * failure: -1 for counts, null for pointers, 0 for qzBool. Within it lastRun comes first, then the
 * index checks, then the check of the output pointers, so a recognizer without a view reports
 * INVALID_STATE whatever the arguments are. Nothing is written to an output before all of these
 * have passed.
 */
#include "engine/kinds/music/music_view.h"

#include "engine/core/call.h"

#include <algorithm>

namespace qzengine::music {

// Stroke numbers in the view are indexes into input.ink, which is what lets the ranges of the
// score be looked up in either.
RunView makeRunView(const MusicInput& input, const MusicScore* score)
{
    RunView view;
    for (const InkItem& item : input.ink) {
        // Characters are appended like strokes. Leaving them out would shift the index of every
        // later stroke away from input.ink.
        view.points.insert(view.points.end(), item.points.begin(), item.points.end());
        // Ends are running totals in points, not floats: strokes of 3 and 2 points give 3 and 5.
        // An item without points repeats the previous end.
        view.strokeEnds.push_back(static_cast<int32_t>(view.points.size() / 2));
    }
    // Without a score the view still carries the ink, just no items.
    if (score == nullptr)
        return view;
    // Items are numbered straight through the parts: if the first part has two elements, the
    // second part's first element is item 2.
    for (const Ref<MusicPart>& part : score->parts)
        for (const Ref<MusicObject>& element : part->elements) {
            RunView::Item item{element->ranges, {}};
            bool any = false;
            for (const qzInkRangeF& range : item.ranges) {
                // A range whose stroke the input lacks stays in item.ranges and only adds nothing
                // to the box.
                if (range.stroke < 0 || static_cast<size_t>(range.stroke) >= input.ink.size())
                    continue;
                const InkItem& stroke = input.ink[static_cast<size_t>(range.stroke)];
                if (stroke.character)
                    continue;
                // Turns position and size into corners: x 10 with w 5 gives left 10 and right 15.
                // The whole stroke counts, even when the range covers only some of its points.
                const std::array<float, 4> box = {stroke.box.x, stroke.box.y, stroke.box.x + stroke.box.w,
                                                  stroke.box.y + stroke.box.h};
                // The first box replaces the initial zeros. Merging with them would pull the box
                // to the origin: a stroke starting at x 10 would get left 0.
                if (!any) {
                    item.box = box;
                    any = true;
                    continue;
                }
                item.box = {std::min(item.box[0], box[0]), std::min(item.box[1], box[1]),
                            std::max(item.box[2], box[2]), std::max(item.box[3], box[3])};
            }
            // Added even when no range gave a box, so that item numbers keep step with the
            // elements.
            view.items.push_back(std::move(item));
        }
    return view;
}

namespace {

// The recognizer's last run, else INVALID_STATE.
const RunView& lastRun(const MusicRecognizer& recognizer)
{
    require(recognizer.view() != nullptr, QZ_E_INVALID_STATE);
    return *recognizer.view();
}

// The bounds check shared by the item queries; the reference it returns points into the view.
const RunView::Item& itemOf(const RunView& view, int32_t item)
{
    require(item >= 0 && static_cast<size_t>(item) < view.items.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return view.items[static_cast<size_t>(item)];
}

int32_t pointCount(qzEngine e, qzObject r)
{
    return slot<MusicRecognizer>("view/0", e, r, int32_t{-1}, [](Engine&, MusicRecognizer& recognizer) {
        return static_cast<int32_t>(lastRun(recognizer).points.size() / 2);
    });
}

const float* points(qzEngine e, qzObject r)
{
    // A view without points still answers a pointer, so that null means failure.
    static const float none[2] = {0, 0};
    // The pointer leads into the view's own vector, so it holds only while the recognizer keeps
    // that view unchanged.
    return slot<MusicRecognizer>("view/1", e, r, static_cast<const float*>(nullptr),
                                 [](Engine&, MusicRecognizer& recognizer) {
                                     const RunView& view = lastRun(recognizer);
                                     return view.points.empty() ? none : view.points.data();
                                 });
}

int32_t strokeCount(qzEngine e, qzObject r)
{
    return slot<MusicRecognizer>("view/2", e, r, int32_t{-1},
                                 [](Engine&, MusicRecognizer& recognizer) { return lastRun(recognizer).strokeCount(); });
}

const int32_t* strokeEnds(qzEngine e, qzObject r)
{
    // Serves the same purpose as the placeholder in points: no strokes is an answer, not a
    // failure. strokeCount is then 0, so the caller has no entry to read.
    static const int32_t none[1] = {0};
    return slot<MusicRecognizer>("view/3", e, r, static_cast<const int32_t*>(nullptr),
                                 [](Engine&, MusicRecognizer& recognizer) {
                                     const RunView& view = lastRun(recognizer);
                                     return view.strokeEnds.empty() ? none : view.strokeEnds.data();
                                 });
}

int32_t itemCount(qzEngine e, qzObject r)
{
    return slot<MusicRecognizer>("view/4", e, r, int32_t{-1}, [](Engine&, MusicRecognizer& recognizer) {
        return static_cast<int32_t>(lastRun(recognizer).items.size());
    });
}

int32_t itemRangeCount(qzEngine e, qzObject r, int32_t item)
{
    return slot<MusicRecognizer>(
        "view/5", e, r, int32_t{-1},
        [&](Engine&, MusicRecognizer& recognizer) {
            return static_cast<int32_t>(itemOf(lastRun(recognizer), item).ranges.size());
        },
        item);
}

// All four outputs are required. engineStroke gets the stroke as the range states it, while
// inputStroke becomes -1 if the view has no such stroke: with 3 strokes, a range on stroke 3
// yields 3 and -1.
qzBool itemRange(qzEngine e, qzObject r, int32_t item, int32_t range, int32_t* engineStroke, int32_t* inputStroke,
                 float* firstPoint, float* lastPoint)
{
    return slot<MusicRecognizer>(
        "view/6", e, r, qzBool{0},
        [&](Engine&, MusicRecognizer& recognizer) {
            const RunView& view = lastRun(recognizer);
            const Ranges& ranges = itemOf(view, item).ranges;
            require(range >= 0 && static_cast<size_t>(range) < ranges.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
            require(engineStroke && inputStroke && firstPoint && lastPoint, QZ_E_INVALID_USER_BUFFER);
            const qzInkRangeF& found = ranges[static_cast<size_t>(range)];
            *engineStroke = found.stroke;
            *inputStroke = found.stroke >= 0 && found.stroke < view.strokeCount() ? found.stroke : -1;
            *firstPoint = found.firstPoint;
            *lastPoint = found.lastPoint;
            return qzBool{1};
        },
        item, range);
}

qzBool itemBox(qzEngine e, qzObject r, int32_t item, float* out)
{
    return slot<MusicRecognizer>(
        "view/7", e, r, qzBool{0},
        [&](Engine&, MusicRecognizer& recognizer) {
            const RunView::Item& found = itemOf(lastRun(recognizer), item);
            require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
            // Writes four floats, so out needs room for that many.
            std::copy(found.box.begin(), found.box.end(), out);
            return qzBool{1};
        },
        item);
}

qzBool resultNumbers(qzEngine e, qzObject r, float* out)
{
    return slot<MusicRecognizer>("view/8", e, r, qzBool{0}, [&](Engine&, MusicRecognizer& recognizer) {
        // Called only for its check that a run exists; the view itself is not used.
        lastRun(recognizer);
        require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
        out[0] = 0;
        out[1] = 0;
        return qzBool{1};
    });
}

// The stroke must exist in the view, and the point passes through unchanged: stroke 2 at 1.5 gives
// {0, 2, 1.5}.
qzBool mapPoint(qzEngine e, qzObject r, int32_t stroke, float point, qzInkPosition* out)
{
    return slot<MusicRecognizer>(
        "8008/0", e, r, qzBool{0},
        [&](Engine&, MusicRecognizer& recognizer) {
            const RunView& view = lastRun(recognizer);
            require(stroke >= 0 && stroke < view.strokeCount(), QZ_E_INDEX_OUT_OF_BOUNDS);
            require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
            *out = {0, stroke, point};
            return qzBool{1};
        },
        stroke, point);
}

// Entries are matched by position, in the order of the numbers in the "view/0" to "view/8" names.
// Several share a signature, so swapping two of them would still compile.
constexpr qzResultView2DTable kViewTable = {pointCount,     points,    strokeCount, strokeEnds,   itemCount,
                                            itemRangeCount, itemRange, itemBox,     resultNumbers};
constexpr qzPointMappingTable kPointMappingTable = {mapPoint};

} // namespace

void registerMusicView(Registry& registry)
{
    // The registry receives addresses, which stay valid because the tables have static storage.
    registry.addInterface(QZ_IF_RESULT_VIEW_2D, &kViewTable);
    registry.addInterface(QZ_IF_POINT_MAPPING, &kPointMappingTable);
}

} // namespace qzengine::music
