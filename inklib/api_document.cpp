// The document family of the C API.
#include "api_support.h"

using namespace qz;

extern "C" {

QzInkDocument* qzCreateInkDocument(void)
{
    return guardApi<QzInkDocument*>(nullptr, [] { return new InkDocument; });
}

QzInkDocument* qzInkDocumentMakeCopy(const QzInkDocument* document) { return makeCopy(asDocument(document)); }

void qzInkDocumentDestroy(QzInkDocument* document) { delete asDocument(document); }

void qzInkDocumentAssign(QzInkDocument* document, const QzInkDocument* other)
{
    guardApi([&] { assignCopy(*asDocument(document), *asDocument(other)); });
}

int qzInkDocumentGetPageCount(const QzInkDocument* document) { return asDocument(document)->pageCount(); }

QzInkPage* qzInkDocumentGetPage(QzInkDocument* document, int index)
{
    InkDocument* d = asDocument(document);
    return validIndex(d->pages, index) ? &d->pages[static_cast<size_t>(index)] : nullptr;
}

void qzInkDocumentAddPage(QzInkDocument* document, const QzInkPage* page)
{
    guardApi([&] { asDocument(document)->addPage(*asPage(page)); });
}

void qzInkDocumentInsertPage(QzInkDocument* document, const QzInkPage* page, int index)
{
    InkDocument* d = asDocument(document);
    if (index < 0 || index > d->pageCount())
        return;
    guardApi([&] { d->insertPage(*asPage(page), index); });
}

void qzInkDocumentRemovePage(QzInkDocument* document, int index)
{
    InkDocument* d = asDocument(document);
    if (validIndex(d->pages, index))
        d->removePage(index);
}

void qzInkDocumentWrite(const QzInkDocument* document, QzWriter* writer, int compressed)
{
    writeRecord(asDocument(document), writer, compressed);
}

void qzInkDocumentRead(QzInkDocument* document, QzReader* reader) { readRecord(asDocument(document), reader); }

} // extern "C"
