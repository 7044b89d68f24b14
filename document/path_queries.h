// Small queries on extensions and on the folder list reader's position.
#pragma once

#include "document/document_list_readers.h"

#include <string>

namespace quillane {

// True when the zero-terminated text equals the other text; a null text is
// empty.
bool extensionEquals(const wchar_t* text, const std::wstring& other);

// The path of the file after the reader's current one; at the end of the list
// the one before it; the empty text when the list holds no other file.
std::wstring neighbourPath(const DirReader& reader);

} // namespace quillane
