/*
 * Passes the bytes to the shared save routine and turns a failed result into an EngineError
 * carrying its message.
 */
#include "engine/core/safe_write.h"

#include "engine/core/error.h"
#include "inklib/safe_save/safe_save.h"

namespace qzengine {

void replaceFile(const std::string& path, std::string_view bytes)
{
    qz::SaveResult result = qz::saveFile(path, bytes);
    if (!result)
        throw EngineError(QZ_E_IO_FAILURE, std::move(result.error));
}

} // namespace qzengine
