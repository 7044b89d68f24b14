/*
 * Hands out the stored message; the pointer lives with the exception.
 */
#include "recognition/quillane_exception.h"

namespace quillane {

const char* QuillaneException::what() const noexcept
{
    return message_.c_str();
}

} // namespace quillane
