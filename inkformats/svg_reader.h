// Reader of the SVG files of digital pens: "path" elements whose id begins
// with "stroke" are strokes, pages begin at each "PageAddress" of an
// "Anoto:Activate" element, and "Anoto:force" gives the points' pressures.
#pragma once

#include "document_reader.h"

namespace qz {

class SvgReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"svg"; }
    const wchar_t* getDescription() override { return L"Anoto SVG Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
