// Reader of FlyWord note files: typed records of pages, strokes and pens.
#pragma once

#include "inkformats/document_reader.h"

namespace qz {

class FlyWordReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"flynotes"; }
    const wchar_t* getDescription() override { return L"FlyWord Ink Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
