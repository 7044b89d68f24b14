// The "ink" writer: every page's strokes in one plain stroke list, the pages
// stacked downwards by the heights of the page boxes before them. (The "ink"
// reader reads another format, the recognition kit's ink script.)
#pragma once

#include "document/document_writer.h"
#include "document/float_geometry.h"
#include "document/stroke_list.h"

#include <string>

namespace quillane {

class InkWriter : public DocumentWriter {
public:
    const wchar_t* extension() const override { return L"ink"; }
    const wchar_t* label() const override { return L"Ink Files"; }
    bool open(const std::wstring& path) override;
    // Everything is written here.
    bool close() override;

    void startPage() override;
    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;

private:
    Utf8Output out_;
    StrokeList strokes_;
    FloatBox pageBox_;
    float yOffset_ = 0.0f;
};

} // namespace quillane
