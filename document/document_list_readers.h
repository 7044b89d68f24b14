// Readers of lists of ink files: a folder's ink files or the entries of a
// "dbd" list file, opened one at a time through a reader registry.
#pragma once

#include "document/document.h"
#include "document/reader_registry.h"

#include <memory>
#include <string>
#include <vector>

namespace quillane {

class DocumentListReader {
public:
    virtual ~DocumentListReader() = default;
    virtual std::wstring currentTitle() const = 0;
    virtual const wchar_t* extension() const = 0;
    virtual const wchar_t* label() const = 0;
    // True while the position is on an entry of the list.
    virtual bool hasCurrent() const { return index_ >= 0 && index_ < count_; }
    virtual void load(const std::wstring& path) { listPath_ = path; }
    // Each steps by one without wrapping; a position outside the list is
    // refused and changes nothing. A file that cannot be read still becomes
    // the current position, so the next step moves past it.
    virtual bool openNext(Document& document) = 0;
    virtual bool openPrevious(Document& document) = 0;
    virtual bool openAt(Document& document, int position) = 0;

    const std::wstring& listPath() const { return listPath_; }
    int count() const { return count_; }
    // -1 before the first entry.
    int index() const { return index_; }

protected:
    std::wstring listPath_;
    int count_ = 0;
    int index_ = 0;
};

// The files of a folder that a registered reader can read, in name order.
class DirReader : public DocumentListReader {
public:
    DirReader() : readers_(createReaderRegistry()) {}

    std::wstring currentTitle() const override { return currentPath_; }
    const wchar_t* extension() const override { return L""; }
    const wchar_t* label() const override { return L"Ink files directory"; }
    // Lists the folder of the path; the position is on the file the path
    // names (so that openNext opens the one after it), or before the first
    // file when the folder does not list it.
    void load(const std::wstring& path) override;
    bool openNext(Document& document) override;
    bool openPrevious(Document& document) override;
    bool openAt(Document& document, int position) override;

    const std::vector<std::wstring>& files() const { return files_; }

private:
    std::vector<std::wstring> files_;
    std::wstring currentPath_;
    ReaderRegistry readers_;
};

// A "dbd" list file: one entry per line up to the first empty line; an entry
// is a path, then a tab (or, without a tab, the first blank) and a label.
class DbdReader : public DocumentListReader {
public:
    DbdReader() : readers_(createReaderRegistry()) {}

    std::wstring currentTitle() const override;
    const wchar_t* extension() const override { return L"dbd"; }
    const wchar_t* label() const override { return L"Dbd files"; }
    // Throws QuillaneException when the list file cannot be opened.
    void load(const std::wstring& path) override;
    bool openNext(Document& document) override;
    bool openPrevious(Document& document) override;
    bool openAt(Document& document, int position) override;

    const std::vector<std::string>& entries() const { return entries_; }
    // The entry's file, which the main window saves to.
    const std::wstring& currentPath() const { return currentPath_; }
    const std::wstring& currentLabel() const { return currentLabel_; }

private:
    std::vector<std::string> entries_;
    std::wstring currentPath_;
    ReaderRegistry readers_;
    std::wstring currentLabel_;
};

class DocumentListReaders {
public:
    void add(std::unique_ptr<DocumentListReader> reader) { readers_.push_back(std::move(reader)); }

    // "All files (*.*)|*.*", then "|label (*.ext)|*.ext" per list reader.
    std::wstring dialogFilter() const;
    DocumentListReader* find(const std::wstring& path) const;
    bool canOpen(const std::wstring& path) const { return find(path) != nullptr; }
    // Loads the list and opens its first document (for a folder, the file
    // after the given one) into a fresh document that replaces the given one
    // only on success. A list without files is open too, the document left
    // as it was.
    bool open(Document& document, const std::wstring& path);
    DocumentListReader* current() const { return current_; }

private:
    std::vector<std::unique_ptr<DocumentListReader>> readers_;
    DocumentListReader* current_ = nullptr;
};

// The one folder reader of the process, through which the main window steps
// to the previous or next ink file.
DirReader& sharedDirReader();

} // namespace quillane
