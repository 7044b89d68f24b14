/*
 * Keeps the ink document in memory and moves its contents by swapping. Pages and documents are
 * emptied by exchanging contents with a fresh object, a page without a box can take one from its
 * content, and replaying a document lets the pages send their own events in order. Pages are held
 * by pointer, so adding or removing one does not move the others in memory.
 */
#include "document/document.h"

#include "document/painter.h"
#include "document/script_layout.h"

#include <algorithm>
#include <utility>

namespace quillane {

void Page::swap(Page& other) noexcept
{
    std::swap(box, other.box);
    script.swap(other.script);
    strokes.swap(other.strokes);
    scriptInk.swap(other.scriptInk);
    // The state objects stay with their pages and only their content changes sides, so both must
    // exist: a page without one gets an empty partner made by the other's state.
    if (state || other.state) {
        if (!state)
            state = other.state->makeEmpty();
        if (!other.state)
            other.state = state->makeEmpty();
        state->swapContent(*other.state);
    }
    name.swap(other.name);
}

void Page::clear()
{
    // The old contents die with the fresh page at the end of the scope. A state object already
    // present stays, left with the content of a newly made empty one.
    Page fresh;
    swap(fresh);
}

void Page::setAddress(const PageAddress& address)
{
    name = std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' + std::to_string(address[2]) + '.'
         + std::to_string(address[3]);
}

void Page::fitBoxToContent()
{
    if (!box.isUnset())
        return;
    box = contentBox();
}

FloatBox Page::contentBox() const
{
    // A set box counts towards the union, though the member itself stays unchanged.
    FloatBox result = box;
    result.unite(layoutBox(script, true));
    result.unite(strokes.boundingBox());
    result.unite(scriptInk.boundingBox());
    return result;
}

void Page::sendTo(DocumentReceiver& receiver) const
{
    receiver.startPage();
    if (!box.isUnset())
        receiver.setPageBox(box.x, box.y, box.width, box.height);
    sendScriptLines(script, receiver);
    strokes.sendTo(receiver);
    receiver.endPage();
}

void Page::drawBox(Painter& painter) const
{
    if (box.isUnset())
        return;
    painter.setPen(0xBBBBBB, 1, false);
    painter.drawBox(box);
}

void Page::assignSegmentation(Script lines)
{
    scriptInk.assign(std::move(lines), strokes);
}

Document::Document(int count)
{
    for (int i = 0; i < count; ++i)
        pages.push_back(std::make_unique<Page>());
}

Document::~Document()
{
    for (auto& page : pages)
        page.reset();
}

void Document::swap(Document& other) noexcept
{
    pages.swap(other.pages);
    name.swap(other.name);
}

void Document::clear()
{
    Document fresh;
    swap(fresh);
}

void Document::appendPage()
{
    pages.push_back(std::make_unique<Page>());
}

void Document::insertPage(int index)
{
    pages.insert(pages.begin() + index, std::make_unique<Page>());
}

void Document::removePage(int index)
{
    pages.erase(pages.begin() + index);
}

void Document::appendInkOf(const Document& other)
{
    const std::size_t common = std::min(pages.size(), other.pages.size());
    for (std::size_t i = 0; i < common; ++i) {
        StrokeList& target = pages[i]->strokes;
        const StrokeList& source = other.pages[i]->strokes;
        // Fixing the count first keeps the loop finite when a document is appended to itself:
        // three strokes become six.
        const std::size_t count = source.size();  // source may be target itself
        for (std::size_t k = 0; k < count; ++k)
            target.push_back(source[k]);
    }
}

void Document::sendTo(DocumentReceiver& receiver) const
{
    for (const auto& page : pages)
        page->sendTo(receiver);
}

} // namespace quillane
