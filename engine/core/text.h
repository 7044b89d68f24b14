// Texts across the boundary: charsets (type 101), text arguments and the
// output protocol of qzTextBuffer and qzInputRangeBuffer that every slot
// answering a text or ranges follows.
#pragma once

#include "engine/core/object.h"

#include <span>
#include <string>
#include <string_view>

namespace qzengine {

class Engine;

class Charset : public Object {
public:
    enum class Encoding { Utf8, Utf32 };
    explicit Charset(Encoding encoding) : Object(QZ_T_CHARSET), encoding_(encoding) {}
    Encoding encoding() const { return encoding_; }

    // qzCreateObjectEx(101): an 8-byte zero-padded name, "UTF-8" or "UTF-32".
    static Ref<Object> fromBlock(Engine& engine, const void* block, size_t size);

private:
    Encoding encoding_;
};

// Texts longer than this are refused (INVALID_ARGUMENT) wherever no other
// limit is given.
constexpr size_t kMaxTextBytes = 64 * 1024;

// The charset argument of a slot: null means UTF-8; else a live charset of
// the engine (NO_SUCH_OBJECT, INVALID_OBJECT).
Charset::Encoding charsetOf(Engine& engine, qzObject charset);

// A text argument as UTF-8. Refuses (INVALID_ARGUMENT) a null record, null
// bytes with a length, a text above maxBytes, and invalid UTF-8 or UTF-32.
// A zero-terminated text is looked at for no more than maxBytes + 1 bytes.
std::string readText(const qzText* text, Charset::Encoding encoding = Charset::Encoding::Utf8,
                     size_t maxBytes = kMaxTextBytes);

// Answers utf8 in the encoding through the output protocol: a measuring call
// (bytes null) sets the length needed; a buffer too small gets nothing, the
// length needed and INVALID_USER_BUFFER; a null buffer record is
// INVALID_USER_BUFFER. UTF-32 is native-endian and begins with U+FEFF.
void answerText(qzTextBuffer* buffer, std::string_view utf8, Charset::Encoding encoding = Charset::Encoding::Utf8);

// The same protocol for input ranges, counted in records.
void answerRanges(qzInputRangeBuffer* buffer, std::span<const qzInputRange> ranges);

} // namespace qzengine
