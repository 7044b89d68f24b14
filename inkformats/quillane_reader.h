// Reader of the "qnf" text format: points, strokes, pages, page boxes, pen
// widths and colours; every other line is skipped.
#pragma once

#include "document_reader.h"

namespace qz {

class QuillaneReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"qnf"; }
    const wchar_t* getDescription() override { return L"Quillane Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
