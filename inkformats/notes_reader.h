// Reader of notes files: the text notes format (version lines "v1.2", "v2.0"
// or none), whose shapes and texts are parsed only to get past them, and the
// "v3.0" chunk container holding a binary ink document.
#pragma once

#include "document_reader.h"

namespace qz {

class NotesReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"notes"; }
    const wchar_t* getDescription() override { return L"Dravelin Notes Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

} // namespace qz
