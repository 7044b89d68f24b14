// The registry of format readers: plug-ins first, then the built-in readers in
// their fixed order. It turns a file or a caller's stream into an InkDocument.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "document_reader.h"
#include "ink_model.h"

namespace qz {

class InkLoader {
public:
    using ReaderFactory = std::function<std::unique_ptr<DocumentReader>()>;

    // Loads the plug-ins beside the executable, then adds the built-in readers.
    InkLoader();
    // Deletes the readers from the last to the first; a plug-in's object is
    // deleted before its shared object is closed.
    ~InkLoader();
    InkLoader(const InkLoader&) = delete;
    InkLoader& operator=(const InkLoader&) = delete;

    int readerCount() const { return static_cast<int>(readers.size()); }
    DocumentReader* reader(int index) const { return readers[static_cast<size_t>(index)]; }

    // The readers of the lower-cased text after the last '.' of the path.
    std::vector<DocumentReader*> findReaders(const std::wstring& path) const;
    // The readers whose extension equals the lower-cased text, in registry order.
    std::vector<DocumentReader*> findReadersByExtension(std::wstring text) const;

    // Tries every reader of the path's extension on the file, each from its
    // first byte into a fresh builder. On success the caller's pages are
    // replaced; on failure they are kept. The colour is the one of strokes
    // that the file leaves without one.
    bool loadFile(InkDocument& document, const std::wstring& path, int red, int green, int blue);
    // Reads the rest of the stream with the first reader of the extension.
    bool loadFromIOStream(InkDocument& document, std::istream& input, const std::wstring& extension,
                          int red, int green, int blue);

    // Tests only: readers that every loader built afterwards appends after the
    // built-in ones (an empty list removes them).
    static void setTestReaders(std::vector<ReaderFactory> factories);

    // Streams larger than this are refused rather than buffered.
    static constexpr size_t maxStreamBytes = 0x7FFFFFFF;

private:
    void loadPlugins();
    void add(std::unique_ptr<DocumentReader> reader);
    void releaseReaders();

    std::vector<DocumentReader*> readers;
    // Parallel to readers: the shared object a plug-in came from, null for the
    // built-in readers. Kept here rather than trusted from the plug-in.
    std::vector<ModuleHandle> modules;
};

// The built-in readers in their fixed order (builtin_readers.cpp).
void addBuiltInReaders(std::vector<std::unique_ptr<DocumentReader>>& readers);

} // namespace qz
