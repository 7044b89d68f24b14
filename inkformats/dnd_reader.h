// The DigiMemo pad's e-book library files: pages of paper size, orientation
// and stroke records.
#pragma once

#include "document_reader.h"

namespace qz {

class DndReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"dnd"; }
    const wchar_t* getDescription() override { return L"ACECAD e-Book Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
