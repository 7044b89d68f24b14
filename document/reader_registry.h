// The application's readers in the order of the open dialog; a path is read
// by the one reader whose extension it has.
#pragma once

#include "document/added_formats.h"
#include "document/document.h"
#include "document/document_reader.h"

#include <memory>
#include <string>
#include <vector>

namespace quillane {

class ReaderRegistry {
public:
    void add(std::unique_ptr<DocumentReader> reader) { readers_.push_back(std::move(reader)); }
    const std::vector<std::unique_ptr<DocumentReader>>& readers() const { return readers_; }

    // "All files (*.*)|*.*", then "|label (*.ext)|*.ext" per reader.
    std::wstring openFilter() const;
    std::vector<DocumentReader*> readersFor(const std::wstring& path) const;
    bool canRead(const std::wstring& path) const { return !readersFor(path).empty(); }
    // Reads into a fresh document that replaces the given one only on
    // success; on failure the given document is untouched.
    bool read(Document& document, const std::wstring& path) const;

private:
    std::vector<std::unique_ptr<DocumentReader>> readers_;
};

// The document's own readers, then those of addReaderFormat in the order
// they were added.
ReaderRegistry createReaderRegistry();

// A format that a higher layer reads (Trakson ink, through the engine): every
// registry made afterwards holds a reader of it, behind the document's own.
void addReaderFormat(AddedFormats<DocumentReader>::Make make);

} // namespace quillane
