/*
 * Builds the tree of one analysis result and later reads that same tree back to find ink, select
 * items and draw outlines. fillTree starts a Walk, which asks the engine for strokes, text lines,
 * tables, shapes and groups and writes what it learns as item labels; apart from the strokes, the
 * sections are filled by a new Walk when first reached. Selection and drawing keep no model beside
 * the tree: they recognize an item by the words of its label and its ancestors, and parse numbers
 * out of the text. A label's wording and the order of children are therefore a contract between
 * the two halves, and changing one means changing the other.
 */
#include "kinds/analyzer/analyzer_tree.h"

#include "document/painter.h"
#include "engine/include/qz_engine_analyzer.h"
#include "engine/include/qz_engine_text.h"
#include "kinds/analyzer/analyzer_pictures.h"
#include "kinds/analyzer/analyzer_result.h"
#include "kinds/analyzer/analyzer_tree_texts.h"
#include "kinds/shape/shape_document.h"
#include "kinds/text/text_labels.h"
#include "kinds/text/text_result.h"
#include "recognition/engine_calls.h"
#include "recognition/result_drawing.h"
#include "settings/settings.h"

#include <wx/utils.h>

#include <memory>
#include <utility>

namespace quillane {

namespace {

// treeFilter hands out a reference to this object, so it sits at namespace scope, where it
// outlasts any tree that uses it.
const TreeLabelFilter analyzerLabelFilter;

// A record the engine did not fill is not shown as if read.
constexpr int kMaxCount = 1 << 20;

// Accepts 1 to 1048576. Zero, a negative number and an absurdly large one all count as nothing to
// show, so neither a loop nor a label such as "TABLES (n)" is built on them.
bool positive(std::int32_t count)
{
    return count > 0 && count <= kMaxCount;
}

bool startsWith(const std::wstring& text, std::wstring_view prefix)
{
    return text.starts_with(prefix);
}

// Lets a section be found without knowing its count, as "STROKES" is part of "STROKES (12)".
bool contains(const std::wstring& text, std::wstring_view part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

// The engine's tables and the objects fetched on the way, each released once
// its nodes are built. The sections' items are made when first reached, from
// the document the tree holds: the result may be gone by then.
struct AnalyzerRecognitionTree::Walk {
    // A plain reference, so a Walk must not outlive the tree. It is only created as a local
    // variable, in fillTree and in the deferred callback.
    AnalyzerRecognitionTree& tree;
    // Must stay declared before engine: members are initialized in declaration order, and engine
    // is read from this handle after the constructor's argument has been moved into it.
    EngineHandle handle;
    qzEngine engine;
    // This table and the ten below stay null when the engine does not provide them. The methods
    // use them without a test, so ready() has to be asked before any other work.
    const qzAnalyzerDocumentTable* documents = nullptr;
    const qzAnalyzerTextLineTable* lines = nullptr;
    const qzAnalyzerUnderlineTable* underlines = nullptr;
    const qzAnalyzerTableTable* tables = nullptr;
    const qzAnalyzerRulingLineTable* rulings = nullptr;
    const qzAnalyzerCellTable* cells = nullptr;
    const qzAnalyzerShapeTable* shapes = nullptr;
    const qzAnalyzerGroupTable* groups = nullptr;
    const qzTextResultTable* textResults = nullptr;
    const qzIteratorTable* iterators = nullptr;
    const qzCandidateIteratorTable* candidates = nullptr;

    Walk(AnalyzerRecognitionTree& t, EngineHandle h) : tree(t), handle(std::move(h)), engine(handle.get())
    {
        documents = engineInterface<qzAnalyzerDocumentTable>(engine, QZ_IF_ANALYZER_DOCUMENT);
        lines = engineInterface<qzAnalyzerTextLineTable>(engine, QZ_IF_ANALYZER_TEXT_LINE);
        underlines = engineInterface<qzAnalyzerUnderlineTable>(engine, QZ_IF_ANALYZER_UNDERLINE);
        tables = engineInterface<qzAnalyzerTableTable>(engine, QZ_IF_ANALYZER_TABLE);
        rulings = engineInterface<qzAnalyzerRulingLineTable>(engine, QZ_IF_ANALYZER_RULING_LINE);
        cells = engineInterface<qzAnalyzerCellTable>(engine, QZ_IF_ANALYZER_CELL);
        shapes = engineInterface<qzAnalyzerShapeTable>(engine, QZ_IF_ANALYZER_SHAPE);
        groups = engineInterface<qzAnalyzerGroupTable>(engine, QZ_IF_ANALYZER_GROUP);
        textResults = engineInterface<qzTextResultTable>(engine, QZ_IF_TEXT_RESULT);
        iterators = engineInterface<qzIteratorTable>(engine, QZ_IF_ITERATOR);
        candidates = engineInterface<qzCandidateIteratorTable>(engine, QZ_IF_CANDIDATE_ITERATOR);
    }
    // All or nothing: with a single table absent, fillTree adds no sections and a deferred node
    // gets no children, which spares each method from testing its own tables.
    bool ready() const
    {
        return documents && lines && underlines && tables && rulings && cells && shapes && groups && textResults
               && iterators && candidates;
    }
    // Ties a fetched object to the engine handle and lets go of it at the end of the caller's
    // scope. The getter may have answered null, so callers test object() before using it.
    EngineObjectRef hold(qzObject object) const { return EngineObjectRef(handle, object); }

    template <class Count, class At>
    std::vector<qzInkRangeF> inkRanges(Count count, At at) const
    {
        // Text lines, underlines and tables share this loop by passing their own two getters. The
        // count is asked once, and a range the engine fails to deliver is left out, so the vector
        // may be shorter than the count and is empty for a count that is not positive.
        std::vector<qzInkRangeF> ranges;
        const std::int32_t n = count();
        for (std::int32_t i = 0; positive(n) && i < n; ++i) {
            qzInkRangeF range{};
            if (at(i, &range))
                ranges.push_back(range);
        }
        return ranges;
    }

    using Document = std::shared_ptr<const EngineObjectRef>;

    // The node's children made when first reached, by a walk of their own.
    void defer(const wxTreeItemId& node, const Document& document,
               void (Walk::*make)(qzObject document, const wxTreeItemId& node))
    {
        // The callback captures the tree and a share of the document but not this Walk, which is
        // gone by the time the node is reached. The shared pointer keeps the document alive as
        // long as the callback exists.
        tree.deferChildren(node, [&tree = tree, document, make](RecognitionTree&, const wxTreeItemId& at) {
            // A new Walk fetches the engine tables again through the handle the document carries,
            // so nothing from the first walk has to be kept.
            Walk walk(tree, document->sharedEngine());
            if (walk.ready())
                (walk.*make)(document->object(), at);
        });
    }

    // Adds the sections in a fixed order, and one whose count is not positive gets no node at all.
    // GROUPS is a sibling of TABLES and SHAPES, and addInkRangesOfItem depends on that when it
    // looks up what a group's cell or shape refers to.
    void fill(const wxTreeItemId& parent, qzObject resultDocument)
    {
        // The result lends its document, so a reference of the tree's own is acquired here and
        // shared among the deferred sections. It is released when the last of their callbacks is
        // gone.
        const Document document = std::make_shared<const EngineObjectRef>(acquireEngineObject(handle, resultDocument));
        const qzObject object = document->object();
        // The strokes are sorted into their groups at once and only the single stroke items are
        // deferred; they need plain numbers and no engine.
        addStrokes(parent, object);
        const std::int32_t lineCount = documents->textLineCount(engine, object);
        if (positive(lineCount))
            defer(tree.appendItem(parent, L"TEXT LINES (" + std::to_wstring(lineCount) + L")", "TextLines"), document,
                  &Walk::addTextLines);
        const std::int32_t tableCount = documents->tableCount(engine, object);
        if (positive(tableCount))
            defer(tree.appendItem(parent, L"TABLES (" + std::to_wstring(tableCount) + L")", "Tables"), document,
                  &Walk::addTables);
        if (positive(documents->shapeCount(engine, object)))
            defer(tree.appendItem(parent, L"SHAPES", "Shapes"), document, &Walk::addShapes);
        if (positive(documents->groupCount(engine, object)))
            defer(tree.appendInfo(parent, L"GROUPS"), document, &Walk::addGroups);
    }

    // The count is asked again because this runs later, in a Walk of its own. Each item is
    // appended before its line is fetched, so a failed fetch leaves an item without children and
    // the numbers still match the engine's positions.
    void addTextLines(qzObject document, const wxTreeItemId& node)
    {
        const std::int32_t lineCount = documents->textLineCount(engine, document);
        if (positive(lineCount)) {
            for (std::int32_t i = 0; i < lineCount; ++i) {
                const wxTreeItemId item = tree.appendItem(node, L"Text line " + std::to_wstring(i), "TextLine");
                const EngineObjectRef line = hold(documents->textLineAt(engine, document, i));
                if (line.object())
                    appendTextLine(line.object(), item);
            }
        }
    }

    void addTables(qzObject document, const wxTreeItemId& node)
    {
        const std::int32_t tableCount = documents->tableCount(engine, document);
        if (positive(tableCount)) {
            for (std::int32_t i = 0; i < tableCount; ++i) {
                // The table is fetched before its item is made because the label needs the size.
                // If the fetch fails the label reads "(0 rows x 0 columns)" and the item stays
                // empty, which keeps the later tables' numbers right.
                const EngineObjectRef table = hold(documents->tableAt(engine, document, i));
                std::int32_t size[2] = {0, 0};
                if (table.object())
                    tables->size(engine, table.object(), size);
                const wxTreeItemId item = tree.appendItem(
                    node,
                    L"Table " + std::to_wstring(i) + L" (" + std::to_wstring(size[0]) + L" rows x "
                        + std::to_wstring(size[1]) + L" columns)",
                    "Table");
                if (table.object())
                    appendTable(table.object(), item);
            }
        }
    }

    void addShapes(qzObject document, const wxTreeItemId& node)
    {
        const std::int32_t shapeCount = documents->shapeCount(engine, document);
        if (positive(shapeCount)) {
            for (std::int32_t i = 0; i < shapeCount; ++i) {
                const wxTreeItemId item = tree.appendItem(node, L"Shape " + std::to_wstring(i), "Shape");
                // As with the text lines, an item whose object cannot be fetched stays in place
                // without children, so "Shape 2" means position 2 in the document. Group elements
                // refer to shapes by that number.
                const EngineObjectRef shape = hold(documents->shapeAt(engine, document, i));
                if (shape.object())
                    appendShape(shape.object(), item);
            }
        }
    }

    void addGroups(qzObject document, const wxTreeItemId& node)
    {
        const std::int32_t groupCount = documents->groupCount(engine, document);
        if (positive(groupCount)) {
            for (std::int32_t i = 0; i < groupCount; ++i) {
                const wxTreeItemId item = tree.appendInfo(node, L"Group " + std::to_wstring(i));
                // The document is passed on together with the group because a group's elements are
                // named by their position in the document, which the group alone cannot tell.
                const EngineObjectRef group = hold(documents->groupAt(engine, document, i));
                if (group.object())
                    appendGroup(document, group.object(), item);
            }
        }
    }

    void addStrokes(const wxTreeItemId& parent, qzObject document)
    {
        const std::int32_t count = documents->strokeCount(engine, document);
        if (!positive(count))
            return;
        const wxTreeItemId node = tree.appendItem(parent, L"STROKES (" + std::to_wstring(count) + L")", "Strokes");
        // Eight slots let types 1 to 7 be used as the index directly, with slot 0 left empty. A
        // stroke of another type is counted in the heading but listed in no group: types 1, 1, 3,
        // 0, 2 give "STROKES (5)" with four strokes below it.
        std::vector<std::vector<std::int32_t>> byType(8);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t type = documents->strokeType(engine, document, i);
            if (type >= 1 && type <= 7)
                byType[static_cast<std::size_t>(type)].push_back(i);
        }
        for (const StrokeGroup& group : strokeGroups()) {
            // The type indexes the vector unchecked, so an entry added to strokeGroups() must have
            // a type from 0 to 7, or the vector and the test above must grow with it.
            const std::vector<std::int32_t>& strokes = byType[static_cast<std::size_t>(group.type)];
            if (strokes.empty())
                continue;
            const wxTreeItemId item =
                tree.appendItem(node, std::wstring(group.word) + L": " + std::to_wstring(strokes.size()) + L" strokes",
                                strokeGroupKind(group.word));
            // The numbers are captured by copy, since byType ends with this method while the
            // callback waits. They are positions in the whole document and not in the group,
            // because addInkRangesOfItem uses them as an index into the stroke list.
            tree.deferChildren(item, [strokes](RecognitionTree& at, const wxTreeItemId& groupItem) {
                for (const std::int32_t stroke : strokes)
                    at.appendItem(groupItem, L"Stroke " + std::to_wstring(stroke), "Stroke");
            });
        }
    }

    void appendTextLine(qzObject line, const wxTreeItemId& item)
    {
        // The ink range has to be the first child: addInkRangesOfItem takes the first child of a
        // "Text line " item as its ink. Anything added to a line belongs below it.
        tree.appendInfo(item, analyzerInkRangeText(inkRanges(
                                  [&] { return lines->inkRangeCount(engine, line); },
                                  [&](std::int32_t i, qzInkRangeF* out) { return lines->inkRangeAt(engine, line, i, out); })));
        float geometry[7] = {};
        // The seven values are left, top, width, height, orientation, baseline position and text
        // height. readBoxOfItem later finds the first four by the words "Left top point", "Width"
        // and "Height", so these labels also serve as the data for the outline. When the call
        // fails, none of them is shown.
        if (lines->geometry(engine, line, geometry)) {
            tree.appendInfo(item, leftTopPointText(geometry[0], geometry[1]));
            tree.appendInfo(item, measureText(L"Width", geometry[2]));
            tree.appendInfo(item, measureText(L"Height", geometry[3]));
            tree.appendInfo(item, measureText(L"Orientation", geometry[4]));
            tree.appendInfo(item, measureText(L"Baseline position", geometry[5]));
            tree.appendInfo(item, measureText(L"Text height", geometry[6]));
        }
        appendTextRecognition(line, item);
        const std::int32_t count = lines->underlineCount(engine, line);
        if (!positive(count))
            return;
        const wxTreeItemId node =
            tree.appendItem(item, L"UNDERLINES (" + std::to_wstring(count) + L")", "Underlines");
        for (std::int32_t i = 0; i < count; ++i) {
            const wxTreeItemId underlineItem = tree.appendItem(node, L"Underline " + std::to_wstring(i), "Underline");
            // The item already exists, so an underline that cannot be fetched shows as an empty
            // entry and the numbering goes on unbroken.
            const EngineObjectRef underline = hold(lines->underlineAt(engine, line, i));
            if (!underline.object())
                continue;
            const qzObject u = underline.object();
            const std::vector<qzInkRangeF> ranges =
                inkRanges([&] { return underlines->inkRangeCount(engine, u); },
                          [&](std::int32_t k, qzInkRangeF* out) { return underlines->inkRangeAt(engine, u, k, out); });
            // An underline's ink is also read from its first child. Without ranges that child
            // becomes "Character range", which has no children of its own and so yields no ink.
            if (!ranges.empty())
                tree.appendInfo(underlineItem, analyzerInkRangeText(ranges));
            std::int32_t characters[2] = {0, 0};
            if (underlines->characterRange(engine, u, characters))
                tree.appendInfo(underlineItem, L"Character range = " + std::to_wstring(characters[0]) + L':'
                                                   + std::to_wstring(characters[1]));
        }
    }

    // Goes from the line to its label source and from there to the candidates, and stops without a
    // node if either is absent. A line that was recognized but has no candidate gets a sentence
    // saying so, which keeps the two cases apart in the tree.
    void appendTextRecognition(qzObject line, const wxTreeItemId& item)
    {
        const EngineObjectRef source = hold(lines->labelSource(engine, line));
        if (!source.object())
            return;
        const EngineObjectRef label = hold(textResults->candidates(engine, source.object()));
        if (!label.object())
            return;
        if (iterators->atEnd(engine, label.object()) != 0) {
            tree.appendInfo(item, L"Text recognition returns empty result");
            return;
        }
        const wxTreeItemId node = tree.appendItem(item, L"Text recognition", "Root");
        const EngineObjectRef charset = hold(createUtf8Charset(engine));
        const std::wstring text =
            labelToDisplayText(engine, label.object(), charset.object(), false, false, false, false, false);
        const float score = candidates->normalizedScore(engine, label.object());
        // The line's label is wrapped as a text result so that showTextResult can build the nodes
        // below. The source, the text and the score all come from the same line, and the object
        // itself lives only until this method returns.
        const TextRecognitionResult textResult({}, handle, source.object(), L"Text result", text, score,
                                               nullptr, false);
        tree.showTextResult(textResult, node);
    }

    void appendTable(qzObject table, const wxTreeItemId& item)
    {
        // First child here too, before the LINES and CELLS nodes. The searches for a table's ink
        // look for the words "Ink range" at the start of this label.
        tree.appendInfo(item, analyzerInkRangeText(inkRanges(
                                  [&] { return tables->inkRangeCount(engine, table); },
                                  [&](std::int32_t i, qzInkRangeF* out) { return tables->inkRangeAt(engine, table, i, out); })));
        const std::int32_t lineCount = tables->rulingLineCount(engine, table);
        if (positive(lineCount)) {
            const wxTreeItemId node = tree.appendItem(item, L"LINES (" + std::to_wstring(lineCount) + L")", "Lines");
            for (std::int32_t i = 0; i < lineCount; ++i) {
                const wxTreeItemId lineItem = tree.appendItem(node, L"Line " + std::to_wstring(i), "Line");
                const EngineObjectRef ruling = hold(tables->rulingLineAt(engine, table, i));
                float ends[4] = {};
                if (ruling.object() && rulings->ends(engine, ruling.object(), ends)) {
                    // readLineOfItem reads the two end points back by the prefixes "P1" and "P2".
                    // If the ends cannot be fetched, the line keeps its numbered item but has no
                    // points.
                    tree.appendInfo(lineItem, endPointText(L"P1", ends[0], ends[1]));
                    tree.appendInfo(lineItem, endPointText(L"P2", ends[2], ends[3]));
                }
            }
        }
        const std::int32_t cellCount = tables->cellCount(engine, table);
        // Unlike LINES, the CELLS node is made even when there is nothing to list: a count that is
        // not positive is shown as "CELLS (0)" and the loop does not run.
        const std::int32_t shown = positive(cellCount) ? cellCount : 0;
        const wxTreeItemId node = tree.appendItem(item, L"CELLS (" + std::to_wstring(shown) + L")", "Cells");
        for (std::int32_t i = 0; i < shown; ++i) {
            const wxTreeItemId cellItem = tree.appendItem(node, L"Cell " + std::to_wstring(i), "Cell");
            const EngineObjectRef cell = hold(tables->cellAt(engine, table, i));
            qzAnalyzerCell record{};
            // A record the engine did not fill is still all zeros, so the cell is skipped here
            // before zeros can appear as its position and size.
            if (!cell.object() || !cells->cell(engine, cell.object(), &record))
                continue;
            tree.appendInfo(cellItem, cellPositionText(record));
            tree.appendInfo(cellItem, leftTopPointText(record.leftX, record.topY));
            tree.appendInfo(cellItem, measureText(L"Width", record.width));
            tree.appendInfo(cellItem, measureText(L"Height", record.height));
            tree.appendInfo(cellItem, measureText(L"Orientation", record.orientation));
            if (record.leftTraced)
                tree.appendInfo(cellItem, L"Left border traced");
            if (record.topTraced)
                tree.appendInfo(cellItem, L"Top border traced");
            if (record.rightTraced)
                tree.appendInfo(cellItem, L"Right border traced");
            if (record.bottomTraced)
                tree.appendInfo(cellItem, L"Bottom border traced");
        }
    }

    // The "Shape recognition" node is made first and stays empty if the segment cannot be fetched
    // or read. A shape that fails this way returns to addShapes, which goes on with the next one.
    void appendShape(qzObject shape, const wxTreeItemId& item)
    {
        const wxTreeItemId node = tree.appendItem(item, L"Shape recognition", "Root");
        ShapeSegment segment;
        {
            // The inner block ends the hold on the engine's segment as soon as its content has
            // been copied into the local segment; the nodes are then built from the copy alone.
            const EngineObjectRef segmentObject = hold(shapes->segment(engine, shape));
            if (!segmentObject.object())
                return;
            try {
                getShapeDocument(engine, segmentObject.object(), segment);
            } catch (const std::exception&) {
                return;
            }
        }
        const wxTreeItemId segments = tree.appendSegmentsNode(node);
        // addSegments takes a shared list, so the one segment is moved into a vector of length one
        // and addressed by index 0. The local segment must not be used after this line.
        tree.addSegments(segments, std::make_shared<const std::vector<ShapeSegment>>(1, std::move(segment)), 0,
                         getShowSelectedCandidateIndex());
        tree.Expand(segments);
    }

    void appendGroup(qzObject document, qzObject group, const wxTreeItemId& item)
    {
        // The type label comes before ELEMENTS, and looking up a group's ink passes through it:
        // "Group 0" goes to its first child, and the type label passes on to its next sibling,
        // ELEMENTS. For an unknown type ELEMENTS is itself the first child, so both forms work.
        switch (groups->type(engine, group)) {
        case QZ_GROUP_PARAGRAPH:
            tree.appendItem(item, L"Type of group is PARAGRAPH", "Paragraph");
            break;
        case QZ_GROUP_LIST:
            tree.appendItem(item, L"Type of group is LIST", "List");
            break;
        case QZ_GROUP_TEXT_INSIDE_GRAPHICS:
            tree.appendItem(item, L"Type of group is TEXT INSIDE GRAPHICS", "TextInsideGraphics");
            break;
        default:
            break;
        }
        const std::int32_t count = groups->elementCount(engine, group);
        if (!positive(count))
            return;
        const wxTreeItemId node = tree.appendInfo(item, L"ELEMENTS (" + std::to_wstring(count) + L")");
        for (std::int32_t i = 0; i < count; ++i) {
            // The element item is added even if nothing can be shown for it, so a group with 3
            // elements lists 0, 1 and 2 whatever the fetches return.
            const wxTreeItemId elementItem = tree.appendInfo(node, L"Element " + std::to_wstring(i));
            const EngineObjectRef element = hold(groups->elementAt(engine, group, i));
            if (element.object())
                appendElement(document, element.object(), elementItem);
        }
    }

    // The position of the first object the getter gives that is the element;
    // -1 for none.
    template <class At>
    std::int32_t indexOf(qzObject element, std::int32_t count, At at) const
    {
        // Compares through qzIsSame, so an object fetched a second time is still recognized as the
        // same one. Each candidate is released before the next is fetched, and the search stops at
        // the first match: an element equal to the third of five objects gives 2 after three
        // fetches.
        for (std::int32_t j = 0; positive(count) && j < count; ++j) {
            const EngineObjectRef candidate = hold(at(j));
            if (candidate.object() && engineApi().qzIsSame(engine, candidate.object(), element) != 0)
                return j;
        }
        return -1;
    }

    void appendElement(qzObject document, qzObject element, const wxTreeItemId& item)
    {
        // An element that matches nothing of its kind in the document shows
        // no child rather than an index past the end.
        switch (engineApi().qzGetType(engine, element)) {
        case QZ_T_ANALYZER_TEXT_LINE: {
            const std::int32_t j = indexOf(element, documents->textLineCount(engine, document),
                                           [&](std::int32_t k) { return documents->textLineAt(engine, document, k); });
            if (j >= 0) {
                // A text line is shown in full again under its element, from the element object
                // itself. Cells, shapes and groups get only a label that names them, which
                // addInkRangesOfItem resolves for cells and shapes.
                const wxTreeItemId lineItem = tree.appendItem(item, L"Text line " + std::to_wstring(j), "TextLine");
                appendTextLine(element, lineItem);
            }
            break;
        }
        case QZ_T_ANALYZER_CELL: {
            // The element does not say which table it belongs to, so the tables are searched in
            // turn until one holds the cell. Here t is the table's position in the document and c
            // the cell's position within that table.
            const std::int32_t tableCount = documents->tableCount(engine, document);
            for (std::int32_t t = 0; positive(tableCount) && t < tableCount; ++t) {
                const EngineObjectRef table = hold(documents->tableAt(engine, document, t));
                if (!table.object())
                    continue;
                const qzObject tableObject = table.object();
                const std::int32_t c = indexOf(element, tables->cellCount(engine, tableObject),
                                               [&](std::int32_t k) { return tables->cellAt(engine, tableObject, k); });
                if (c >= 0) {
                    // parseGroupCellText takes this label apart again when the item is selected,
                    // so the two functions must agree on the format.
                    tree.appendInfo(item, groupCellText(c, t));
                    return;
                }
            }
            break;
        }
        case QZ_T_ANALYZER_SHAPE: {
            const std::int32_t j = indexOf(element, documents->shapeCount(engine, document),
                                           [&](std::int32_t k) { return documents->shapeAt(engine, document, k); });
            // The text repeats the beginning of the item's label under SHAPES on purpose: the ink
            // lookup searches that section for exactly this text.
            if (j >= 0)
                tree.appendInfo(item, L"Shape " + std::to_wstring(j));
            break;
        }
        case QZ_T_ANALYZER_GROUP: {
            const std::int32_t j = indexOf(element, documents->groupCount(engine, document),
                                           [&](std::int32_t k) { return documents->groupAt(engine, document, k); });
            if (j >= 0)
                tree.appendInfo(item, L"Group " + std::to_wstring(j));
            break;
        }
        default:
            break;
        }
    }
};

AnalyzerRecognitionTree::AnalyzerRecognitionTree(wxWindow* parent, wxWindowID id)
    : RecognitionTree(parent, id), TextRecognitionTree(parent, id), ShapeRecognitionTree(parent, id)
{
    // Adds the analyzer's pictures to those of the base trees. appendItem refers to them by kind
    // names such as "TextLine" and "Cell", so a new kind in Walk needs its picture in this list.
    for (const KindPicture& picture : analyzerKindPictures())
        addKindImage(picture.kind, wxBitmap(picture.xpm));
}

const TreeFilter& AnalyzerRecognitionTree::treeFilter() const
{
    return analyzerLabelFilter;
}

// A result of another kind is left alone. Walk gets a share of the result's engine, and the
// sections take their own reference to the document, so the result may go away after this call
// while the tree can still be opened further.
void AnalyzerRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    const auto* analyzer = dynamic_cast<const AnalyzerRecognitionResult*>(&result);
    if (analyzer == nullptr)
        return;
    Walk walk(*this, analyzer->sharedEngine());
    if (walk.ready() && analyzer->getDocument() != nullptr)
        walk.fill(item, analyzer->getDocument());
    Expand(item);
}

// Both the text tree and the shape tree are bases; the wording for an empty result is the shape
// tree's.
std::wstring AnalyzerRecognitionTree::emptyResultLabel(const RecognitionResult& result)
{
    return ShapeRecognitionTree::emptyResultLabel(result);
}

// Reads the Shift key at the moment of the call and leaves the decision to the overload below,
// which takes the state as an argument and so does not depend on the keyboard.
void AnalyzerRecognitionTree::selectItemAtStroke(long resultIndex, int stroke)
{
    selectItemAtStroke(resultIndex, stroke, wxGetKeyState(WXK_SHIFT));
}

// Without Shift the stroke's own item under STROKES is selected; with Shift, the item for it
// inside the recognized text, tables or shapes.
void AnalyzerRecognitionTree::selectItemAtStroke(long resultIndex, int stroke, bool shift)
{
    if (shift)
        selectDeepestItemForStroke(resultItem(resultIndex), stroke);
    else
        selectStrokeItem(resultItem(resultIndex), stroke);
}

// Answers an invalid item for an invalid parent, so lookups can be chained and tested once at the
// end.
wxTreeItemId AnalyzerRecognitionTree::firstChild(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return {};
    wxTreeItemIdValue cookie;
    return GetFirstChild(item, cookie);
}

wxTreeItemId AnalyzerRecognitionTree::firstChildContaining(const wxTreeItemId& item, const std::wstring& text) const
{
    wxTreeItemId found;
    forEachChild(item, [&](const wxTreeItemId& child) {
        // forEachChild visits the remaining children as well, so the test on found is what keeps
        // the first match from being replaced by a later one.
        if (!found.IsOk() && contains(itemText(child), text))
            found = child;
    });
    return found;
}

// The ranges come in the order in which the items are reached. Nothing is merged here, so ink
// reached by two ways appears twice.
std::vector<InputRange> AnalyzerRecognitionTree::collectInkRanges(const wxTreeItemId& item,
                                                                  const StrokeList& strokes) const
{
    std::vector<InputRange> ranges;
    addInkRangesOfItem(item, ranges, strokes);
    return ranges;
}

void AnalyzerRecognitionTree::addInkRangesOfChildren(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                                                     const StrokeList& strokes) const
{
    forEachChild(item, [&](const wxTreeItemId& child) { addInkRangesOfItem(child, ranges, strokes); });
}

// Relies on Walk placing the ink range, or the item that leads to it, before its siblings.
void AnalyzerRecognitionTree::addInkRangesOfFirstChild(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                                                       const StrokeList& strokes) const
{
    const wxTreeItemId child = firstChild(item);
    if (child.IsOk())
        addInkRangesOfItem(child, ranges, strokes);
}

// Finds the ink an item stands for by its label and, failing that, by the section it lies in,
// calling itself until it reaches an "Ink range" or "Stroke " label. The order of the tests
// matters, since sections nest: an underline lies within a text line, and a text line may lie
// within a group. The inner section has to be tested before the outer one.
void AnalyzerRecognitionTree::addInkRangesOfItem(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                                                 const StrokeList& strokes) const
{
    if (!item.IsOk() || item == GetRootItem())
        return;
    const std::wstring text = itemText(item);
    if (startsWith(text, L"Ink range")) {
        // Only the part after the first colon holds ranges; a label without a colon adds nothing.
        const std::size_t colon = text.find(L':');
        if (colon != std::wstring::npos)
            parseInkRangeText(std::wstring_view(text).substr(colon + 1), ranges);
        return;
    }
    if (startsWith(text, L"Stroke ")) {
        const int stroke = strokeNumberOfText(text);
        // The number was written by Walk from the analyzed document, so it is checked against the
        // strokes given here before it is used as an index. The range covers the whole stroke: one
        // with 40 points gives 0 to 39.
        if (stroke >= 0 && stroke < static_cast<int>(strokes.size()))
            ranges.push_back({stroke, 0.0f, static_cast<float>(strokes[static_cast<std::size_t>(stroke)].size()) - 1});
        return;
    }
    if (startsWith(text, L"Element ") || startsWith(text, L"Group ") || startsWith(text, L"Underline ")) {
        addInkRangesOfFirstChild(item, ranges, strokes);
        return;
    }
    // The search can answer the item itself, not only something above it. The comparisons with
    // item below depend on this to tell a section's heading from its content.
    const auto ancestor = [&](const wchar_t* word) { return findAncestorItem(item, word, false, true); };
    // Has to come before the test for "Text line ", which is also an ancestor here and would give
    // the ink of the whole line instead of the underlines'.
    if (ancestor(L"UNDERLINES").IsOk()) {
        addInkRangesOfChildren(item, ranges, strokes);
        return;
    }
    if (const wxTreeItemId line = ancestor(L"Text line "); line.IsOk()) {
        if (line == item) {
            addInkRangesOfFirstChild(item, ranges, strokes);
        } else if (ancestor(L"Text recognition").IsOk()) {
            // Inside the recognition part the ink is that of the segments, each read from its
            // first child. The "Input range:" item is consulted only when no segments are found.
            const wxTreeItemId segments = findTreeItem(*this, item, L"Segments", true, true);
            if (segments.IsOk()) {
                forEachChild(segments, [&](const wxTreeItemId& segment) {
                    expandInputRanges(strokes, parseInputRanges(*this, firstChild(segment)), ranges);
                });
            } else {
                const wxTreeItemId input = findTreeItem(*this, item, L"Input range:", false, true);
                if (input.IsOk())
                    expandInputRanges(strokes, parseInputRanges(*this, input), ranges);
            }
        } else {
            // A plain property of the line, such as its width or baseline, stands for the whole
            // line, so the ink comes from the sibling that holds the line's range.
            const wxTreeItemId inkRange = findSiblingItem(item, L"Ink range", false);
            if (inkRange.IsOk())
                addInkRangesOfItem(inkRange, ranges, strokes);
        }
        return;
    }
    // Serves both the STROKES heading and the type groups below it: their children are visited
    // until the "Stroke " items above end the recursion.
    if (ancestor(L"STROKES").IsOk()) {
        addInkRangesOfChildren(item, ranges, strokes);
        return;
    }
    if (const wxTreeItemId lines = ancestor(L"TEXT LINES"); lines.IsOk()) {
        if (lines == item)
            addInkRangesOfChildren(item, ranges, strokes);
        return;
    }
    if (const wxTreeItemId tables = ancestor(L"TABLES"); tables.IsOk()) {
        const wxTreeItemId inkRange = findTreeItem(*this, tables, L"Ink range", false, true);
        if (inkRange.IsOk())
            addInkRangesOfItem(inkRange, ranges, strokes);
        return;
    }
    if (ancestor(L"SHAPES").IsOk()) {
        // Within the recognition part the range is read from the segment the item belongs to.
        // Above it, for SHAPES or a single shape, the children are visited until that part is
        // reached.
        if (ancestor(L"Shape recognition").IsOk()) {
            for (const ShapeInkRange& range : parseInkRanges(segmentInkRangeItem(item)))
                ranges.push_back({range.stroke, range.firstPoint, range.lastPoint});
        } else {
            addInkRangesOfChildren(item, ranges, strokes);
        }
        return;
    }
    // Only the heading itself collects its elements; an item merely lying under ELEMENTS falls
    // through to the tests for groups.
    if (const wxTreeItemId elements = ancestor(L"ELEMENTS"); elements.IsOk() && elements == item) {
        addInkRangesOfChildren(item, ranges, strokes);
        return;
    }
    const wxTreeItemId groups = ancestor(L"GROUPS");
    // Passes the question on to the item that follows. A group's type label depends on this, as it
    // has no ink itself and is followed by ELEMENTS.
    const auto nextSibling = [&] {
        const wxTreeItemId next = GetNextSibling(item);
        if (next.IsOk())
            addInkRangesOfItem(next, ranges, strokes);
    };
    if (!groups.IsOk()) {
        nextSibling();
    } else if (groups == item) {
        addInkRangesOfChildren(item, ranges, strokes);
    } else if (startsWith(text, L"Cell ")) {
        // A group's cell is only a reference, so it is followed from GROUPS to the sibling TABLES,
        // then to the table and then to the cell. Each step is tried only if the one before it
        // found something, and a broken chain adds no ink.
        const CellReference reference = parseGroupCellText(text);
        const wxTreeItemId tables = findSiblingItem(groups, L"TABLES", false);
        const wxTreeItemId table = tables.IsOk() ? findTreeItem(*this, tables, reference.table, false, true) : wxTreeItemId();
        const wxTreeItemId cell = table.IsOk() ? findTreeItem(*this, table, reference.cell, true, true) : wxTreeItemId();
        if (cell.IsOk())
            addInkRangesOfItem(cell, ranges, strokes);
    } else if (startsWith(text, L"Shape ")) {
        // The label doubles as the search text: "Shape 2" in a group leads to "Shape 2" under
        // SHAPES, which holds the segments.
        const wxTreeItemId shapes = findSiblingItem(groups, L"SHAPES", false);
        const wxTreeItemId shape = shapes.IsOk() ? findTreeItem(*this, shapes, text, false, true) : wxTreeItemId();
        if (shape.IsOk())
            addInkRangesOfItem(shape, ranges, strokes);
    } else {
        nextSibling();
    }
}

// A negative stroke, a result without strokes or a stroke that is not found clears the selection,
// so an earlier choice does not remain as if it answered the request.
void AnalyzerRecognitionTree::selectStrokeItem(const wxTreeItemId& result, int stroke)
{
    const wxTreeItemId strokes = firstChildContaining(result, L"STROKES");
    const wxTreeItemId found =
        stroke < 0 || !strokes.IsOk()
            ? wxTreeItemId()
            : findTreeItem(*this, firstChild(strokes), L"Stroke " + std::to_wstring(stroke), true, true);
    // The search starts at the first group and may run on past this result's strokes. The check on
    // the ancestor accepts a hit only if it lies under the same STROKES node.
    if (found.IsOk() && findAncestorItem(found, L"STROKES", false, true) == strokes) {
        SelectItem(found);
        EnsureVisible(found);
    } else {
        Unselect();
    }
}

// Tries text lines, then tables, then shapes, and the first hit wins. If nothing matches, the
// selection is cleared.
void AnalyzerRecognitionTree::selectDeepestItemForStroke(const wxTreeItemId& result, int stroke)
{
    if (!result.IsOk()) {
        Unselect();
        return;
    }
    // forEachChild cannot be left early, so this flag turns the remaining visits into empty ones
    // and keeps a later line or shape from taking over the selection.
    bool selected = false;
    forEachChild(firstChildContaining(result, L"TEXT LINES"), [&](const wxTreeItemId& line) {
        if (selected)
            return;
        const wxTreeItemId found = findTreeItem(*this, line, L"Text recognition", false, true);
        // The recognition node's parent is passed on, that is, the line's own item, so the search
        // within the label stays inside this line.
        if (found.IsOk() && selectItemForStrokeInLabel(stroke, GetItemParent(found)))
            selected = true;
    });
    if (selected)
        return;
    if (const wxTreeItemId tables = firstChildContaining(result, L"TABLES"); tables.IsOk()) {
        const wxTreeItemId inkRange = findTreeItem(*this, firstChild(tables), L"Ink range", false, true);
        if (inkRange.IsOk()) {
            const std::wstring text = itemText(inkRange);
            std::vector<InputRange> ranges;
            // Without a colon, find gives npos, and adding 1 wraps to 0, so the whole text is
            // parsed; the substring start is valid either way.
            parseInkRangeText(std::wstring_view(text).substr(text.find(L':') + 1), ranges);
            for (const InputRange& range : ranges) {
                if (range.stroke == stroke) {
                    // For a table the ink range item itself is selected, as its cells and ruling
                    // lines carry no stroke numbers that could be matched.
                    SelectItem(inkRange);
                    EnsureVisible(inkRange);
                    return;
                }
            }
        }
    }
    forEachChild(firstChildContaining(result, L"SHAPES"), [&](const wxTreeItemId& shape) {
        if (selected)
            return;
        const wxTreeItemId found = findTreeItem(*this, shape, L"Shape recognition", false, true);
        if (found.IsOk() && selectItemForStroke(stroke, GetItemParent(found)))
            selected = true;
    });
    if (!selected)
        Unselect();
}

// Rebuilds the box from the labels Walk wrote, so it is only as precise as the printed numbers. A
// value whose label is absent stays 0, and the orientation is not read.
FloatBox AnalyzerRecognitionTree::readBoxOfItem(const wxTreeItemId& item) const
{
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    forEachChild(item, [&](const wxTreeItemId& child) {
        const std::wstring text = itemText(child);
        if (startsWith(text, L"Left top point")) {
            const PointText point = parsePointText(text);
            x = point.x;
            y = point.y;
        } else if (startsWith(text, L"Width")) {
            width = valueAfterEquals(text);
        } else if (startsWith(text, L"Height")) {
            height = valueAfterEquals(text);
        }
    });
    return FloatBox{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height)};
}

