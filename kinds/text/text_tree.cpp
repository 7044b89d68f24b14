/*
 * Shows a text result as a tree of candidates, segments and tags, and links its items with the ink
 * in both directions. Filling starts from a Source, a snapshot that outlives the shown result; a
 * Reader walks the engine's iterators over it, and candidates and segments call each other down
 * the levels. Drawing goes from the selected item back to an engine segment by counting siblings,
 * and a click on a stroke finds the item whose range text covers it. Both depend on items standing
 * in the engine's order and keeping their texts, since items hold no engine objects.
 */
#include "kinds/text/text_tree.h"

#include "settings/settings.h"
#include "document/painter.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_text.h"
#include "kinds/text/input_layout.h"
#include "kinds/text/text_labels.h"
#include "kinds/text/text_result.h"
#include "kinds/text/text_tree_texts.h"
#include "recognition/engine_calls.h"
#include "recognition/engine_input_ranges.h"
#include "recognition/result_drawing.h"
#include "recognition/tree_texts.h"

#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillane {

namespace {

// One filter serves all trees: treeFilter hands out a reference to it, so it has to outlive them.
const TreeLabelFilter textLabelFilter;

// Also the text by which isUnderTagList recognizes the node again.
constexpr std::wstring_view kTagListText = L"Tag List";
constexpr std::wstring_view kTransliteratedText = L"Transliterated Candidates";
constexpr int kRed = 0xFF0000;
constexpr int kDarkRed = 0x7F0000;
// The engine writes no more of a candidate's source than this.
constexpr std::size_t kSourceBytes = 56;

// Word candidates (level 1) have character segments (level 2); deeper
// levels have none that the tree names.
int segmentLevel(int level)
{
    // The result's own candidates are level 0, and the candidates of their segments level 1. From
    // -1 on the level stays -1, so items bound to level 1 or 2 (source, transliterations, code
    // points) no longer appear.
    return level == 0 ? 1 : level == 1 ? 2 : -1;
}

void drawLabelAtInk(Painter& painter, bool highlighted, const std::wstring& label, const std::vector<StrokeList>& ink,
                    const InputLayout* layout)
{
    // Without ink and layout items the box stays unset: no frame is drawn, but the label still is,
    // with the unset box.
    FloatBox box = strokeListsBoundingBox(ink);
    if (layout != nullptr)
        box.unite(inputLayoutBoundingBox(*layout));
    painter.setPen(highlighted ? kDarkRed : kRed, 1, true);
    if (!box.isUnset())
        painter.drawBox(box);
    drawResultLabel(label, box, painter, highlighted);
}

} // namespace

// One step from a candidate down to another: into its transliterations, or
// into one of its segments; then to a candidate of that list. The first
// step of a path takes the result's own candidates.
struct TextRecognitionTree::CandidateStep {
    // When set, the step goes into the transliterations and segment is not used.
    bool transliteration = false;
    // Counts from 0 among the segments of the candidate before. The third candidate of the second
    // segment of the first result candidate has the path {false, 0, 0}, {false, 1, 2}.
    std::int64_t segment = 0;
    std::int64_t candidate = 0;
};

// What a result's items are read from after the run: the result's engine
// result and tags alone (no ink), and the display settings it was first
// shown with.
struct TextRecognitionTree::Source {
    // The reference returned by engineResult() is a temporary that lives until the constructor
    // call ends; by then the new result has taken its own. The null input means that this copy has
    // no layout, so it serves for reading items and not for drawing.
    explicit Source(const TextRecognitionResult& shown)
        : result({}, shown.engine(), shown.engineResult().object(), {}, {}, 0.0, nullptr, shown.keepLineBreaks())
    {
        // tagList() only lends its object, so the copy acquires a reference of its own before
        // storing it.
        if (shown.tagList() != nullptr)
            result.setTagList(acquireEngineObject(shown.engine(), shown.tagList()));
    }
    TextRecognitionResult result;
    bool showScores = false;
    bool showSpellingDistortion = false;
    bool showSelectedIndex = false;
};

