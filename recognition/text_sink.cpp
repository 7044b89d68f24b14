/*
 * Sends each write down one of three paths, chosen in textSinkWrite: append to a growing string,
 * count only, or fill a bounded buffer. Each path is a small local struct that takeText drives, so
 * the line and indentation rules exist once and a counting pass agrees with the filling pass after
 * it. The XML functions escape one character at a time and pass the pieces through the same entry.
 * The line state and level carry over between calls, so both passes must start with the same
 * values.
 */
#include "recognition/text_sink.h"

#include "document/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillane {

namespace {

// Widened before doubling so that a large level cannot overflow. Level 3 gives 6 blanks, level -2
// gives none.
std::int64_t indentation(const TextSink& sink)
{
    return 2 * static_cast<std::int64_t>(std::max<std::int32_t>(sink.indent, 0));
}

// Takes the text a run between line feeds at a time into out, the
// indentation in front of a line's first byte that is not a line feed, as
// long as out has room: out.room(), out.put(bytes, count) and
// out.blanks(count), count within the room. Once out is full nothing more
// changes, not even the line state.
template <typename Out>
void takeText(TextSink& sink, std::string_view text, Out& out)
{
    while (!text.empty() && out.room() > 0) {
        if (text.front() == '\n') {
            out.put(text.data(), 1);
            sink.atLineStart = true;
            text.remove_prefix(1);
            continue;
        }
        if (sink.atLineStart) {
            // An indentation of 6 with room for 4 writes 4 blanks, and the check below then ends
            // the loop.
            out.blanks(static_cast<std::size_t>(std::min<std::int64_t>(indentation(sink), out.room())));
            sink.atLineStart = false;
            if (out.room() == 0)
                break;
        }
        // Without a line feed, find returns the largest size value, so the minimum falls to the
        // text size or the room. The run is at least one byte, because the first is no line feed
        // and there is room, so the loop advances.
        const std::size_t run = std::min({text.find('\n'), text.size(), static_cast<std::size_t>(out.room())});
        out.put(text.data(), run);
        text.remove_prefix(run);
    }
}

void countBytes(TextSink& sink, std::string_view text)
{
    struct Count {
        std::int64_t total;
        std::int64_t room() const { return std::numeric_limits<std::int64_t>::max(); }
        void put(const char*, std::size_t count) { total += static_cast<std::int64_t>(count); }
        void blanks(std::size_t count) { total += static_cast<std::int64_t>(count); }
    } out{sink.length};
    takeText(sink, text, out);
    // The total is kept in 64 bits and clamped here. Once length reaches the largest value it
    // stays there, which is what textSinkTooLong tests.
    sink.length = static_cast<std::int32_t>(std::min<std::int64_t>(out.total, std::numeric_limits<std::int32_t>::max()));
}

void fillBytes(TextSink& sink, std::string_view text)
{
    struct Fill {
        TextSink& sink;
        // takeText keeps every count within this room, and the copies below rely on that for their
        // bounds.
        std::int64_t room() const { return sink.capacity - sink.length; }
        void put(const char* bytes, std::size_t count)
        {
            std::memcpy(sink.data + sink.length, bytes, count);
            sink.length += static_cast<std::int32_t>(count);
        }
        void blanks(std::size_t count)
        {
            std::memset(sink.data + sink.length, ' ', count);
            sink.length += static_cast<std::int32_t>(count);
        }
    } out{sink};
    takeText(sink, text, out);
}

void growBytes(TextSink& sink, std::string_view text)
{
    struct Grow {
        std::string& grown;
        std::int64_t room() const
        {
            return std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(grown.size());
        }
        void put(const char* bytes, std::size_t count) { grown.append(bytes, count); }
        void blanks(std::size_t count) { grown.append(count, ' '); }
    } out{*sink.grown};
    takeText(sink, text, out);
    // Taken from the whole string, so text it held before the first write counts towards the
    // length and the limit.
    sink.length = static_cast<std::int32_t>(sink.grown->size());
}

} // namespace

void textSinkWrite(TextSink& sink, const char* text, std::ptrdiff_t count)
{
    if (text == nullptr || count < -1)
        return;
    const std::string_view bytes(text, count == -1 ? std::strlen(text) : static_cast<std::size_t>(count));
    // The growing string is tested first because such a sink may have no buffer either and would
    // otherwise only count.
    if (sink.grown != nullptr)
        growBytes(sink, bytes);
    else if (sink.data == nullptr)
        countBytes(sink, bytes);
    else
        fillBytes(sink, bytes);
}

void textSinkOpen(TextSink& sink, const char* text, std::ptrdiff_t count)
{
    textSinkWrite(sink, text, count);
    ++sink.indent;
}

void textSinkClose(TextSink& sink, const char* text)
{
    --sink.indent;
    textSinkWrite(sink, text);
}

namespace {

void writeXml(TextSink& sink, std::string_view utf8, bool quoted)
{
    // The three UTF-8 bytes of U+FFFD.
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    while (!utf8.empty()) {
        const Utf8Sequence sequence = decodeUtf8(utf8);
        // A sequence cut short by the end of the text takes the rest.
        const std::size_t length = sequence.length == 0 ? utf8.size() : sequence.length;
        const char32_t c = sequence.length == 0 ? replacementCharacter : sequence.value;
        // Tab, line feed and carriage return have to be tested before the range below 0x20, or
        // they would be replaced by U+FFFD instead of kept as references.
        if (c == U'&')
            textSinkWrite(sink, "&amp;");
        else if (c == U'<')
            textSinkWrite(sink, "&lt;");
        else if (c == U'>')
            textSinkWrite(sink, "&gt;");
        else if (c == U'"' && quoted)
            textSinkWrite(sink, "&quot;");
        else if (c == U'\t')
            textSinkWrite(sink, "&#9;");
        else if (c == U'\n')
            textSinkWrite(sink, "&#10;");
        else if (c == U'\r')
            textSinkWrite(sink, "&#13;");
        else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || c == replacementCharacter)
            textSinkWrite(sink, replacement);
        else
            textSinkWrite(sink, utf8.data(), static_cast<std::ptrdiff_t>(length));
        // For a cut sequence, length is the whole remainder and not zero, without which this loop
        // would never end.
        utf8.remove_prefix(length);
    }
}

} // namespace

void textSinkWriteXmlText(TextSink& sink, std::string_view utf8)
{
    writeXml(sink, utf8, false);
}

void textSinkWriteXmlAttribute(TextSink& sink, std::string_view utf8)
{
    writeXml(sink, utf8, true);
}

} // namespace quillane
