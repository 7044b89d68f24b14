/*
 * Chooses which readers may turn a file into a document, and builds the list they are chosen from.
 * createReaderRegistry fills a registry with the built-in readers and then those registered
 * through addReaderFormat. ReaderRegistry::read picks its candidates by extension and lets them
 * try in that same order until one succeeds.
 */
#include "document/reader_registry.h"

#include "document/added_formats.h"
#include "document/document_builder.h"
#include "document/file_streams.h"
#include "document/ink_import.h"
#include "document/ink_reader.h"
#include "document/path_extension.h"
#include "document/path_functions.h"
#include "document/pnt_reader.h"
#include "document/quillane_format.h"
#include "document/unp_format.h"

namespace quillane {

std::wstring ReaderRegistry::openFilter() const
{
    return openDialogFilter(readers_);
}

// The pointers are borrowed from readers_ and hold only as long as the registry keeps those
// readers. They come in the order of registration, which read relies on.
std::vector<DocumentReader*> ReaderRegistry::readersFor(const std::wstring& path) const
{
    std::vector<DocumentReader*> found;
    for (const auto& reader : readers_) {
        if (hasExtension(path, reader->extension()))
            found.push_back(reader.get());
    }
    return found;
}

bool ReaderRegistry::read(Document& document, const std::wstring& path) const
{
    const std::vector<DocumentReader*> candidates = readersFor(path);
    if (candidates.empty())
        return false;
    // Only a file's content is a document: a device or a pipe named like one
    // would feed the readers without end.
    if (const std::optional<std::string> local = systemPath(path);
        local && pathExists(local->c_str()) && !isRegularFile(local->c_str()))
        return false;
    // When two readers share an extension, the second runs only if the first returned false.
    for (DocumentReader* reader : candidates) {
        // What a reader sent before it failed is no part of the next one's
        // document.
        DocumentBuilder builder;
        if (reader->read(builder, path)) {
            document.swap(builder.finish());
            return true;
        }
    }
    return false;
}

namespace {

// The static is built on first use, so a call to addReaderFormat made while other globals are
// still being initialized finds the list constructed.
AddedFormats<DocumentReader>& addedReaders()
{
    static AddedFormats<DocumentReader> formats;
    return formats;
}

} // namespace

void addReaderFormat(AddedFormats<DocumentReader>::Make make)
{
    addedReaders().add(std::move(make));
}

ReaderRegistry createReaderRegistry()
{
    ReaderRegistry registry;
    registry.add(std::make_unique<QuillaneReader>());
    registry.add(std::make_unique<InkReader>());
    registry.add(std::make_unique<NotesReader>());
    registry.add(std::make_unique<PenReader>());
    registry.add(std::make_unique<PgdReader>());
    registry.add(std::make_unique<PgcReader>());
    registry.add(std::make_unique<PntReader>());
    registry.add(std::make_unique<DhwReader>());
    registry.add(std::make_unique<SvgReader>());
    registry.add(std::make_unique<PsReader>());
    registry.add(std::make_unique<UnpReader>());
    registry.add(std::make_unique<TopReader>());
    registry.add(std::make_unique<IrxReader>());
    registry.add(std::make_unique<DntReader>());
    registry.add(std::make_unique<EliReader>());
    registry.add(std::make_unique<DppmlReader>());
    registry.add(std::make_unique<AntReader>());
    // Added last, so for an extension that a built-in reader also has, read tries the built-in one
    // first.
    addedReaders().addTo(registry);
    return registry;
}

} // namespace quillane
