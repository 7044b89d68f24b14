// The document the main window edits, with what says where it came from and
// whether it has unsaved changes, the list of files it belongs to, and the
// registries that read and write it.
#pragma once

#include "document/document.h"
#include "document/document_list_readers.h"
#include "document/reader_registry.h"
#include "document/writer_registry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillane {

class DocumentSession {
public:
    DocumentSession();

    Document& document() { return document_; }
    const Document& document() const { return document_; }
    // The shown page; kept within the document's pages.
    Page& currentPage() { return document_.page(currentPageIndex()); }
    const Page& currentPage() const { return document_.page(currentPageIndex()); }
    std::size_t currentPageIndex() const;
    // False, changing nothing, for an index outside the pages.
    bool setCurrentPageIndex(std::size_t index);
    // Takes the pages of fresh (given at least one empty page) and shows the
    // first; the old pages leave with fresh.
    void replaceDocument(Document& fresh);

    const std::wstring& name() const { return name_; }
    const std::wstring& path() const { return path_; }
    void setName(std::wstring name) { name_ = std::move(name); }
    void setPath(std::wstring path) { path_ = std::move(path); }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The list of files the document belongs to: none, the folder of a
    // single file (sharedDirReader), or a list file; the current file's
    // index and the number of files; and, for a list file, the page script
    // of each of its files.
    struct FileList {
        DocumentListReader* reader = nullptr;
        int index = 0;
        int count = 0;
        bool fromListFile = false;
        std::vector<Script> scripts;
    };
    FileList& fileList() { return fileList_; }
    const FileList& fileList() const { return fileList_; }
    // Index 0, no reader, no scripts; the count stays.
    void closeFileList();

    const ReaderRegistry& readers() const { return readers_; }
    const WriterRegistry& writers() const { return writers_; }
    // The readers of list files ("dbd").
    DocumentListReaders& listReaders() { return listReaders_; }

private:
    Document document_;
    std::size_t currentPage_ = 0;
    std::wstring name_ = L"unnamed";
    std::wstring path_;
    bool modified_ = false;
    FileList fileList_;
    ReaderRegistry readers_;
    WriterRegistry writers_;
    DocumentListReaders listReaders_;
};

} // namespace quillane
