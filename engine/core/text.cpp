/*
 * Carries texts in and out of the engine, which holds them as UTF-8 whatever charset the caller
 * uses. Incoming text is measured within a limit, then validated or converted; outgoing text is
 * converted first, so that the size reported is the size in the caller's charset. Input is strict
 * about ill-formed text, while output to UTF-32 replaces it with U+FFFD.
 */
#include "engine/core/text.h"

#include "engine/core/engine.h"

#include "engine/core/utf8.h"

#include <cstring>

namespace qzengine {

namespace {

bool validUtf8(std::string_view bytes)
{
    // The view is a copy, so consuming it leaves the caller's text whole.
    while (!bytes.empty()) {
        if (takeCodePoint(bytes) < 0)
            return false;
    }
    return true;
}

std::string utf32ToUtf8(const char* bytes, size_t length)
{
    std::string out;
    for (size_t at = 0; at < length; at += 4) {
        char32_t c;
        std::memcpy(&c, bytes + at, 4);
        // Only a leading byte order mark is dropped; a later U+FEFF stays in the text.
        if (at == 0 && c == 0xFEFF)
            continue;
        // Checked here because appendUtf8 would quietly write U+FFFD instead of refusing.
        require(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), QZ_E_INVALID_ARGUMENT);
        appendUtf8(out, c);
    }
    return out;
}

// Length in bytes of a zero-terminated text of 4-byte units, looking at no
// more than limit bytes past the start.
size_t terminatedUtf32Length(const char* bytes, size_t limit)
{
    for (size_t at = 0; at + 4 <= limit; at += 4) {
        char32_t c;
        std::memcpy(&c, bytes + at, 4);
        if (c == 0)
            return at;
    }
    // Above any length the caller accepts, so a missing terminator fails its size check.
    return limit + 1;
}

} // namespace

Ref<Object> Charset::fromBlock(Engine& engine, const void* block, size_t size)
{
    require(size == sizeof(qzCharsetName), QZ_E_INVALID_SIZE);
    qzCharsetName name;
    std::memcpy(&name, block, sizeof name);
    // strnlen stops at 8 bytes, as a name filling the whole array has no zero.
    const std::string_view text(name.name, strnlen(name.name, sizeof name.name));
    if (text == "UTF-8")
        return engine.make<Charset>(Encoding::Utf8);
    if (text == "UTF-32")
        return engine.make<Charset>(Encoding::Utf32);
    fail(QZ_E_NO_SUCH_ELEMENT);
}

Charset::Encoding charsetOf(Engine& engine, qzObject charset)
{
    if (charset == nullptr)
        return Charset::Encoding::Utf8;
    return engine.objectAs<Charset>(charset).encoding();
}

std::string readText(const qzText* text, Charset::Encoding encoding, size_t maxBytes)
{
    require(text != nullptr, QZ_E_INVALID_ARGUMENT);
    if (text->bytes == nullptr) {
        // Also refuses null bytes marked zero-terminated, since that mark is not 0.
        require(text->length == 0, QZ_E_INVALID_ARGUMENT);
        return {};
    }
    size_t length;
    // Each way of measuring gives more than maxBytes for a text that is too long, without its true
    // length. The extra 4 bytes for UTF-32 leave room for the terminator after a text of exactly
    // maxBytes.
    if (text->length == QZ_TEXT_ZERO_TERMINATED)
        length = encoding == Charset::Encoding::Utf8 ? strnlen(text->bytes, maxBytes + 1)
                                                     : terminatedUtf32Length(text->bytes, maxBytes + 4);
    else
        length = text->length > maxBytes ? maxBytes + 1 : static_cast<size_t>(text->length);
    require(length <= maxBytes, QZ_E_INVALID_ARGUMENT);
    if (encoding == Charset::Encoding::Utf32) {
        require(length % 4 == 0, QZ_E_INVALID_ARGUMENT);
        return utf32ToUtf8(text->bytes, length);
    }
    std::string utf8(text->bytes, length);
    require(validUtf8(utf8), QZ_E_INVALID_ARGUMENT);
    return utf8;
}

void answerText(qzTextBuffer* buffer, std::string_view utf8, Charset::Encoding encoding)
{
    require(buffer != nullptr, QZ_E_INVALID_USER_BUFFER);
    // Declared outside the branch because out still views it when the bytes are copied.
    std::string utf32;
    std::string_view out = utf8;
    if (encoding == Charset::Encoding::Utf32) {
        const auto append = [&utf32](char32_t c) { utf32.append(reinterpret_cast<const char*>(&c), 4); };
        // The mark counts towards the length: "A" needs 8 bytes in UTF-32, and an empty text 4.
        append(0xFEFF);
        for (std::string_view rest = utf8; !rest.empty();)
            append(takeCodePointOrReplacement(rest));
        out = utf32;
    }
    if (buffer->bytes != nullptr) {
        if (buffer->length < out.size()) {
            // Set before failing, so the caller can allocate this much and call again.
            buffer->length = out.size();
            fail(QZ_E_INVALID_USER_BUFFER);
        }
        std::memcpy(buffer->bytes, out.data(), out.size());
    }
    buffer->length = out.size();
}

void answerRanges(qzInputRangeBuffer* buffer, std::span<const qzInputRange> ranges)
{
    require(buffer != nullptr, QZ_E_INVALID_USER_BUFFER);
    if (buffer->ranges != nullptr) {
        if (buffer->count < ranges.size()) {
            buffer->count = ranges.size();
            fail(QZ_E_INVALID_USER_BUFFER);
        }
        std::copy(ranges.begin(), ranges.end(), buffer->ranges);
    }
    // Reached by measuring and by successful calls alike; after a copy it replaces the capacity
    // with the number of records written.
    buffer->count = ranges.size();
}

} // namespace qzengine
