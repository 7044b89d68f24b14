// The application's own line-oriented text format "qnf": pages, page boxes,
// page script lines and strokes of float points in document coordinates.
#pragma once

#include "document/document_reader.h"
#include "document/document_writer.h"

#include <cstddef>
#include <string>

namespace quillane {

class QuillaneWriter : public DocumentWriter {
public:
    const wchar_t* extension() const override { return L"qnf"; }
    const wchar_t* label() const override { return L"Quillane Files"; }
    bool open(const std::wstring& path) override;
    bool close() override;

    void startPage() override;
    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;
    void addCommand(const std::wstring& line) override;

private:
    Utf8Output out_;
};

// How a read shares out its work: the file is taken up to windowBytes for
// each thread at a time, and the lines of each window are converted in runs
// of at least runBytes on up to `threads` threads (none: the usable cores),
// up to three runs a thread, each handed on in order as soon as it and those
// before it are converted, while the later ones still are. Windows keep the
// memory a read touches small (fresh memory costs a page fault per page) and
// the text in the cache between reading and converting; runs are kept large
// enough that their stores come from memory the process holds.
struct QnfReadSplit {
    std::size_t windowBytes = std::size_t{1} << 20;
    std::size_t runBytes = std::size_t{1} << 19;
    unsigned threads = 0;
};

// Also reads the session form ("AddSession" lines), whose every session page
// repeats all strokes and script lines read before it.
class QuillaneReader : public DocumentReader {
public:
    QuillaneReader() = default;
    explicit QuillaneReader(const QnfReadSplit& split) : split_(split) {}
    const wchar_t* extension() const override { return L"qnf"; }
    const wchar_t* label() const override { return L"Quillane Files"; }
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;

private:
    QnfReadSplit split_;
};

} // namespace quillane
