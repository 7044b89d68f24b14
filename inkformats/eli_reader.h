// Reader of ELI pen recordings: positions measured as two distances from two
// fixed points (or given as coordinates), grouped into strokes at pen-up
// records and smoothed by the curve fitter before they are sent.
#pragma once

#include "inkformats/document_reader.h"

namespace qz {

class EliReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"eli"; }
    const wchar_t* getDescription() override { return L"ELI Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
