/*
 * Turns environment variables into a Hooks value and writes the trace file it may name.
 * readHooks() takes each setting on its own, and a variable that is unset or empty leaves its
 * default. Copies of a TraceFile share one descriptor.
 */
#include "engine/core/hooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace qzengine {

namespace {

// The whole text must be one number that fits 32 bits: "0x1F" gives 31, while "12a", "-1" and a
// bare "0x" give nothing.
std::optional<uint32_t> parseNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

TraceFile::TraceFile(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    // A file that cannot be opened leaves fd_ empty, so open() is false and tracing stays off
    // without an error.
    if (fd >= 0)
        fd_ = std::shared_ptr<const int>(new int(fd), [](const int* p) {
            ::close(*p);
            delete p;
        });
}

void TraceFile::write(std::string_view line) const
{
    if (!fd_)
        return;
    // The unsigned comparison below keeps bytes from 0x80 up, so UTF-8 text survives.
    std::string text;
    text.reserve(line.size() + 1);
    // A text argument may hold line breaks; a line of the trace may not.
    for (char c : line)
        text.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    text.push_back('\n');
    // One write per line keeps the lines whole when several engines append.
    [[maybe_unused]] const ssize_t ignored = ::write(*fd_, text.data(), text.size());
}

bool Hooks::disabled(qzTypeId type) const
{
    return std::find(disabledTypes.begin(), disabledTypes.end(), type) != disabledTypes.end();
}

Hooks readHooks()
{
    Hooks hooks;
    if (const char* refuse = setting("QZ_SUBSTITUTE_REFUSE_ENGINE")) {
        const std::optional<uint32_t> code = parseNumber(refuse);
        // A creation that fails must name a reason.
        hooks.refuseEngine = code && *code != 0 ? static_cast<qzErrorCode>(*code) : QZ_E_RUNTIME_ERROR;
    }
    if (const char* types = setting("QZ_SUBSTITUTE_DISABLE_TYPES")) {
        std::string_view rest = types;
        // Items that do not parse are skipped: "0x10,,7" disables types 16 and 7. Without a comma,
        // substr() takes all that is left and the loop ends.
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            if (const std::optional<uint32_t> type = parseNumber(rest.substr(0, comma)))
                hooks.disabledTypes.push_back(*type);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    // Any non-empty value except exactly "0" switches this on.
    if (const char* inPlace = setting("QZ_SUBSTITUTE_TRAK_NO_INPLACE"))
        hooks.traksonNoInPlace = std::string_view(inPlace) != "0";
    if (const char* timing = setting("QZ_SUBSTITUTE_TIMING"))
        hooks.timing = std::string_view(timing) != "0";
    if (const char* trace = setting("QZ_SUBSTITUTE_TRACE"))
        hooks.trace = TraceFile(trace);
    return hooks;
}

} // namespace qzengine
