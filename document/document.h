// The application's own ink document: an ordered list of pages, each with its
// page box, recognition script, float strokes, segmentation and recognition
// state.
#pragma once

#include "document/document_receiver.h"
#include "document/float_geometry.h"
#include "document/script.h"
#include "document/script_ink.h"
#include "document/stroke_list.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quillane {

class Painter;

// What a higher layer keeps for a page (its recognition results): the page
// owns it, so it lives and dies with the page, and hands on the part that
// belongs to the page's content when pages exchange what they hold.
class PageState {
public:
    virtual ~PageState() = default;
    virtual void swapContent(PageState& other) noexcept = 0;
    // A state of the same kind that holds nothing yet.
    virtual std::unique_ptr<PageState> makeEmpty() const = 0;
};

// Pages are created empty, filled in place and never copied.
class Page {
public:
    FloatBox box;  // unset: the page has no page box
    Script script;
    StrokeList strokes;
    ScriptInk scriptInk;
    // Made by the recognition layer on first need.
    mutable std::unique_ptr<PageState> state;
    std::string name;  // the page address as "a.b.c.d", or empty

    // Exchanges everything a page holds except the state other than its
    // content's part (the recognition results) and the unit being filled in the script ink. Names go
    // along, so that a deleted page keeps its address through undo.
    void swap(Page& other) noexcept;
    void clear();
    void setAddress(const PageAddress& address);

    // An unset page box becomes the union of the script layout, the strokes
    // and the segmentation units; a set box is never changed.
    void fitBoxToContent();
    FloatBox contentBox() const;

    // Replays the page as events: box, script lines and strokes (not the name
    // nor the segmentation).
    void sendTo(DocumentReceiver& receiver) const;
    void drawBox(Painter& painter) const;

    void assignSegmentation(Script lines);
};

// Owns its pages; never copied, whole documents change hands by swap.
class Document {
public:
    std::vector<std::unique_ptr<Page>> pages;
    std::string name;

    explicit Document(int count = 0);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    std::size_t pageCount() const { return pages.size(); }
    Page& page(std::size_t index) { return *pages.at(index); }
    const Page& page(std::size_t index) const { return *pages.at(index); }

    void swap(Document& other) noexcept;
    void clear();
    void appendPage();
    // Callers keep the index within 0 .. page count.
    void insertPage(int index);
    // Callers keep the index within the pages.
    void removePage(int index);
    // Appends copies of the strokes of each page of other to the page of the
    // same index here; pages only one document has are left alone.
    void appendInkOf(const Document& other);
    void sendTo(DocumentReceiver& receiver) const;
};

} // namespace quillane
