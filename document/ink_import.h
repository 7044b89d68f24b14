// The formats the application does not read itself: the ink library loads the
// file and its document is replayed as the application's events, in tenths
// of a millimetre.
#pragma once

#include "document/document_reader.h"
#include "document/document_receiver.h"

#include <string>

namespace quillane {

// Each page gets startPage with the library page's address, each stroke its
// points through the stroke's transform, times 10; no page box, no endPage.
// False when the library reads no document with a page from the file.
bool importInkDocument(DocumentReceiver& receiver, const std::wstring& path);

// A reader that only names the format; the ink library does the reading.
class InkLibraryReader : public DocumentReader {
public:
    InkLibraryReader(const wchar_t* extension, const wchar_t* label) : extension_(extension), label_(label) {}
    const wchar_t* extension() const override { return extension_; }
    const wchar_t* label() const override { return label_; }
    bool read(DocumentReceiver& receiver, const std::wstring& path) override
    {
        return importInkDocument(receiver, path);
    }

private:
    const wchar_t* extension_;
    const wchar_t* label_;
};

class NotesReader : public InkLibraryReader {
public:
    NotesReader() : InkLibraryReader(L"notes", L"Dravelin Notes Files") {}
};

class PenReader : public InkLibraryReader {
public:
    PenReader() : InkLibraryReader(L"pen", L"Logitech Pen Files") {}
};

class PgdReader : public InkLibraryReader {
public:
    PgdReader() : InkLibraryReader(L"pgd", L"Anoto PGD Files") {}
};

class PgcReader : public InkLibraryReader {
public:
    PgcReader() : InkLibraryReader(L"pgc", L"Anoto PGC Files") {}
};

class DhwReader : public InkLibraryReader {
public:
    DhwReader() : InkLibraryReader(L"dhw", L"ACECAD DigiMemo Files") {}
};

class SvgReader : public InkLibraryReader {
public:
    SvgReader() : InkLibraryReader(L"svg", L"Anoto SVG Files") {}
};

class PsReader : public InkLibraryReader {
public:
    PsReader() : InkLibraryReader(L"ps", L"IBM Crosspad PS Files") {}
};

class TopReader : public InkLibraryReader {
public:
    TopReader() : InkLibraryReader(L"top", L"WALTOP Files") {}
};

class IrxReader : public InkLibraryReader {
public:
    IrxReader() : InkLibraryReader(L"irx", L"iRex Note Files") {}
};

class DntReader : public InkLibraryReader {
public:
    DntReader() : InkLibraryReader(L"dnt", L"DNT Files") {}
};

class EliReader : public InkLibraryReader {
public:
    EliReader() : InkLibraryReader(L"eli", L"ELI Files") {}
};

class DppmlReader : public InkLibraryReader {
public:
    DppmlReader() : InkLibraryReader(L"xml", L"dppML Files") {}
};

class AntReader : public InkLibraryReader {
public:
    AntReader() : InkLibraryReader(L"ant", L"EPOS ANT Files") {}
};

} // namespace quillane
