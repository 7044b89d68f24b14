// The DigiMemo pad's handwriting files: one page of 7-bit coded pen records.
#pragma once

#include "document_reader.h"

namespace qz {

class DhwReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"dhw"; }
    const wchar_t* getDescription() override { return L"ACECAD DigiMemo Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

// Reads one 4-byte point and sends it with y turned to grow downwards. A byte
// with bit 7 set fails the input (the point is still sent); a point cut off
// by the end of the input is not sent.
void readDhwPoint(std::istream& input, int pageHeight, DocumentHandler& handler);

} // namespace qz
