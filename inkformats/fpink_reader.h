// Reader of the ink files of a form-processing application: a big-endian
// stream of channel sets (the quantities a stroke carries, with their units)
// followed by layers of pages of strokes, one coded array per channel.
#pragma once

#include "document_reader.h"

namespace qz {

class FpinkReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"fpink"; }
    const wchar_t* getDescription() override { return L"Form Processor Ink Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
