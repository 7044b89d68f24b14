// The recognition kit's notes files in their two generations: the text form
// ("notes2") and the chunk container holding a binary ink document ("notes").
#pragma once

#include "document/document_writer.h"
#include "document/stroke_list.h"

#include "inklib/qz.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

// Everything is written at close: the page size, shared by all pages, is the
// largest right and bottom edge of the page boxes. Points are whole numbers
// of the document's units (tenths of a millimetre).
class NotesWriter : public DocumentWriter {
public:
    const wchar_t* extension() const override { return L"notes2"; }
    const wchar_t* label() const override { return L"Dravelin Notes v2 Files"; }
    bool open(const std::wstring& path) override;
    bool close() override;

    void startPage() override;
    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;

private:
    Utf8Output out_;
    std::int32_t maxRight_ = 0;
    std::int32_t maxBottom_ = 0;
    std::vector<StrokeList> pages_;
};

// Builds the document through the ink library and writes it, bit-packed, as
// the chunk "QZ_INK_DOCUMENT" of a notes container at close. Points keep the
// document's whole units and each stroke scales them to millimetres, so that
// the file reads back with the coordinates it was given; pages are A4.
class Notes3Writer : public DocumentWriter {
public:
    Notes3Writer() = default;
    ~Notes3Writer() override;
    Notes3Writer(const Notes3Writer&) = delete;
    Notes3Writer& operator=(const Notes3Writer&) = delete;

    const wchar_t* extension() const override { return L"notes"; }
    const wchar_t* label() const override { return L"Dravelin Notes v3 Files"; }
    bool open(const std::wstring& path) override;
    bool close() override;

    // Every page is A4 (210 x 297 mm), with or without a page box.
    void startPage() override;
    void startStroke() override;
    void addPoint(float x, float y) override;
    void endStroke() override;
    void endPage() override;

private:
    void release();

    BinaryOutput out_;
    QzInkDocument* document_ = nullptr;
    QzInkPage* page_ = nullptr;
    QzInkStroke* stroke_ = nullptr;
};

} // namespace quillane
