// Reads the plain stroke lists that the "ink" writer produces (a stroke count,
// then per stroke its point count and its points) onto one page.
#pragma once

#include "document/document_receiver.h"

#include <string>

namespace quillane {

// A point line may carry two more numbers after x and y, which are dropped.
// True when the reading ended at the end of the file.
bool readPointLists(DocumentReceiver& receiver, const std::wstring& path);

} // namespace quillane
