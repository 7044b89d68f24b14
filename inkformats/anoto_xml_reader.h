// Reader of the XML ink exports of digital pens: "Page" elements with an
// address, "Stroke" elements whose colour, width, start time and points are
// attributes.
#pragma once

#include "document_reader.h"

namespace qz {

class AnotoXmlReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"xml"; }
    const wchar_t* getDescription() override { return L"Anoto Xml Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