// The engine's tables for one result, every object it hands out held so
// that it is released when the step that fetched it is done. A null
// iterator counts as one at its end: no slot is ever called with it.
struct TextRecognitionTree::Reader {
    // A reader of the shown items, which builds on the source.
    explicit Reader(std::shared_ptr<const Source> from) : Reader(from->result) { source = std::move(from); }
    explicit Reader(const TextRecognitionResult& result) : result(result), engine(result.engine()), e(engine.get())
    {
        // Without an engine all tables stay null and usable() is false.
        if (e == nullptr)
            return;
        iterators = engineInterface<qzIteratorTable>(e, QZ_IF_ITERATOR);
        results = engineInterface<qzTextResultTable>(e, QZ_IF_TEXT_RESULT);
        candidates = engineInterface<qzCandidateIteratorTable>(e, QZ_IF_CANDIDATE_ITERATOR);
        segments = engineInterface<qzSegmentIteratorTable>(e, QZ_IF_SEGMENT_ITERATOR);
    }

    // To be asked before any other method touches the engine: apart from the null test of an
    // iterator, the methods call the tables unchecked.
    bool usable() const
    {
        return iterators != nullptr && results != nullptr && candidates != nullptr && segments != nullptr;
    }
    // For objects whose reference is handed to the reader, which the returned holder then
    // releases. A borrowed object, such as the tag list, must not go through here.
    EngineObjectRef hold(qzObject object) const { return EngineObjectRef(engine, object); }
    // Any answer other than 0 counts as the end, here and in the two tests below, so a loop does
    // not go on after an unexpected answer.
    bool atEnd(qzObject iterator) const { return iterator == nullptr || iterators->atEnd(e, iterator) != 0; }
    bool candidateAtEnd(qzObject iterator) const
    {
        return iterator == nullptr || candidates->atEnd(e, iterator) != 0;
    }
    bool segmentAtEnd(qzObject iterator) const { return iterator == nullptr || segments->atEnd(e, iterator) != 0; }

    // The result's candidates, from the first.
    EngineObjectRef resultCandidates() const
    {
        const EngineObjectRef object = result.engineResult();
        if (object.object() == nullptr)
            return {};
        return hold(results->candidates(e, object.object()));
    }
    // The candidate a path leads to, the objects on the way kept in held;
    // null when the engine no longer has it.
    qzObject candidateAt(const CandidatePath& path, std::vector<EngineObjectRef>& held) const
    {
        // The returned pointer is borrowed from the last entry of held, so held has to live as
        // long as the pointer is used. Null here marks the first step, whose segment and
        // transliteration are ignored.
        qzObject candidate = nullptr;
        for (const CandidateStep& step : path) {
            EngineObjectRef list;
            if (candidate == nullptr) {
                list = resultCandidates();
            } else if (step.transliteration) {
                list = hold(candidates->transliterations(e, candidate));
            } else {
                EngineObjectRef segmentList = hold(candidates->segments(e, candidate));
                if (atEnd(segmentList.object()))
                    return nullptr;
                // Advancing stops at the end of the list, so an index that is no longer there
                // shows up in the check that follows, not as a wrong segment.
                result.advanceIterator(segmentList.object(), step.segment);
                if (segmentAtEnd(segmentList.object()))
                    return nullptr;
                list = hold(segments->candidates(e, segmentList.object()));
                held.push_back(std::move(segmentList));
            }
            if (atEnd(list.object()))
                return nullptr;
            result.advanceIterator(list.object(), step.candidate);
            if (candidateAtEnd(list.object()))
                return nullptr;
            // The pointer is taken before the holder is moved into held and stays valid when that
            // vector grows, as only the holders move.
            candidate = list.object();
            held.push_back(std::move(list));
        }
        return candidate;
    }
    std::wstring label(qzObject iterator, bool marked, bool codePoints) const
    {
        // codePoints is asked for at level 2 only, and marked for the selected candidate of a
        // list. The charset must have been set before.
        return labelToDisplayText(e, iterator, charset.object(), true, marked, result.keepLineBreaks(), true,
                                  codePoints);
    }
    std::wstring details(qzObject iterator) const
    {
        // Reads the candidate the iterator stands on, so the iterator must not be null or at its
        // end. Unlike label, it needs no charset.
        return candidateDetailsText(candidates->flags(e, iterator), candidates->spellingDistortionRatio(e, iterator),
                                    candidates->normalizedScore(e, iterator));
    }
    bool segmentRanges(qzObject iterator, std::vector<qzInputRange>& ranges) const
    {
        return readEngineRanges(
            [&](qzInputRangeBuffer* buffer) { return segments->ranges(e, iterator, buffer) == 1; }, ranges);
    }

