// The digital pen's PGC files: STF blocks one after the other, a page each.
#pragma once

#include "document_reader.h"

namespace qz {

class PgcReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"pgc"; }
    const wchar_t* getDescription() override { return L"Anoto PGC Files"; }
    // True once the input is read to its end, even without any block.
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
