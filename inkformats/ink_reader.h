// Reader of the plain "ink" stroke list: a stroke count, then per stroke a
// point count and x y pairs.
#pragma once

#include "document_reader.h"

namespace qz {

class InkReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"ink"; }
    const wchar_t* getDescription() override { return L"Dravelin SDK INK Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

// The stroke list shared with the full-page format: counts and x y pairs read
// as numbers; a negative stroke count or a point count below 1 fails the stream.
void readStrokeList(DocumentHandler& handler, std::istream& input);

} // namespace qz
