/*
 * Keeps a document together with a current page index that stays usable while the document
 * changes: the index is checked when set, clamped when read, and put back to 0 when another
 * document is swapped in.
 */
#include "app/core/document_session.h"

#include "recognition/engine_formats.h"

#include <algorithm>
#include <memory>

namespace quillane {

DocumentSession::DocumentSession()
    : document_(1), readers_(createAllReaders()), writers_(createAllWriters())
{
    listReaders_.add(std::make_unique<DbdReader>());
}

std::size_t DocumentSession::currentPageIndex() const
{
    // A stored index of 5 with 3 pages gives 2. The subtraction is unsigned and needs at least one
    // page.
    return std::min(currentPage_, document_.pageCount() - 1);
}

bool DocumentSession::setCurrentPageIndex(std::size_t index)
{
    if (index >= document_.pageCount())
        return false;
    currentPage_ = index;
    return true;
}

void DocumentSession::replaceDocument(Document& fresh)
{
    // A reader may deliver a document without pages.
    if (fresh.pageCount() == 0)
        fresh.appendPage();
    document_.swap(fresh);
    currentPage_ = 0;
}

void DocumentSession::closeFileList()
{
    fileList_.reader = nullptr;
    fileList_.index = 0;
    fileList_.fromListFile = false;
    fileList_.scripts.clear();
}

} // namespace quillane
