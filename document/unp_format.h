// A small subset of the UNIPEN text format for online handwriting: the
// application writes strokes between pen-down and pen-up lines and reads them
// back onto one page.
#pragma once

#include "document/document_reader.h"
#include "document/document_writer.h"


namespace quillane {

// Numbers in the default notation of a stream: six significant digits. A
// value the reader could not read back (infinite, NaN) fails the file.
class UnpWriter : public DocumentWriter {
public:
    const wchar_t* extension() const override { return L"unp"; }
    const wchar_t* label() const override { return L"Dravelin Unipen Files"; }
    bool open(const std::wstring& path) override;
    bool close() override;

    // The page's right and bottom edge.
    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;
    void endStroke() override;

private:
    Utf8Output out_;
};

class UnpReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"unp"; }
    const wchar_t* label() const override { return L"Dravelin Unipen Files"; }
    // All strokes land on one page; page-size lines give no page box.
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

} // namespace quillane
