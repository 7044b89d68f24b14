// Documents made from short descriptions, and saving through a registry of
// one writer, so that the safe save is part of every test.
#pragma once

#include "document/document.h"
#include "document/writer_registry.h"
#include "io_support.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quillane::testing {

// What makeDocument turns into one page. The script is given as text lines, which are parsed on
// the way in.
struct PageSpec {
    FloatBox box;
    std::vector<std::wstring> script;
    StrokeList strokes;
};

inline std::unique_ptr<Document> makeDocument(const std::vector<PageSpec>& pages)
{
    // The page count goes to the constructor, so page(i) exists for each spec before it is filled;
    // an empty list gives a document made with 0 pages.
    auto document = std::make_unique<Document>(static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& page = document->page(i);
        page.box = pages[i].box;
        for (const std::wstring& line : pages[i].script)
            page.script.append(ScriptLine::fromText(line));
        page.strokes = pages[i].strokes;
    }
    return document;
}

template <class Writer>
class OneWriterRegistry {
public:
    OneWriterRegistry()
    {
        auto writer = std::make_unique<Writer>();
        // The raw pointer is taken before the move empties the unique_ptr. The registry owns the
        // writer, so the pointer is good for as long as this object lives.
        writer_ = writer.get();
        registry_.add(std::move(writer));
    }
    bool save(const Document& document, const std::filesystem::path& path) const
    {
        return registry_.save(document, widePath(path));
    }
    bool savePage(const Page& page, const std::filesystem::path& path) const
    {
        return registry_.savePage(page, widePath(path));
    }
    // Lets a test set up the writer before a save or read its state afterwards, even through a
    // const registry.
    Writer& writer() const { return *writer_; }

private:
    WriterRegistry registry_;
    Writer* writer_ = nullptr;
};

} // namespace quillane::testing
