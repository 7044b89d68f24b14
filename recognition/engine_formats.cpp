/*
 * Registers the engine's ink formats once, before either full registry is built.
 */
#include "recognition/engine_formats.h"

#include "recognition/trak_format.h"

#include <mutex>

namespace quillane {

void addEngineFormats()
{
    // Simultaneous first callers wait here until both formats are added, so none builds a registry
    // with only one.
    static std::once_flag added;
    std::call_once(added, [] {
        addReaderFormat([] { return std::make_unique<TrakReader>(); });
        addWriterFormat([] { return std::make_unique<TrakWriter>(); });
    });
}

} // namespace quillane

namespace quillane {

ReaderRegistry createAllReaders()
{
    addEngineFormats();
    return createReaderRegistry();
}

WriterRegistry createAllWriters()
{
    addEngineFormats();
    return createWriterRegistry();
}

} // namespace quillane