// Gives x and y of P1 in places 0 and 1 and those of P2 in places 2 and 3, whichever label comes
// first. A missing point stays at 0, 0.
std::array<float, 4> AnalyzerRecognitionTree::readLineOfItem(const wxTreeItemId& item) const
{
    std::array<float, 4> line{};
    forEachChild(item, [&](const wxTreeItemId& child) {
        const std::wstring text = itemText(child);
        const bool first = startsWith(text, L"P1");
        if (!first && !startsWith(text, L"P2"))
            return;
        const PointText point = parsePointText(text);
        line[first ? 0 : 2] = static_cast<float>(point.x);
        line[first ? 1 : 3] = static_cast<float>(point.y);
    });
    return line;
}

// Draws the dashed or plain frame's box first and the strokes after it, so the ink lies on top. A
// box with a negative side is not drawn.
void drawAnalyzerInk(Painter& painter, bool highlighted, const std::vector<StrokeList>& ink)
{
    painter.setPen(highlighted ? 0xCCCCCC : 0x666666, 1, true);
    const FloatBox box = strokeListsBoundingBox(ink);
    if (box.width >= 0 && box.height >= 0)
        painter.drawBox(box);
    for (const StrokeList& list : ink)
        list.draw(painter, highlighted, false);
}

void AnalyzerRecognitionTree::drawOwnerBox(Painter& painter, bool highlighted, const wxTreeItemId& item,
                                           const std::wstring& word, bool textLine) const
{
    // The item may be the cell or line itself or anything below it, so choosing a cell's "Width"
    // still outlines the cell. Without such an owner nothing is drawn, which lets drawResult call
    // this for any selection.
    const wxTreeItemId owner = findAncestorItem(item, word, false, true);
    if (!owner.IsOk())
        return;
    const FloatBox box = readBoxOfItem(owner);
    // A text line's outline takes the colours the other way round.
    painter.setPen(highlighted != textLine ? 0x00DD00 : 0x000000, 1, false);
    if (box.width >= 0 && box.height >= 0)
        painter.drawBox(box);
}