    // Points into the source when the reader was made from one; otherwise it is the caller's
    // result, which must outlive the reader.
    const TextRecognitionResult& result;
    // Null for a reader made straight from a result. The methods that append children read the
    // display settings through it, so they need a reader made from a source.
    std::shared_ptr<const Source> source;
    // A reference into result, and e is taken from it: the members are initialized in this order,
    // which must be kept.
    const EngineHandle& engine;
    qzEngine e;
    const qzIteratorTable* iterators = nullptr;
    const qzTextResultTable* results = nullptr;
    const qzCandidateIteratorTable* candidates = nullptr;
    const qzSegmentIteratorTable* segments = nullptr;
    // Set only by the two methods that start filling items, showSource and makeCandidateChildren;
    // readers that make no labels leave it empty.
    EngineObjectRef charset;
};

std::vector<qzInputRange> parseInputRanges(const RecognitionTree& tree, const wxTreeItemId& item)
{
    // The item's text is the only place where its ranges are kept, so this has to read what
    // appendInputRangeItem wrote. Callers take an empty list as an item without ranges.
    return parseEngineInputRanges(tree.itemText(item));
}

wxTreeItemId appendInputRangeItem(RecognitionTree& tree, const wxTreeItemId& parent,
                                  const std::vector<qzInputRange>& ranges)
{
    return tree.appendInfo(parent, inputRangesItemText(ranges));
}

TextRecognitionTree::TextRecognitionTree(wxWindow* parent, wxWindowID id) : RecognitionTree(parent, id) {}

const TreeFilter& TextRecognitionTree::treeFilter() const
{
    return textLabelFilter;
}

std::wstring TextRecognitionTree::emptyResultLabel(const RecognitionResult& result)
{
    // Stays empty for other result types, without an engine, or without candidates; the summary is
    // then made from the label alone.
    std::wstring details;
    if (const auto* text = dynamic_cast<const TextRecognitionResult*>(&result)) {
        const Reader reader(*text);
        if (reader.usable()) {
            const EngineObjectRef first = reader.resultCandidates();
            if (!reader.atEnd(first.object()))
                details = reader.details(first.object());
        }
    }
    return textSummaryText(result.label(), details);
}

void TextRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    // A result shows closed: what is under it is made when it is opened or
    // walked through.
    if (const auto* text = dynamic_cast<const TextRecognitionResult*>(&result))
        deferChildren(item, [this, source = sourceOf(*text)](RecognitionTree&, const wxTreeItemId& at) {
            showSource(source, at);
        });
}

void TextRecognitionTree::showTextResult(const TextRecognitionResult& result, const wxTreeItemId& item)
{
    // Makes the items at once, where fillTree puts the same work off until they are needed.
    showSource(sourceOf(result), item);
}

std::shared_ptr<const TextRecognitionTree::Source> TextRecognitionTree::sourceOf(const TextRecognitionResult& result)
{
    // What the items are read from when they are made: held by the tree (the
    // page's result, or the caller's, may be gone by then), with the display
    // settings of now.
    auto source = std::make_shared<Source>(result);
    // Read once per shown result: a setting changed later does not reach its items, not even those
    // of candidates that have yet to be opened.
    source->showScores = getShowNormalizedRecognitionScores();
    source->showSpellingDistortion = getShowSpellingDistortionRatio();
    source->showSelectedIndex = getShowSelectedCandidateIndex();
    return source;
}

void TextRecognitionTree::showSource(const std::shared_ptr<const Source>& source, const wxTreeItemId& item)
{
    Reader reader(source);
    // Added before the reader is tested, so the node is there even when the engine can give
    // nothing to put in it.
    const wxTreeItemId candidates = appendCandidatesNode(item);
    if (reader.usable()) {
        reader.charset = reader.hold(createUtf8Charset(reader.e));
        const EngineObjectRef iterator = reader.resultCandidates();
        // Position 1 marks the first candidate as the selected one. The empty owner path tells
        // appendCandidates that these are the result's own, whose children wait.
        appendCandidates(reader, candidates, iterator.object(), 0, 1, false, {}, {});
        reader.charset.release();
    }
    Expand(candidates);
    if (reader.usable() && source->result.tagList() != nullptr)
        appendTagList(reader, source->result.tagList(), item);
}

