// Reader of "fpd" full-page files: a page size and a stroke list in 0.1 mm.
#pragma once

#include "document_reader.h"

namespace qz {

class FpdReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"fpd"; }
    const wchar_t* getDescription() override { return L"Full Page Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
