// A reader of one file format: it turns a file into document events. Readers
// keep no state, so one instance reads any number of files.
#pragma once

#include "document/document_receiver.h"

#include <string>

namespace quillane {

class DocumentReader {
public:
    virtual ~DocumentReader() = default;
    // The file extension without the dot, in lower case.
    virtual const wchar_t* extension() const = 0;
    // The file-type label of file dialogs.
    virtual const wchar_t* label() const = 0;
    // True when the file was read. Events sent before a false result are for
    // the caller to discard.
    virtual bool read(DocumentReceiver& receiver, const std::wstring& path) = 0;
};

} // namespace quillane
