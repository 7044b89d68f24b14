// Reader of MIDTE files: pages of counted records, of which the stroke
// records carry their colour and points in millimetres.
#pragma once

#include "inkformats/document_reader.h"

namespace qz {

class MidteReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"mdr"; }
    const wchar_t* getDescription() override { return L"MIDTE Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
