// Reader of dppML documents: each "page" element is a page, each "ink:trace"
// text a stroke of a start point and relative steps. A document without a
// "dppML" element is refused, so that other "xml" readers get their turn.
#pragma once

#include "document_reader.h"

namespace qz {

class DppmlReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"xml"; }
    const wchar_t* getDescription() override { return L"dppML Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
