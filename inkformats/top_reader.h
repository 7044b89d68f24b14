// Reader of WALTOP tablet files: a header and pen samples. The whole file is
// collected into strokes first, so that eraser strokes can cut the strokes
// drawn before them, and the result is sent at the end.
#pragma once

#include "inkformats/document_reader.h"

namespace qz {

class TopReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"top"; }
    const wchar_t* getDescription() override { return L"WALTOP Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
