// A reader of one ink file format, and the plug-in form of it that a shared
// object beside the executable provides through its exported "createPlugin".
// Plug-ins are compiled separately against this header (same compiler and
// standard library): the order of the virtual operations must never change.
#pragma once

#include <istream>
#include <string>

#include "document_handler.h"

namespace qz {

class DocumentReader {
public:
    virtual ~DocumentReader() = default;

    // Lower case, without the dot.
    virtual const wchar_t* getExtension() = 0;
    virtual const wchar_t* getDescription() = 0;
    // name is the path being read, or "loadFromIOStream" for a caller's stream.
    // True when the reader accepts the input; events already sent on refusal
    // are thrown away by the loader.
    virtual bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) = 0;
};

// The handle dlopen gave for the plug-in's shared object.
using ModuleHandle = void*;

class IDRIPlugin : public DocumentReader {
public:
    virtual ModuleHandle getModule() = 0;
    virtual void setModule(ModuleHandle module) = 0;
};

// Signature of the "createPlugin" export: a new plug-in object that the
// loader owns and deletes before it unloads the shared object.
using CreatePluginFunction = IDRIPlugin* (*)();

} // namespace qz
