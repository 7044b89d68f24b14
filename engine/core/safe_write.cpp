#include "engine/core/safe_write.h"

#include "engine/core/error.h"
#include "inklib/safe_save/safe_save.h"

namespace qzengine {

void replaceFile(const std::string& path, std::string_view bytes)
{
    require(qz::saveFile(path, bytes).saved, QZ_E_IO_FAILURE);
}

} // namespace qzengine
