// The document the main window edits, with what says where it came from and
// whether it has unsaved changes, and the registries that read and write it.
#pragma once

#include "document/document.h"
#include "document/reader_registry.h"
#include "document/writer_registry.h"

#include <cstddef>
#include <string>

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

    const std::wstring& name() const { return name_; }
    const std::wstring& path() const { return path_; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The list of files the document belongs to, when one was opened: the
    // current file's index, the number of files, and whether the list came
    // from a list file rather than a folder.
    struct FileList {
        int index = 0;
        int count = 0;
        bool fromListFile = false;
    };
    FileList& fileList() { return fileList_; }
    const FileList& fileList() const { return fileList_; }

    const ReaderRegistry& readers() const { return readers_; }
    const WriterRegistry& writers() const { return writers_; }

    // Reads the file into a fresh document that replaces the open one, with
    // the path as its name and path and its first page current; on failure
    // the open document stays as it was.
    bool open(const std::wstring& path);

private:
    Document document_;
    std::size_t currentPage_ = 0;
    std::wstring name_ = L"unnamed";
    std::wstring path_;
    bool modified_ = false;
    FileList fileList_;
    ReaderRegistry readers_;
    WriterRegistry writers_;
};

} // namespace quillane
