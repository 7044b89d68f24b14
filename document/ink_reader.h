// The reader of the recognition kit's "ink" scripts: the parser's callbacks
// reach a handler object, and the application's handler turns them into
// strokes and segmentation script lines of the pages.
#pragma once

#include "document/document_reader.h"
#include "document/document_receiver.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

namespace kestrane::utils {

// Every operation does nothing here; a handler reports failure by throwing.
class ReadInkHandler {
public:
    class Exception : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~ReadInkHandler() = default;
    virtual void startPage(const char* /*name*/) {}
    virtual void startField(const char* /*name*/) {}
    virtual void addResource(const char* /*name*/) {}
    virtual void startInputUnit(std::uint32_t /*type*/) {}
    virtual void endInputUnit(std::uint32_t /*type*/) {}
    virtual void addString(const char* /*text*/) {}
    virtual void addStroke(const float* /*x*/, const float* /*y*/, std::int32_t /*count*/) {}
    virtual void setGuideBox(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual void setGuideLines(std::uint32_t /*count*/, float /*baseline*/, float /*gap*/, float /*midline*/) {}
};

// Parses the whole stream into the handler. Throws ReadInkHandler::Exception
// with the message of a failed parse ("readInk: parse error", ...); a
// standard exception thrown by the handler ends the parse as a user failure.
void readInk(std::istream& input, ReadInkHandler& handler);

} // namespace kestrane::utils

namespace quillane {

// Strokes become stroke events, everything else script lines.
class Adapter : public kestrane::utils::ReadInkHandler {
public:
    explicit Adapter(DocumentReceiver& receiver) : receiver_(receiver) {}

    void startPage(const char* name) override;
    void startField(const char* name) override;
    void addResource(const char* name) override;
    void startInputUnit(std::uint32_t type) override;
    void endInputUnit(std::uint32_t type) override;
    void addString(const char* text) override;
    void addStroke(const float* x, const float* y, std::int32_t count) override;
    void setGuideBox(float x, float y, float width, float height) override;
    void setGuideLines(std::uint32_t count, float baseline, float gap, float midline) override;

private:
    DocumentReceiver& receiver_;
};

// The pages of an ink script get the delivered strokes; their fields, units,
// strings, guides and resources become the segmentation script.
class InkReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"ink"; }
    const wchar_t* label() const override { return L"Dravelin Builder INK Files"; }
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

} // namespace quillane
