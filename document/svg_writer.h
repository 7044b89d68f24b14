// Writers that nothing in the application registers: all strokes as one SVG
// path, and a page of HTML that animates a circle along that path.
#pragma once

#include "document/document_writer.h"
#include "document/float_geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillane {

class SvgWriter : public DocumentWriter {
public:
    const wchar_t* extension() const override { return L"svg"; }
    const wchar_t* label() const override { return L"Dravelin SVG Files"; }
    bool open(const std::wstring& path) override;
    // Writes the header, the svg element with the path, and the footer.
    bool close() override;

    virtual std::wstring footer() const;
    virtual std::wstring header() const;

    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;
    void endStroke() override;

protected:
    // Strokes in the path; the animated variant takes one second per stroke.
    std::int32_t strokeCount() const { return strokeCount_; }

private:
    void buildSvgText();

    Utf8Output out_;
    float pageX_ = 0.0f, pageY_ = 0.0f, pageWidth_ = 0.0f, pageHeight_ = 0.0f;
    std::unique_ptr<std::vector<Point>> currentStroke_;
    std::vector<std::unique_ptr<std::vector<Point>>> strokes_;
    // Bounds of the points received.
    float minX_ = 1000000.0f, minY_ = 1000000.0f, maxX_ = 0.0f, maxY_ = 0.0f;
    std::wstring svgText_;
    std::int32_t strokeCount_ = 0;
};

class AnimatedSvgWriter : public SvgWriter {
public:
    std::wstring footer() const override;
    std::wstring header() const override;
};

} // namespace quillane
