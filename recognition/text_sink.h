// The bounded, indenting text buffer through which the kinds' writers (MathML,
// MusicXML, SVG) produce their documents. A writer into the caller's buffer
// runs twice over one code path: with no buffer the sink only counts, then the
// caller hands a buffer of the counted length and the sink fills it. A writer
// into a string that grows runs once. Lines are indented lazily, two
// blanks per level in front of the first byte of a line that is not a line
// feed, with the level that holds at that moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quillane {

// Writers place it first in their own state and add their fields behind it.
struct TextSink {
    char* data = nullptr;        // the caller's buffer; null: counting, or growing
    std::string* grown = nullptr;  // when set, takes every byte and data is unused
    std::int32_t capacity = 0;   // bytes the buffer may receive
    std::int32_t length = 0;     // bytes stored, or counted
    bool atLineStart = false;    // the last byte taken was a line feed
    std::int32_t indent = 0;     // nesting level; below zero counts as zero
};

// Takes count bytes of the text (-1: up to its terminating zero). Counting
// adds the indentation too; filling stores nothing at or beyond capacity,
// cutting the text (even inside an indentation) where the room ends; growing
// stores what counting counts, up to the largest length.
void textSinkWrite(TextSink& sink, const char* text, std::ptrdiff_t count = -1);

// A line that opens a level: written, then the level raised.
void textSinkOpen(TextSink& sink, const char* text, std::ptrdiff_t count = -1);
// A line that closes a level: the level lowered, then written.
void textSinkClose(TextSink& sink, const char* text);

// UTF-8 text as XML character data: "&", "<" and ">" escaped, tab, line feed
// and carriage return as character references (so that no line break of the
// text is indented), and whatever is no XML character (bytes of no valid
// sequence, other control characters, U+FFFE, U+FFFF) written as U+FFFD: text
// the engine gives never breaks a document.
void textSinkWriteXmlText(TextSink& sink, std::string_view utf8);
// The same for an attribute value between double quotes, which are escaped
// too.
void textSinkWriteXmlAttribute(TextSink& sink, std::string_view utf8);

// Counting stops at the largest length the writers can answer; a document
// that reaches it is too long to be made, and its writer fails.
inline bool textSinkTooLong(const TextSink& sink)
{
    return sink.length == std::numeric_limits<std::int32_t>::max();
}

} // namespace quillane
