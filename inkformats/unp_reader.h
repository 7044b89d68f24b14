// Reader of UNIPEN text: the points between ".PEN_DOWN" and ".PEN_UP" lines,
// all on one page.
#pragma once

#include "document_reader.h"

namespace qz {

class UnpReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"unp"; }
    const wchar_t* getDescription() override { return L"Dravelin Unipen Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