void TextRecognitionTree::appendCandidates(const Reader& reader, wxTreeItemId parent, qzObject iterator, int level,
                                           std::int64_t selectedPosition, bool transliterated,
                                           const CandidatePath& owner, CandidateStep step)
{
    // Tested before the heading is made, so an empty list of transliterations gets no node.
    if (reader.atEnd(iterator))
        return;
    if (transliterated)
        parent = appendItem(parent, std::wstring(kTransliteratedText), "Candidates");
    if (reader.candidateAtEnd(iterator))
        return;
    // n counts from 1 like selectedPosition, while a path counts from 0: the third candidate has n
    // = 3 and is stored as 2.
    for (std::int64_t n = 1;; ++n) {
        // Items read the iterator's present place, so the item and any children made in this pass
        // have to be done before next moves it.
        const wxTreeItemId item = appendCandidate(reader, parent, iterator, n == selectedPosition);
        // Each candidate gets its own copy of the path. The step already says which segment or
        // transliteration list this is; only its candidate number changes in the loop.
        CandidatePath path = owner;
        step.candidate = n - 1;
        path.push_back(step);
        // Only the result's own candidates wait: below them everything is
        // made in one pass, as finding a deep candidate again would cost more
        // than its items.
        if (owner.empty())
            deferChildren(item, [this, source = reader.source, path = std::move(path), level](RecognitionTree&,
                                                                                             const wxTreeItemId& at) {
                // By now the iterator of the loop is gone. The path and the shared source, both
                // held by the callback, are enough to find the candidate again.
                makeCandidateChildren(source, path, level, at);
            });
        else
            appendCandidateChildren(reader, item, iterator, level, path);
        // An iterator that cannot move would never reach its end.
        if (reader.candidates->next(reader.e, iterator) != 1 || reader.candidateAtEnd(iterator))
            return;
    }
}

wxTreeItemId TextRecognitionTree::appendCandidate(const Reader& reader, const wxTreeItemId& parent,
                                                  qzObject iterator, bool selected)
{
    return appendCandidateItem(parent,
                               detailedItemText(reader.label(iterator, selected, false), reader.details(iterator)));
}

void TextRecognitionTree::makeCandidateChildren(const std::shared_ptr<const Source>& source, const CandidatePath& path,
                                                int level, const wxTreeItemId& item)
{
    Reader reader(source);
    if (!reader.usable())
        return;
    reader.charset = reader.hold(createUtf8Charset(reader.e));
    // Keeps the lists and segments on the way to the candidate until its children are made, since
    // iterator only borrows from it.
    std::vector<EngineObjectRef> held;
    const qzObject iterator = reader.candidateAt(path, held);
    // When the path leads nowhere any more, the item is left without children.
    if (iterator != nullptr)
        appendCandidateChildren(reader, item, iterator, level, path);
}

void TextRecognitionTree::appendCandidateChildren(const Reader& reader, const wxTreeItemId& item, qzObject iterator,
                                                  int level, const CandidatePath& path)
{
    const qzEngine e = reader.e;
    const Source& source = *reader.source;
    // Needs a reader made from a source; with one made straight from a result this pointer is
    // null.
    appendLabelInfo(item, reader.label(iterator, false, level == 2));
    if (level == 1) {
        std::string text(kSourceBytes, '\0');
        // The length goes in as the room available and comes back as the length of the text: 20
        // cuts the string to 20 bytes, 80 leaves it at 56.
        qzTextBuffer buffer{text.data(), text.size()};
        if (reader.candidates->source(e, iterator, nullptr, &buffer) == 1) {
            // Only what fits the buffer was written, whatever length comes back.
            text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.length, kSourceBytes)));
            appendSourceInfo(item, widenUtf8(text));
        }
    }
    if (source.showScores)
        appendNormalizedScore(item, reader.candidates->normalizedScore(e, iterator));
    if (source.showSpellingDistortion)
        appendInfo(item, L"Spelling distortion ratio: " +
                             scoreNumberText(reader.candidates->spellingDistortionRatio(e, iterator)));
    if (level == 1) {
        // Transliterations are listed at level 1 again and so are asked for their own; the descent
        // ends where the engine gives none. The index of the selected one counts from 0, so 1 is
        // added, and -1 becomes position 0, which marks no candidate.
        const EngineObjectRef transliterations = reader.hold(reader.candidates->transliterations(e, iterator));
        if (transliterations.object() != nullptr)
            appendCandidates(reader, item, transliterations.object(), 1,
                             std::int64_t{reader.candidates->selectedTransliteration(e, iterator)} + 1, true, path,
                             CandidateStep{true, 0, 0});
    }
    // The segments node is made only when there is a first segment to put in it.
    const EngineObjectRef segments = reader.hold(reader.candidates->segments(e, iterator));
    if (!reader.segmentAtEnd(segments.object()))
        appendSegments(reader, appendSegmentsNode(item), segments.object(), segmentLevel(level), path);
}

