// The application's writers in the order of the save dialog; a document or
// one page is saved by the first writer whose extension the path has.
#pragma once

#include "document/added_formats.h"
#include "document/document.h"
#include "document/document_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace quillane {

class WriterRegistry {
public:
    void add(std::unique_ptr<DocumentWriter> writer) { writers_.push_back(std::move(writer)); }
    const std::vector<std::unique_ptr<DocumentWriter>>& writers() const { return writers_; }

    // "label (*.ext)|*.ext" per writer, joined by "|".
    std::wstring saveFilter() const;
    std::vector<std::wstring> labels() const;
    std::vector<std::wstring> extensions() const;
    DocumentWriter* writerFor(const std::wstring& path) const;

    // Every writer saves through the one save routine: the file at the path
    // is replaced only when the whole new file was made; on any failure it
    // stays as it was (and a file that did not exist is not created). The
    // writer's problem() says why it failed.
    bool save(const Document& document, const std::wstring& path) const;
    bool savePage(const Page& page, const std::wstring& path) const;

private:
    template <class Source>
    bool write(const Source& source, const std::wstring& path) const;

    std::vector<std::unique_ptr<DocumentWriter>> writers_;
};

// The document's own writers, then those of addWriterFormat in the order
// they were added.
WriterRegistry createWriterRegistry();

// A format that a higher layer writes (Trakson ink, through the engine):
// every registry made afterwards holds a writer of it, behind the document's
// own.
void addWriterFormat(AddedFormats<DocumentWriter>::Make make);

} // namespace quillane
