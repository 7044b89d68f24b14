// DNT pen files: a page header and 8-byte pen records from a data offset on.
#pragma once

#include "document_reader.h"

namespace qz {

class DntReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"dnt"; }
    const wchar_t* getDescription() override { return L"DNT Files"; }
    // True exactly when a whole header was read and then the records up to
    // the end of the input.
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
