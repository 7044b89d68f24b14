// The document family of the C API.
#include "api_support.h"

using namespace qz;

extern "C" {

// Gives C callers a document handle and access to the pages inside it. Handles are turned back
// into C++ objects and calls forwarded to them, with a null handle or an index out of range
// ignored by the page functions. Creating, assigning and adding pages run through guardApi, so
// running out of memory ends in a null result or a silent return.
QzInkDocument* qzCreateInkDocument(void)
{
    return guardApi<QzInkDocument*>(nullptr, [] { return new InkDocument; });
}

QzInkDocument* qzInkDocumentMakeCopy(const QzInkDocument* document) { return makeCopy(asDocument(document)); }

void qzInkDocumentDestroy(QzInkDocument* document) { delete asDocument(document); }

void qzInkDocumentAssign(QzInkDocument* document, const QzInkDocument* other)
{
    if (document && other)
        guardApi([&] { assignCopy(*asDocument(document), *asDocument(other)); });
}

int qzInkDocumentGetPageCount(const QzInkDocument* document)
{
    return document ? asDocument(document)->pageCount() : 0;
}

QzInkPage* qzInkDocumentGetPage(QzInkDocument* document, int index)
{
    InkDocument* d = asDocument(document);
    // The result points into the document's own pages, so the caller must not destroy it, and
    // removing that page ends its life.
    return d && validIndex(d->pages, index) ? &d->pages[static_cast<size_t>(index)] : nullptr;
}

void qzInkDocumentAddPage(QzInkDocument* document, const QzInkPage* page)
{
    if (document && page)
        guardApi([&] { asDocument(document)->addPage(*asPage(page)); });
}

void qzInkDocumentInsertPage(QzInkDocument* document, const QzInkPage* page, int index)
{
    InkDocument* d = asDocument(document);
    // The page count itself is a legal index, for a page placed after the last: with 3 pages, 0 to
    // 3 pass and 4 is ignored.
    if (!d || !page || index < 0 || index > d->pageCount())
        return;
    guardApi([&] { d->insertPage(*asPage(page), index); });
}

void qzInkDocumentRemovePage(QzInkDocument* document, int index)
{
    InkDocument* d = asDocument(document);
    if (d && validIndex(d->pages, index))
        d->removePage(index);
}

void qzInkDocumentWrite(const QzInkDocument* document, QzWriter* writer, int compressed)
{
    writeRecord(asDocument(document), writer, compressed);
}

void qzInkDocumentRead(QzInkDocument* document, QzReader* reader) { readRecord(asDocument(document), reader); }

} // extern "C"
