#include "app/core/document_session.h"

#include <algorithm>

namespace quillane {

DocumentSession::DocumentSession()
    : document_(1), readers_(createReaderRegistry()), writers_(createWriterRegistry())
{
}

std::size_t DocumentSession::currentPageIndex() const
{
    // A reader may deliver a document without pages; the page list then
    // gets its one empty page when it is installed.
    return std::min(currentPage_, document_.pageCount() - 1);
}

bool DocumentSession::setCurrentPageIndex(std::size_t index)
{
    if (index >= document_.pageCount())
        return false;
    currentPage_ = index;
    return true;
}

bool DocumentSession::open(const std::wstring& path)
{
    Document fresh;
    if (!readers_.read(fresh, path))
        return false;
    if (fresh.pageCount() == 0)
        fresh.appendPage();
    document_.swap(fresh);
    currentPage_ = 0;
    name_ = path;
    path_ = path;
    modified_ = false;
    return true;
}

} // namespace quillane
