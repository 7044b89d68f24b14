#include "recognition/text_sink.h"

#include "document/utf8_text.h"

#include <algorithm>
#include <cstring>

namespace quillane {

namespace {

std::int64_t indentation(const TextSink& sink)
{
    return 2 * static_cast<std::int64_t>(std::max<std::int32_t>(sink.indent, 0));
}

void countBytes(TextSink& sink, const char* text, std::size_t size)
{
    std::int64_t total = sink.length;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\n') {
            sink.atLineStart = true;
        } else if (sink.atLineStart) {
            total += indentation(sink);
            sink.atLineStart = false;
        }
    }
    total += static_cast<std::int64_t>(size);
    sink.length = static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

void fillBytes(TextSink& sink, const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size && sink.length < sink.capacity; ++i) {
        if (text[i] == '\n') {
            sink.data[sink.length++] = '\n';
            sink.atLineStart = true;
            continue;
        }
        if (sink.atLineStart) {
            const std::int64_t blanks = std::min<std::int64_t>(indentation(sink), sink.capacity - sink.length);
            std::memset(sink.data + sink.length, ' ', static_cast<std::size_t>(blanks));
            sink.length += static_cast<std::int32_t>(blanks);
            sink.atLineStart = false;
        }
        if (sink.length < sink.capacity)
            sink.data[sink.length++] = text[i];
    }
}

void growBytes(TextSink& sink, const char* text, std::size_t size)
{
    std::string& grown = *sink.grown;
    constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    for (std::size_t i = 0; i < size && grown.size() < largest; ++i) {
        if (text[i] == '\n') {
            sink.atLineStart = true;
        } else if (sink.atLineStart) {
            grown.append(std::min(static_cast<std::size_t>(indentation(sink)), largest - grown.size()), ' ');
            sink.atLineStart = false;
            if (grown.size() == largest)
                break;
        }
        grown.push_back(text[i]);
    }
    sink.length = static_cast<std::int32_t>(grown.size());
}

} // namespace

void textSinkWrite(TextSink& sink, const char* text, std::ptrdiff_t count)
{
    if (text == nullptr || count < -1)
        return;
    const std::size_t size = count == -1 ? std::strlen(text) : static_cast<std::size_t>(count);
    if (sink.grown != nullptr)
        growBytes(sink, text, size);
    else if (sink.data == nullptr)
        countBytes(sink, text, size);
    else
        fillBytes(sink, text, size);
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
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    while (!utf8.empty()) {
        const Utf8Sequence sequence = decodeUtf8(utf8);
        // A sequence cut short by the end of the text takes the rest.
        const std::size_t length = sequence.length == 0 ? utf8.size() : sequence.length;
        const char32_t c = sequence.length == 0 ? replacementCharacter : sequence.value;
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
