/*
 * Saves a document or a single page through a writer picked by the path's extension, and builds
 * the save dialog's texts from the same list of writers. save() and savePage() both end in
 * write(), which takes the writer through open, sendTo and close. createWriterRegistry() fills a
 * registry from the built-in writers and from a process-wide list that addWriterFormat() extends.
 */
#include "document/writer_registry.h"

#include "document/notes_writers.h"
#include "document/path_extension.h"
#include "document/quillane_format.h"
#include "document/stroke_list_writer.h"
#include "document/unp_format.h"

namespace quillane {

namespace {

// Building a std::wstring from null is undefined, so a null text becomes an empty one. labels()
// and extensions() thus keep one entry per writer, and an index names the same writer in both.
std::wstring textOrEmpty(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

std::wstring WriterRegistry::saveFilter() const
{
    std::wstring filter;
    for (const auto& writer : writers_) {
        if (!filter.empty())
            filter += L"|";
        filter += dialogFilterEntry(writer->label(), writer->extension());
    }
    return filter;
}

std::vector<std::wstring> WriterRegistry::labels() const
{
    std::vector<std::wstring> labels;
    for (const auto& writer : writers_)
        labels.push_back(textOrEmpty(writer->label()));
    return labels;
}

std::vector<std::wstring> WriterRegistry::extensions() const
{
    std::vector<std::wstring> extensions;
    for (const auto& writer : writers_)
        extensions.push_back(textOrEmpty(writer->extension()));
    return extensions;
}

DocumentWriter* WriterRegistry::writerFor(const std::wstring& path) const
{
    return firstForPath(writers_, path);
}

template <class Source>
bool WriterRegistry::write(const Source& source, const std::wstring& path) const
{
    DocumentWriter* writer = writerFor(path);
    if (!writer)
        return false;
    // Cleared before open(), so that a problem left by an earlier save is not taken for this
    // one's. A path without a writer returns above and leaves no problem() to ask for.
    writer->clearProblem();
    if (!writer->open(path))
        return false;
    // Nothing is returned here; close() alone decides whether the save succeeded.
    source.sendTo(*writer);
    return writer->close();
}

bool WriterRegistry::save(const Document& document, const std::wstring& path) const
{
    return write(document, path);
}

bool WriterRegistry::savePage(const Page& page, const std::wstring& path) const
{
    return write(page, path);
}

namespace {

AddedFormats<DocumentWriter>& addedWriters()
{
    // Made on first use, so a format can be added even while other files' static objects are being
    // initialized.
    static AddedFormats<DocumentWriter> formats;
    return formats;
}

} // namespace

void addWriterFormat(AddedFormats<DocumentWriter>::Make make)
{
    addedWriters().add(std::move(make));
}

WriterRegistry createWriterRegistry()
{
    WriterRegistry registry;
    registry.add(std::make_unique<QuillaneWriter>());
    registry.add(std::make_unique<InkWriter>());
    registry.add(std::make_unique<UnpWriter>());
    registry.add(std::make_unique<NotesWriter>());
    registry.add(std::make_unique<Notes3Writer>());
    addedWriters().addTo(registry);
    return registry;
}

} // namespace quillane
