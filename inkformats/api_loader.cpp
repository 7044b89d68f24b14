// The loader family of the C API.
#include <istream>
#include <new>

#include "api_guard.h"
#include "callback_read_stream_buf.h"
#include "ink_loader.h"
#include "qz.h"

using qz::guardApi;
using qz::InkDocument;
using qz::InkLoader;

namespace {

// The C handles are base types of the C++ classes. These casts are unchecked, so the pointer must
// be non-null and point to an object of the right class.
InkLoader& asLoader(QzInkLoader* loader) { return *static_cast<InkLoader*>(loader); }
const InkLoader& asLoader(const QzInkLoader* loader) { return *static_cast<const InkLoader*>(loader); }
qz::DocumentReader& asReader(QzInkReader* reader) { return *static_cast<qz::DocumentReader*>(reader); }

// A loaded document goes to the caller only when it has a page.
QzInkDocument* handOver(std::unique_ptr<InkDocument>& document, bool loaded)
{
    if (!loaded || document->pages.empty())
        return nullptr;
    // Ownership leaves the unique_ptr here. On the null return above, the document is destroyed
    // with the caller's pointer.
    return document.release();
}

} // namespace

extern "C" {

QzInkLoader* qzCreateInkLoader(void)
{
    // The caller owns the loader and ends it with qzInkLoaderDestroy.
    return guardApi<QzInkLoader*>(nullptr, [] { return new InkLoader(); });
}

// A null loader is allowed, as deleting null does nothing.
void qzInkLoaderDestroy(QzInkLoader* loader) { delete static_cast<InkLoader*>(loader); }

int qzInkLoaderGetReaderCount(const QzInkLoader* loader) { return loader ? asLoader(loader).readerCount() : 0; }

QzInkReader* qzInkLoaderGetReader(const QzInkLoader* loader, int index)
{
    return loader ? asLoader(loader).reader(index) : nullptr;
}

const wchar_t* qzInkReaderGetExtension(QzInkReader* reader)
{
    if (!reader)
        return nullptr;
    return guardApi<const wchar_t*>(L"", [&] { return asReader(reader).getExtension(); });
}

const wchar_t* qzInkReaderGetDescription(QzInkReader* reader)
{
    if (!reader)
        return nullptr;
    return guardApi<const wchar_t*>(L"", [&] { return asReader(reader).getDescription(); });
}

int qzInkLoaderLoadFile(QzInkLoader* loader, const wchar_t* path, QzInkDocument* document)
{
    if (!loader || !path || !document)
        return 0;
    return guardApi(0, [&] {
        // Fills a document that the caller already owns. The result is the loader's own verdict,
        // so unlike the two functions below, a document without pages can still count as loaded.
        return asLoader(loader).loadFile(*static_cast<InkDocument*>(document), path, 0, 0, 0) ? 1 : 0;
    });
}

QzInkDocument* qzLoadInkDocument(const wchar_t* path, int r, int g, int b)
{
    if (!path)
        return nullptr;
    return guardApi<QzInkDocument*>(nullptr, [&] {
        auto document = std::make_unique<InkDocument>();
        bool loaded = false;
        {
            // The inner block destroys the loader before the document is handed over.
            InkLoader loader;
            loaded = loader.loadFile(*document, path, r, g, b);
        }
        return handOver(document, loaded);
    });
}

QzInkDocument* qzLoadFromStreamInkDocument(QzReadCallback callback, void* userData, const wchar_t* format,
                                           int r, int g, int b)
{
    // userData is not checked: it is passed to the callback as given, and null is fine if the
    // callback accepts it.
    if (!callback || !format)
        return nullptr;
    return guardApi<QzInkDocument*>(nullptr, [&] {
        auto document = std::make_unique<InkDocument>();
        bool loaded = false;
        {
            InkLoader loader;
            // The buffer must be declared before the stream that points to it, so that it is
            // destroyed after it.
            qz::callbackReadStreamBuf buffer(callback, userData);
            std::istream input(&buffer);
            loaded = loader.loadFromIOStream(*document, input, format, r, g, b);
        }
        return handOver(document, loaded);
    });
}

int qzWriteToStreamInkDocument(QzWriteCallback, void*, const wchar_t*, QzInkDocument*) { return -1; }

} // extern "C"
