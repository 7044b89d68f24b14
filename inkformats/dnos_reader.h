// Reader of DNOS shell files (version 1.2): tagged records of pages, pens and
// strokes, where page and container records enclose the records after them.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "inkformats/document_reader.h"

namespace qz {

class DnosReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"dnos"; }
    const wchar_t* getDescription() override { return L"DNOS Shell Files v1.2"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

// The x (flag bit 3) or y (flag bit 4) values of a stroke record: count
// absolute 16-bit values when the tag has the flag, else one 16-bit value and
// count - 1 signed 8-bit steps. Stops early when the input fails.
std::vector<uint16_t> readDnosValues(std::istream& input, int tag, int flagBit, uint32_t count);

} // namespace qz
