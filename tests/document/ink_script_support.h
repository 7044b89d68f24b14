// Ink script input from memory in chunks of a chosen size, and parser
// callbacks that write what they receive as text lines.
#pragma once

#include "document/ink_script_parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace quillane::testing {

// Delivers at most chunk bytes per read, so that tokens cross buffer refills.
struct ChunkedInput {
    std::string bytes;
    std::size_t chunk = 4096;
    std::size_t position = 0;

    static std::size_t read(void* buffer, std::size_t count, void* self)
    {
        ChunkedInput& in = *static_cast<ChunkedInput*>(self);
        // The smallest of the three limits wins: ten bytes with a chunk of 4 arrive as 4, 4, 2 and
        // then 0. position never passes the size, so the subtraction cannot wrap.
        const std::size_t n = std::min({count, in.chunk, in.bytes.size() - in.position});
        std::memcpy(buffer, in.bytes.data() + in.position, n);
        in.position += n;
        return n;
    }
};

inline std::string shortNumber(float v)
{
    char text[32];
    // Six significant digits, so 0.1f reads 0.1 and 1234567 reads 1.23457e+06. to_chars writes no
    // terminating null, hence the string is bounded by end.
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

// Records every callback; a callback named in failing returns failure.
struct InkEvents {
    std::vector<std::string> events;
    // Start of the event text to fail on; empty lets every callback succeed.
    std::string failing;
    int failure = 20;

    int record(const std::string& event)
    {
        events.push_back(event);
        // The prefix "page" fails every page, while the full text of an event narrows it down. An
        // empty prefix would match everything, so it is ruled out separately. The event is stored
        // before the verdict, so a failed one is in the list too.
        return event.compare(0, failing.size(), failing) == 0 && !failing.empty() ? failure : 0;
    }

    static InkEvents& of(void* data) { return *static_cast<InkEvents*>(data); }

    static InkScriptCallbacks callbacks(bool withDiagnostic = false)
    {
        // The lambdas capture nothing and reach the recorder only through d, which must therefore
        // be the InkEvents object given to the parser.
        InkScriptCallbacks c;
        c.startPage = [](void* d, const char* n) { return of(d).record("page \"" + std::string(n) + "\""); };
        c.startField = [](void* d, const char* n) { return of(d).record("field \"" + std::string(n) + "\""); };
        c.addResource = [](void* d, const char* n) { return of(d).record("resource \"" + std::string(n) + "\""); };
        c.startInputUnit = [](void* d, std::int32_t type) {
            char hex[16];
            // Base 16 without a prefix, so type 255 becomes "unit ff".
            const auto end = std::to_chars(hex, hex + sizeof hex, type, 16).ptr;
            return of(d).record("unit " + std::string(hex, end));
        };
        c.addString = [](void* d, const char* t) { return of(d).record("string \"" + std::string(t) + "\""); };
        c.addStroke = [](void* d, const float* x, const float* y, std::int32_t n) {
            std::string text = "stroke";
            // Coordinates are interleaved as x y pairs; n of 0 leaves the bare word.
            for (std::int32_t i = 0; i < n; ++i)
                text += " " + shortNumber(x[i]) + " " + shortNumber(y[i]);
            return of(d).record(text);
        };
        c.setGuideBox = [](void* d, float x, float y, float w, float h) {
            return of(d).record("box " + shortNumber(x) + " " + shortNumber(y) + " " + shortNumber(w) + " "
                                + shortNumber(h));
        };
        c.setGuideLines = [](void* d, std::int32_t n, float base, float gap, float mid) {
            return of(d).record("lines " + std::to_string(n) + " " + shortNumber(base) + " " + shortNumber(gap) + " "
                                + shortNumber(mid));
        };
        if (withDiagnostic) {
            c.diagnostic = [](void* d, int line, int code, const char* text) {
                return of(d).record("diagnostic " + std::to_string(line) + " " + std::to_string(code) + " "
                                    + std::string(text));
            };
        }
        return c;
    }
};

inline int parseText(const std::string& script, InkEvents& events, std::size_t chunk = 4096,
                     bool withDiagnostic = false)
{
    // input holds its own copy of the script and lives until the parser returns. events is not
    // cleared, so a second parse with it appends.
    ChunkedInput input{script, chunk};
    return parseInkScript(ChunkedInput::read, &input, InkEvents::callbacks(withDiagnostic), &events);
}

} // namespace quillane::testing
