// A small subset of the UNIPEN text format for online handwriting: the
// application writes strokes between pen-down and pen-up lines and reads them
// back onto one page.
#pragma once

#include "document/document_reader.h"

namespace quillane {

class UnpReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"unp"; }
    const wchar_t* label() const override { return L"Dravelin Unipen Files"; }
    // All strokes land on one page; page-size lines give no page box.
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

} // namespace quillane
