// The application's own line-oriented text format "qnf": pages, page boxes,
// page script lines and strokes of float points in document coordinates.
#pragma once

#include "document/document_reader.h"
#include "document/document_writer.h"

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

// Also reads the session form ("AddSession" lines), whose every session page
// repeats all strokes and script lines read before it.
class QuillaneReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"qnf"; }
    const wchar_t* label() const override { return L"Quillane Files"; }
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

} // namespace quillane
