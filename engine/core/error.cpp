/*
 * Maps error codes to names and back by linear search over one table, built at compile time from
 * the QZ_ENGINE_ERRORS list.
 */
#include "engine/core/error.h"

#include <array>

namespace qzengine {

namespace {

struct NamedCode {
    qzErrorCode code;
    std::string_view name;
};

#define QZ_ENGINE_NAMED_CODE(name, code) NamedCode{code, #name},
constexpr std::array kNamedCodes = {QZ_ENGINE_ERRORS(QZ_ENGINE_NAMED_CODE)};
#undef QZ_ENGINE_NAMED_CODE

} // namespace

const char* errorName(qzErrorCode code)
{
    // Returning data() as a C string works because each name views a whole string literal.
    for (const NamedCode& entry : kNamedCodes)
        if (entry.code == code)
            return entry.name.data();
    return nullptr;
}

std::optional<qzErrorCode> errorCode(std::string_view name)
{
    for (const NamedCode& entry : kNamedCodes)
        if (entry.name == name)
            return entry.code;
    return std::nullopt;
}

} // namespace qzengine
