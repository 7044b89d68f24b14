// The note-taker pen's PNT files: pages of coloured strokes in 1/1200 inch.
#pragma once

#include "document_reader.h"

namespace qz {

class PntReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"pnt"; }
    const wchar_t* getDescription() override { return L"Pegasus NoteTaker Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
