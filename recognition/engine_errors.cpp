/*
 * Maps engine codes to fixed names and throws the last error under its name.
 */
#include "recognition/engine_errors.h"

#include "recognition/engine_library.h"
#include "document/quillane_exception.h"

namespace quillane {

const char* engineErrorName(qzErrorCode code)
{
    switch (code) {
#define QZ_ENGINE_ERROR_NAME(name, value) \
    case value:                           \
        return #name;
        // Expands to one case per listed error, so two entries with the same value would not
        // compile.
        QZ_ENGINE_ERRORS(QZ_ENGINE_ERROR_NAME)
#undef QZ_ENGINE_ERROR_NAME
    }
    return "<<UNKNOWN>>";
}

const char* textTagTypeName(std::int32_t type)
{
    // Negative types are refused before the cast, which would turn -1 into a huge index.
    if (type < 0 || type >= static_cast<std::int32_t>(textTagTypeNames.size()))
        return "<<UNKNOWN>>";
    return textTagTypeNames[static_cast<std::size_t>(type)];
}

void throwEngineError(qzEngine engine)
{
    const qzPfnGetError getError = engineApi().qzGetError;
    // Without a library there is no code to name.
    throw QuillaneException(engineErrorName(getError ? getError(engine) : -1));
}

} // namespace quillane