void TextRecognitionTree::appendSegments(const Reader& reader, const wxTreeItemId& segmentsNode, qzObject iterator,
                                         int level, const CandidatePath& owner)
{
    if (reader.atEnd(iterator) || reader.segmentAtEnd(iterator))
        return;
    // Becomes the segment number in the paths of all candidates below, so it has to follow the
    // iterator step by step from 0.
    std::int64_t index = 0;
    do
        appendSegment(reader, segmentsNode, iterator, level, owner, index++);
    while (reader.segments->next(reader.e, iterator) == 1 && !reader.segmentAtEnd(iterator));
}

void TextRecognitionTree::appendSegment(const Reader& reader, const wxTreeItemId& segmentsNode, qzObject iterator,
                                        int level, const CandidatePath& owner, std::int64_t index)
{
    const qzEngine e = reader.e;
    std::vector<qzInputRange> ranges;
    // The answer is not looked at: a segment gets its item and its candidates even when its ranges
    // cannot be read.
    reader.segmentRanges(iterator, ranges);
    // Counts from 0. A negative value means no selection: the iterator below is then not moved,
    // and the item shows the first candidate's label.
    const std::int32_t selected = reader.segments->selectedCandidate(e, iterator);

    std::wstring label;
    std::wstring details = L"range: " + formatSegmentRanges(ranges) + L" -- ";
    {
        const EngineObjectRef candidates = reader.hold(reader.segments->candidates(e, iterator));
        if (!reader.atEnd(candidates.object()) && !reader.candidateAtEnd(candidates.object())) {
            reader.result.advanceIterator(candidates.object(), selected);
            label = reader.label(candidates.object(), false, false);
            details += reader.details(candidates.object());
        }
    }
    const wxTreeItemId item = appendSegmentItem(segmentsNode, detailedItemText(label, details));
    // itemHoldsStroke looks among the segment's children for this item, so clicks find the segment
    // only through it.
    appendInputRangeItem(*this, item, ranges);
    if (reader.source->showSelectedIndex)
        appendSelectedCandidateIndex(item, selected);
    const wxTreeItemId candidatesNode = appendCandidatesNode(item);
    // Fetched anew, because the list used for the label was moved on to the selected candidate and
    // this one has to start at the first.
    const EngineObjectRef candidates = reader.hold(reader.segments->candidates(e, iterator));
    appendCandidates(reader, candidatesNode, candidates.object(), level, std::int64_t{selected} + 1, false, owner,
                     CandidateStep{false, index, 0});
    // Opened after it is filled, as there is nothing to expand in a node without children.
    Expand(candidatesNode);
}

void TextRecognitionTree::appendTagList(const Reader& reader, qzObject tagList, const wxTreeItemId& resultItem)
{
    const qzEngine e = reader.e;
    const auto* lists = engineInterface<qzTagListTable>(e, QZ_IF_TAG_LIST);
    const auto* tags = engineInterface<qzTagIteratorTable>(e, QZ_IF_TAG_ITERATOR);
    if (lists == nullptr || tags == nullptr || !resultItem.IsOk())
        return;
    const EngineObjectRef iterator = reader.hold(lists->iterator(e, tagList));
    if (iterator.object() == nullptr)
        return;
    const wxTreeItemId node = appendItem(resultItem, std::wstring(kTagListText), "Candidates");
    // The items made so far with their ranges, in the engine's order, from which the parent of
    // each further tag is chosen.
    std::vector<std::pair<wxTreeItemId, std::vector<qzInputRange>>> placed;
    while (tags->atEnd(e, iterator.object()) == 0) {
        const std::wstring name = widenUtf8(textTagTypeName(tags->type(e, iterator.object())));
        std::vector<qzInputRange> ranges;
        // A tag whose ranges cannot be read gets no item.
        if (readEngineRanges(
                [&](qzInputRangeBuffer* buffer) { return tags->ranges(e, iterator.object(), buffer) == 1; },
                ranges)) {
            wxTreeItemId parent = node;
            // Searched from the latest, so that a tag lands in the innermost one. With A over
            // strokes 0 to 9, then B over 2 to 5, then C over 3 to 4, B goes under A and C under
            // B. An inner tag that comes before its outer one stays beside it.
            for (auto at = placed.rbegin(); at != placed.rend(); ++at) {
                if (rangesInside(ranges, at->second)) {
                    parent = at->first;
                    break;
                }
            }
            const wxTreeItemId item = appendInputRangeItem(*this, parent, ranges);
            // The name is put in front of the range text, which stays in the item because
            // drawResult reads the ranges of a selected tag from there.
            SetItemText(item, name + L": " + itemText(item));
            placed.emplace_back(item, std::move(ranges));
        }
        // A failed step ends the list, as the loop would otherwise read the same tag forever.
        if (tags->next(e, iterator.object()) != 1)
            break;
    }
}

