// Reader of the PostScript files of a digital notepad: strokes of "moveto" and
// "NP" statements, pages ended by "showpage"; nothing else is interpreted.
#pragma once

#include "document_reader.h"

namespace qz {

class PsReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"ps"; }
    const wchar_t* getDescription() override { return L"IBM Crosspad PS Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
