// Two more writers that nothing in the application registers: a binary file
// of typed records, and a text file of one stroke list per page.
#pragma once

#include "document/document_writer.h"
#include "document/stroke_list.h"

#include <string>

namespace quillane {

// Keeps the strokes received until the writer writes them out.
class StrokeCollectingWriter : public DocumentWriter {
public:
    void startStroke() override;
    void addPoint(float x, float y) override;

protected:
    StrokeList strokes_;
};

// Little-endian records of type, payload length and payload: a header (type
// 0, the number 1), per page its size (type 1) and per stroke its points
// (type 2), each value a whole 16-bit number. A page's strokes follow its
// page record.
class StrokeRecordWriter : public StrokeCollectingWriter {
public:
    const wchar_t* extension() const override { return L""; }
    const wchar_t* label() const override { return nullptr; }
    bool open(const std::wstring& path) override;
    bool close() override;

    void setPageBox(float x, float y, float width, float height) override;

private:
    void writeRecord(std::uint32_t type, const std::string& payload);
    // Appends the value as 16 bits; one that does not fit fails the file.
    void appendInt16(std::string& payload, float value);
    void writeStrokes();

    BinaryOutput out_;
};

// Per page a line with the page box's width and height, then the page's
// strokes in the stroke-list text form.
class PagedStrokeListWriter : public StrokeCollectingWriter {
public:
    const wchar_t* extension() const override { return L""; }
    const wchar_t* label() const override { return nullptr; }
    bool open(const std::wstring& path) override;
    bool close() override;

    // Writes the strokes of the page before.
    void startPage() override;
    void setPageBox(float x, float y, float width, float height) override;

private:
    Utf8Output out_;
};

} // namespace quillane
