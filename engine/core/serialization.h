// Objects to and from bytes, streams and files, through the file formats of
// the registry. Whatever is stored can be loaded again: a document above the
// read limit is not written.
#pragma once

#include "engine/core/object.h"

#include <optional>
#include <string>
#include <string_view>

namespace qzengine {

class Engine;

// The bytes a read callback delivers until it answers 0 (INVALID_CALLBACK,
// IO_FAILURE for a callback that claims more than asked, LIMIT_EXCEEDED).
std::string readStream(qzReadCallback read, void* userData);
// Hands every byte to the write callback (INVALID_CALLBACK, IO_FAILURE when
// it takes fewer or claims more).
void writeStream(qzWriteCallback write, void* userData, std::string_view bytes);

// A regular file's bytes (NO_SUCH_FILE, IO_FAILURE, LIMIT_EXCEEDED); nothing
// else is opened, and opening never blocks.
std::string readRegularFile(const std::string& path);

// A path argument: UTF-8, not empty, no zero byte (INVALID_ARGUMENT).
std::string pathArgument(const qzText* path);
// A content type argument: null, "trakson" or "qzres" (INVALID_ARGUMENT).
std::optional<std::string> contentTypeArgument(const qzText* contentType);

// A new object from a document of the given content type, or of the first
// format that recognises it (UNSUPPORTED_SERIALIZATION when none does).
Ref<Object> loadDocument(Engine& engine, std::string_view bytes, const std::optional<std::string>& contentType);
// The document of an object (UNSUPPORTED_SERIALIZATION when no format, or not
// the one asked for, stores it; LIMIT_EXCEEDED above the read limit).
std::string storeDocument(const Engine& engine, const Object& object, const std::optional<std::string>& contentType);

} // namespace qzengine
