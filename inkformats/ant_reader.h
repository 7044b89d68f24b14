// Reader of the XML ink files of a digital pen: "page" elements carry the
// page size, "ink" texts a base64 record stream of page sizes, pen styles,
// transforms and strokes whose coordinates are bit-coded second differences.
#pragma once

#include "document_reader.h"

namespace qz {

class AntReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"ant"; }
    const wchar_t* getDescription() override { return L"EPOS ANT Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
