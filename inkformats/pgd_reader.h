// The digital pen's PGD files: a tree of tagged items holding the page's
// address and size, a table of stroke styles and the strokes as STF data.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "document_reader.h"
#include "stf_decoder.h"

namespace qz {

struct StfStyle {
    uint64_t key = 0;      // the style holds for strokes from this start time on
    uint32_t colour = 0;   // 0xAARRGGBB
    uint8_t width = 0;     // 1/680 inch
};

class PgdParser : public StfParser {
public:
    // Deeper nesting refuses the file rather than exhaust the stack.
    static constexpr size_t maxDepth = 256;

    PgdParser(DocumentHandler& handler, std::istream& input) : handler(handler), input(input) {}

    // One item; false at an end marker or when the input has ended.
    bool parseElement();
    // One attribute of the innermost element; false at the end marker of the
    // list or when the input has failed.
    bool parseAttribute();
    void parseStyleTable(uint32_t length);
    // Gives the stroke the width and colour of its style.
    void onStroke(uint64_t startTime) override;
    // The style with the largest key not above the start time; with every key
    // above it, the largest key; of equal keys the one stored last.
    const StfStyle* findStyle(uint64_t startTime) const;

private:
    uint32_t readLength();
    std::string readText();

    DocumentHandler& handler;
    std::istream& input;
    std::vector<int> tags;
    std::string pageName;
    double pageWidth = 700; // 1/85 inch
    double pageHeight = 990;
    uint32_t hexNumber = 0xFFFFFFFF; // read and checked, not used
    std::vector<StfStyle> styles;
};

class PgdReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"pgd"; }
    const wchar_t* getDescription() override { return L"Anoto PGD Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
