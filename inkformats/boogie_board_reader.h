// Reader of the PDF files of a Boogie Board writing tablet. It does not read
// PDF: it expands the first deflate stream, found by its exact marker lines,
// and takes the "a b m" and "a b l" path statements in it as strokes.
#pragma once

#include <istream>
#include <string>

#include "inkformats/document_reader.h"

namespace qz {

class BoogieBoardReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"pdf"; }
    const wchar_t* getDescription() override { return L"Boogie Board Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

// Reads lines up to and including the first that equals text exactly; false
// when the input ends first.
bool skipToLine(std::istream& input, const std::string& text);

// The tablet's page: the drawing of the first deflate stream of the input.
bool readBoogieBoardPage(DocumentHandler& handler, std::istream& input);

} // namespace qz
