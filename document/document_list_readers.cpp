/*
 * Steps through ink files named by a folder or a list file. Loading fills the entries and sets the
 * index; the next and previous steps check their bounds and pass the neighbouring position to
 * openAt, which records it and reads the file through the registry. The registry of list readers
 * picks the one for a path, loads it and opens its first document. Until a list is loaded the
 * count is zero, so every step is refused.
 */
#include "document/document_list_readers.h"

#include "document/file_streams.h"
#include "document/path_extension.h"
#include "document/utf8_text.h"
#include "document/quillane_exception.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace quillane {

void DirReader::load(const std::wstring& path)
{
    files_.clear();
    count_ = 0;
    index_ = -1;
    const std::optional<std::string> name = systemPath(path);
    if (!name)
        return;
    const std::filesystem::path given(*name);
    const std::filesystem::path folder = given.parent_path();
    const std::string fileName = given.filename().string();

    std::error_code error;
    std::vector<std::string> names;
    // A bare file name has an empty folder, so "." is listed while the stored paths stay without a
    // folder part. A path ending in a separator has an empty file name, which matches no entry and
    // leaves the index at -1. An error ends the loop without throwing, and the names gathered so
    // far are kept.
    for (std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, error), end;
         !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // The system lists a folder in no particular order; stepping through it
    // must be predictable.
    std::sort(names.begin(), names.end());

    for (const std::string& entry : names) {
        if (!readers_.canRead(widenUtf8(entry)))
            continue;
        // The count is still the position this entry is about to take among the readable files: if
        // a is unreadable and b and c are readable, naming c gives index 1.
        if (entry == fileName)
            index_ = count_;
        files_.push_back(widenUtf8((folder / entry).string()));
        ++count_;
    }
}

bool DirReader::openAt(Document& document, int position)
{
    if (position < 0 || position >= count_)
        return false;
    index_ = position;
    currentPath_ = files_[static_cast<std::size_t>(position)];
    return readers_.read(document, currentPath_);
}

bool DirReader::openNext(Document& document)
{
    // With an empty list the index and count_ - 1 are both -1, so the step is refused; with
    // entries, an index of -1 leads to position 0.
    if (index_ >= count_ - 1)
        return false;
    return openAt(document, index_ + 1);
}

bool DirReader::openPrevious(Document& document)
{
    if (index_ <= 0)
        return false;
    return openAt(document, index_ - 1);
}

std::wstring DbdReader::currentTitle() const
{
    std::wstring title = listPath_ + L" - " + currentPath_;
    if (!currentLabel_.empty())
        title += L" - " + currentLabel_;
    return title;
}

void DbdReader::load(const std::wstring& path)
{
    listPath_ = path;
    std::ifstream in;
    openInput(in, path);
    if (in.fail())
        throw QuillaneException("Failed to load file " + narrowToUtf8(path));
    entries_.clear();
    std::string line;
    while (readTextLine(in, line) && !line.empty())
        entries_.push_back(line);
    // The count is capped so that it fits the int positions used for stepping.
    count_ = static_cast<int>(std::min<std::size_t>(entries_.size(), static_cast<std::size_t>(INT32_MAX)));
    index_ = -1;
}

bool DbdReader::openAt(Document& document, int position)
{
    if (position < 0 || position >= count_)
        return false;
    index_ = position;
    const std::string& entry = entries_[static_cast<std::size_t>(position)];
    // The tab is tried first so that a path may contain blanks: "my notes.ink", a tab and "draft"
    // split at the tab, but without a tab the path would end after "my".
    std::size_t split = entry.find('\t');
    if (split == std::string::npos)
        split = entry.find(' ');
    // Without a separator, split is npos and the whole entry becomes the path.
    const std::string path = entry.substr(0, split);
    const std::string label = split == std::string::npos ? std::string() : entry.substr(split + 1);
    // Paths in the list are in the system's encoding, UTF-8.
    currentPath_ = widenUtf8(path);
    if (!readers_.read(document, currentPath_))
        return false;
    currentLabel_ = widenUtf8(label);
    return true;
}

bool DbdReader::openNext(Document& document)
{
    if (index_ >= count_ - 1)
        return false;
    return openAt(document, index_ + 1);
}

bool DbdReader::openPrevious(Document& document)
{
    if (index_ < 1)
        return false;
    return openAt(document, index_ - 1);
}

std::wstring DocumentListReaders::dialogFilter() const
{
    return openDialogFilter(readers_);
}

DocumentListReader* DocumentListReaders::find(const std::wstring& path) const
{
    return firstForPath(readers_, path);
}

bool DocumentListReaders::open(Document& document, const std::wstring& path)
{
    current_ = find(path);
    if (!current_)
        return false;
    current_->load(path);
    // A list that names nothing is open, with nothing to show: the window
    // says so rather than that it cannot read the file.
    if (current_->count() == 0)
        return true;
    // Reading into a separate document keeps a partly read file away from the caller, whose
    // document changes only at the swap.
    Document fresh;
    if (!current_->openNext(fresh))
        return false;
    document.swap(fresh);
    return true;
}

DirReader& sharedDirReader()
{
    // Constructed on the first call and kept until the process ends, so the folder listing and
    // position persist between calls.
    static DirReader reader;
    return reader;
}

} // namespace quillane