wxTreeItemId TextRecognitionTree::appendSourceInfo(const wxTreeItemId& parent, const std::wstring& source)
{
    return appendItem(parent, L"Source: " + source, "ItemInfo");
}

EngineObjectRef TextRecognitionTree::findSegmentForItem(const TextRecognitionResult& result,
                                                        const wxTreeItemId& item) const
{
    // Goes up from the item to the nearest segments node and on to the candidates node around it,
    // then walks the engine's lists down by the same sibling positions. An item that is not below
    // a segments node, such as one of the result's own candidates, gives an empty reference.
    const Reader reader(result);
    if (!reader.usable() || !item.IsOk())
        return {};
    const wxTreeItemId root = GetRootItem();
    // The nearest ancestor of the text, and its child on the way up.
    const auto climb = [&](wxTreeItemId from, std::wstring_view text) {
        // Follows one level behind at, so in the end it is the child through which the climb
        // reached the node. The starting item itself is not compared, only its ancestors.
        wxTreeItemId below = from;
        wxTreeItemId at = GetItemParent(from);
        while (at.IsOk() && at != root && itemText(at) != text) {
            below = at;
            at = GetItemParent(at);
        }
        return at.IsOk() && at != root ? std::pair(at, below) : std::pair(wxTreeItemId(), wxTreeItemId());
    };
    // For an item that is itself a segment, segmentItem is that item.
    const auto [segmentsNode, segmentItem] = climb(item, kSegmentsText);
    if (!segmentsNode.IsOk())
        return {};
    const auto [candidatesNode, candidateItem] = climb(segmentsNode, kCandidatesText);
    if (!candidatesNode.IsOk())
        return {};

    EngineObjectRef candidates;
    // For a character segment, the call finds the word segment around its candidates node, and the
    // list comes from there. Each call starts higher in the tree, so the recursion ends at the
    // result's own candidates, where no outer segment is found.
    if (const EngineObjectRef outer = findSegmentForItem(result, candidatesNode); outer.object() != nullptr)
        candidates = reader.hold(reader.segments->candidates(reader.e, outer.object()));
    else
        candidates = reader.resultCandidates();
    if (reader.atEnd(candidates.object()))
        return {};
    // The sibling index is used as the engine's index, which holds only while every candidate and
    // segment has one item, in order, and its node has no other children.
    result.advanceIterator(candidates.object(), static_cast<std::int64_t>(childIndex(candidateItem)));
    if (reader.candidateAtEnd(candidates.object()))
        return {};
    EngineObjectRef segments = reader.hold(reader.candidates->segments(reader.e, candidates.object()));
    if (reader.atEnd(segments.object()))
        return {};
    result.advanceIterator(segments.object(), static_cast<std::int64_t>(childIndex(segmentItem)));
    if (reader.segmentAtEnd(segments.object()))
        return {};
    return segments;
}

void TextRecognitionTree::drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                                     long resultIndex)
{
    const auto* text = dynamic_cast<const TextRecognitionResult*>(&result);
    if (text == nullptr)
        return;
    const InputLayout* layout = text->textInputLayout();
    const std::vector<StrokeList>& ink = text->ink();
    const FloatBox boxed = layout != nullptr ? boxedItemsBoundingBox(*layout) : FloatBox();
    for (const StrokeList& unit : ink) {
        unit.draw(painter, highlighted, true);
        if (!boxed.isUnset())
            drawCharacterBoxes(painter, {CharacterBox{boxed.x, boxed.y, boxed.width, boxed.height}});
    }

    // The ink is drawn in any case; the selection decides only what is marked on top of it. With
    // nothing selected, or the result's item itself, that is the whole result.
    const wxTreeItemId selection = shownSelection();
    if (!selection.IsOk() || isResultItemSelected(resultIndex)) {
        drawLabelAtInk(painter, highlighted, result.label(), ink, layout);
        return;
    }
    // Tag items lie inside the result item too, so they are handled before the segment search,
    // which would not find them. They show their ranges without a label.
    if (isUnderTagList(selection) && isInsideResultItem(selection, resultIndex)) {
        const std::vector<qzInputRange> ranges = parseInputRanges(*this, selection);
        if (!ranges.empty())
            drawInkRanges(ranges, painter, highlighted, ink, layout);
        return;
    }
    // The selection belongs to another result, so this one shows its ink alone.
    if (!isInsideResultItem(selection, resultIndex))
        return;
    // Items inside the result but not below a segment fall back to the label of the whole result.
    if (const EngineObjectRef segment = findSegmentForItem(*text, selection); segment.object() != nullptr)
        drawSegmentSelection(*text, segment.object(), painter, highlighted, ink, layout);
    else
        drawLabelAtInk(painter, highlighted, result.label(), ink, layout);
}

