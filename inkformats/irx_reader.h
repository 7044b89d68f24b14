// Reader of the note files of an e-reader: pages under /notes/pages, strokes
// as texts of "x y z" triples with their colour, pen size and zoom given as
// attributes, sizes in screen pixels of /notes/screen/dpi.
#pragma once

#include "document_reader.h"

namespace qz {

class IrxReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"irx"; }
    const wchar_t* getDescription() override { return L"iRex Note Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
