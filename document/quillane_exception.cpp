/*
 * Converts a wide message once, on construction; what() points into the exception's own text.
 */
#include "document/quillane_exception.h"

#include "document/utf8_text.h"

namespace quillane {

QuillaneException::QuillaneException(const std::wstring& message) : message_(narrowToUtf8(message)) {}

const char* QuillaneException::what() const noexcept
{
    return message_.c_str();
}

} // namespace quillane