FloatBox TextRecognitionTree::drawInkRanges(const std::vector<qzInputRange>& ranges, Painter& painter,
                                            bool highlighted, const std::vector<StrokeList>& ink,
                                            const InputLayout* layout) const
{
    // Grows by the layout items that the ranges cover and is returned for placing a label. Without
    // a layout it stays unset and no frame is drawn.
    FloatBox box;
    for (const qzInputRange& r : ranges) {
        painter.setPen(highlighted ? kRed : kDarkRed, 2, false);
        const StrokeListRange range{r.firstUnit, r.firstStroke, static_cast<float>(r.firstPoint),
                                    r.lastUnit,  r.lastStroke,  static_cast<float>(r.lastPoint)};
        // Ranges come from the engine or from item texts: only the units and
        // items that exist are looked at.
        for (int u = std::max(0, int{r.firstUnit}); u <= r.lastUnit && static_cast<std::size_t>(u) < ink.size(); ++u) {
            drawStrokesInRange(ink[static_cast<std::size_t>(u)], painter, range, u);
            // Checked after the strokes are drawn, so a unit without a row in the layout still
            // shows its ink.
            if (layout == nullptr || static_cast<std::size_t>(u) >= layout->rows.size())
                continue;
            const std::size_t items = layout->rows[static_cast<std::size_t>(u)].size();
            for (int j = std::max(0, int{r.firstStroke}); j <= r.lastStroke && static_cast<std::size_t>(j) < items; ++j)
                box.unite(inkRangesBoundingBox(*layout, static_cast<std::size_t>(u), static_cast<std::size_t>(j)));
        }
    }
    painter.setPen(highlighted ? kDarkRed : kRed, 1, true);
    if (!box.isUnset())
        painter.drawBox(box);
    return box;
}

void TextRecognitionTree::drawSegmentSelection(const TextRecognitionResult& result, qzObject segment,
                                               Painter& painter, bool highlighted,
                                               const std::vector<StrokeList>& ink, const InputLayout* layout) const
{
    const Reader reader(result);
    std::vector<qzInputRange> ranges;
    // When the ranges cannot be read, nothing is marked, not even the label.
    if (!reader.usable() || !reader.segmentRanges(segment, ranges))
        return;
    const FloatBox box = drawInkRanges(ranges, painter, highlighted, ink, layout);
    drawResultLabel(result.selectedCandidateLabel(segment), box, painter, highlighted);
}

bool TextRecognitionTree::isUnderTagList(const wxTreeItemId& item) const
{
    return findAncestorItem(item, std::wstring(kTagListText), true, true).IsOk();
}

wxTreeItemId TextRecognitionTree::firstCandidateItem(const wxTreeItemId& item) const
{
    // Only the first candidate's segments are searched for a stroke; segments of the alternatives
    // are not reached by clicks.
    const wxTreeItemId candidates = childWithText(item, kCandidatesText);
    if (!candidates.IsOk())
        return {};
    // GetFirstChild demands a cookie for later calls, which are not needed here. An empty node
    // gives an invalid item.
    wxTreeItemIdValue cookie;
    return GetFirstChild(candidates, cookie);
}