// Works like drawOwnerBox for a table's ruling line: the chosen item may be the line or one of its
// two points, and any other item draws nothing.
void AnalyzerRecognitionTree::drawRulingLine(Painter& painter, bool highlighted, const wxTreeItemId& item) const
{
    const wxTreeItemId owner = findAncestorItem(item, L"Line ", false, true);
    if (!owner.IsOk())
        return;
    const std::array<float, 4> line = readLineOfItem(owner);
    painter.setPen(highlighted ? 0x00DD00 : 0x000000, 1, false);
    painter.drawLine(Point{line[0], line[1]}, Point{line[2], line[3]});
}

// Draws the ink in any case and marks on top of it only what is selected within this result; a
// selection in another result leaves the plain ink.
void AnalyzerRecognitionTree::drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                                         long resultIndex)
{
    if (dynamic_cast<const AnalyzerRecognitionResult*>(&result) == nullptr)
        return;
    const std::vector<StrokeList>& ink = result.ink();
    drawAnalyzerInk(painter, highlighted, ink);
    const wxTreeItemId selection = GetSelection();
    if (!selection.IsOk() || !isInsideResultItem(selection, resultIndex) || ink.empty())
        return;
    // Stroke numbers in the labels count within the first stroke list, so that list alone is used
    // to check them and to find the strokes' lengths.
    const std::vector<InputRange> ranges = collectInkRanges(selection, ink.front());
    if (!ranges.empty())
        drawInkRangeOverlay(painter, ranges, ink);
    const std::wstring text = itemText(selection);
    // The headings CELLS and LINES have no outline of their own and show those of all their
    // children instead.
    if (startsWith(text, L"CELLS"))
        forEachChild(selection, [&](const wxTreeItemId& cell) {
            drawOwnerBox(painter, highlighted, cell, L"Cell ", false);
        });
    else if (startsWith(text, L"LINES"))
        forEachChild(selection, [&](const wxTreeItemId& line) { drawRulingLine(painter, highlighted, line); });
    // These three calls need no case distinction: each looks for its own kind of owner above the
    // selection and does nothing if there is none. They come last, so the outlines lie over the
    // ink and the marked ranges.
    drawOwnerBox(painter, highlighted, selection, L"Cell ", false);
    drawOwnerBox(painter, highlighted, selection, L"Text line ", true);
    drawRulingLine(painter, highlighted, selection);
}

} // namespace quillane
