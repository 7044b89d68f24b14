// The note-taker pen's PNT page files, read by the application itself: counts,
// page sizes and point coordinates in the file's own units (1/1200 inch).
// The ink library reads the same layout its own way (signed points,
// millimetres); its internals stay behind its C interface.
#pragma once

#include "document/document_reader.h"

namespace quillane {

class PntReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"pnt"; }
    const wchar_t* label() const override { return L"Pegasus NoteTaker Files"; }
    // True when every item the counts announce was read. Magic, pen widths and
    // colours are not looked at.
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

} // namespace quillane