bool TextRecognitionTree::itemHoldsStroke(const wxTreeItemId& item, int unit, int stroke) const
{
    // Ranges run from (unit, stroke) to (unit, stroke), across units too.
    const auto covers = [&](const qzInputRange& r) {
        // A negative unit means that the unit is unknown, and only stroke numbers are compared.
        if (unit < 0)
            return r.firstStroke <= stroke && stroke <= r.lastStroke;
        // Pairs compare the unit first and then the stroke: a range from (0, 5) to (1, 2) covers
        // (0, 7) and (1, 0), but not (0, 3) or (1, 4).
        const std::pair<int, int> at{unit, stroke};
        return std::pair<int, int>{r.firstUnit, r.firstStroke} <= at
               && at <= std::pair<int, int>{r.lastUnit, r.lastStroke};
    };
    bool holds = false;
    bool found = false;
    forEachChild(item, [&](const wxTreeItemId& child) {
        if (found)
            return;
        const std::vector<qzInputRange> ranges = parseInputRanges(*this, child);
        // Children without ranges, such as the candidates node, are passed over. The first child
        // with ranges decides alone, and later ones are not read.
        if (ranges.empty())
            return;
        found = true;
        for (const qzInputRange& r : ranges)
            holds = holds || covers(r);
    });
    return holds;
}

std::vector<wxTreeItemId> TextRecognitionTree::wordSegments(const wxTreeItemId& start) const
{
    std::vector<wxTreeItemId> words;
    // Each child of start is taken as a result item, so the words of several results come in one
    // list, in tree order.
    forEachChild(start, [&](const wxTreeItemId& resultItem) { appendWordSegments(resultItem, words); });
    return words;
}

void TextRecognitionTree::appendWordSegments(const wxTreeItemId& resultItem, std::vector<wxTreeItemId>& words) const
{
    if (!resultItem.IsOk())
        return;
    forEachChild(childWithText(firstCandidateItem(resultItem), kSegmentsText), [&](const wxTreeItemId& segment) {
        if (!isSkippedSegmentText(itemText(segment)))
            words.push_back(segment);
    });
}

bool TextRecognitionTree::selectSegmentHolding(int unit, int stroke, const std::vector<wxTreeItemId>& segments)
{
    std::vector<wxTreeItemId> holding;
    // All segments that hold the stroke are collected in the order given, so where ranges overlap
    // the first one is offered for selection.
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(holding),
                 [&](const wxTreeItemId& segment) { return itemHoldsStroke(segment, unit, stroke); });
    return showAndSelectFirst(holding);
}

bool TextRecognitionTree::selectItemForStrokeInLabel(int stroke, const wxTreeItemId& start)
{
    // With -1 for the unit, a stroke number can match in any unit and in any result below start.
    return selectSegmentHolding(-1, stroke, wordSegments(start));
}

bool TextRecognitionTree::selectCharacterForStroke(int stroke, const std::vector<wxTreeItemId>& words, int unit)
{
    std::vector<wxTreeItemId> characters;
    // One level below the words: the segments of each word's first candidate, with the same texts
    // skipped as for words. A word without such segments adds nothing.
    for (const wxTreeItemId& word : words)
        forEachChild(childWithText(firstCandidateItem(word), kSegmentsText), [&](const wxTreeItemId& character) {
            if (!isSkippedSegmentText(itemText(character)))
                characters.push_back(character);
        });
    return selectSegmentHolding(unit, stroke, characters);
}

void TextRecognitionTree::selectItemAtStroke(long resultIndex, int stroke)
{
    // The Shift key is read at the moment of the call; the overload with a flag lets a caller
    // decide instead.
    selectItemAtStroke(resultIndex, stroke, wxGetKeyState(WXK_SHIFT));
}

void TextRecognitionTree::selectItemAtStroke(long resultIndex, int stroke, bool shift)
{
    // Strokes given without a unit are matched by number alone.
    selectItemAtInk(resultIndex, -1, stroke, shift);
}

void TextRecognitionTree::selectItemAtInk(long resultIndex, int unit, int stroke)
{
    selectItemAtInk(resultIndex, unit, stroke, wxGetKeyState(WXK_SHIFT));
}

void TextRecognitionTree::selectItemAtInk(long resultIndex, int unit, int stroke, bool shift)
{
    // Strokes count within each result's ink: only the clicked result's
    // words are searched.
    std::vector<wxTreeItemId> words;
    // An index without a result item leaves the list empty, and then no segment can hold the
    // stroke.
    appendWordSegments(resultItem(resultIndex), words);
    // With Shift the characters inside the words are searched, without it the words themselves.
    if (shift)
        selectCharacterForStroke(stroke, words, unit);
    else
        selectSegmentHolding(unit, stroke, words);
}

} // namespace quillane
