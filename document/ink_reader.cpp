/*
 * Feeds an ink script from a stream through the parser and turns what it finds into receiver
 * events. The parser pulls bytes through a function pointer and reports through plain callbacks
 * that carry the handler as a void pointer; each callback forwards to a virtual method, which for
 * Adapter ends in a stroke or a script line. Handler exceptions travel through the parser as a
 * result code, become an exception again in readInk, and make InkReader::read return false.
 */
#include "document/ink_reader.h"

#include "document/byte_sources.h"
#include "document/ink_script_parser.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <fstream>

namespace kestrane::utils {

namespace {

// Shares the switch in messageOf with the parser's own result codes, so it must differ from the
// ones listed there; an equal value would be a duplicate case label.
constexpr int userFailure = 20;

// Keeps only a reference, so the stream must outlive the source. The lambdas capture nothing,
// because they have to reach the stream through the source pointer they are given.
struct StreamByteSource : quillane::ByteSource {
    std::istream& input;

    explicit StreamByteSource(std::istream& input) : input(input)
    {
        read = [](void* buffer, std::size_t count, void* source) -> std::size_t {
            std::istream& in = static_cast<StreamByteSource*>(static_cast<ByteSource*>(source))->input;
            in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
            // The byte count, not the stream state, is the answer: with 100 bytes left and 4096
            // asked for, the stream sets eofbit and failbit but 100 bytes are delivered. The next
            // call then gets 0.
            return static_cast<std::size_t>(in.gcount());
        };
        putBack = [](int byte, void* source) -> int {
            std::istream& in = static_cast<StreamByteSource*>(static_cast<ByteSource*>(source))->input;
            return in.putback(static_cast<char>(byte)) ? byte : -1;
        };
    }
};

// Runs one handler operation; a standard exception becomes the user failure
// code, any other exception passes on.
template <class Operation>
int guarded(void* data, Operation operation)
{
    try {
        // The pointer must have been made from a ReadInkHandler pointer, as readInk does; a void
        // pointer made from a derived class pointer need not convert back correctly.
        operation(*static_cast<ReadInkHandler*>(data));
        return 0;
    } catch (const std::exception&) {
        // This covers std::bad_alloc too, so memory running out inside a handler is reported as a
        // user failure and not as the parser's out of memory.
        return userFailure;
    }
}

// The inner lambdas may capture the arguments by reference because guarded runs them before it
// returns; the outer ones must stay free of captures to serve as plain callbacks.
quillane::InkScriptCallbacks handlerCallbacks()
{
    quillane::InkScriptCallbacks c;
    c.startPage = [](void* d, const char* name) { return guarded(d, [&](ReadInkHandler& h) { h.startPage(name); }); };
    c.startField = [](void* d, const char* name) { return guarded(d, [&](ReadInkHandler& h) { h.startField(name); }); };
    c.addResource = [](void* d, const char* name) {
        return guarded(d, [&](ReadInkHandler& h) { h.addResource(name); });
    };
    c.startInputUnit = [](void* d, std::int32_t type) {
        return guarded(d, [&](ReadInkHandler& h) { h.startInputUnit(static_cast<std::uint32_t>(type)); });
    };
    c.endInputUnit = [](void* d, std::int32_t type) {
        return guarded(d, [&](ReadInkHandler& h) { h.endInputUnit(static_cast<std::uint32_t>(type)); });
    };
    c.addString = [](void* d, const char* text) { return guarded(d, [&](ReadInkHandler& h) { h.addString(text); }); };
    c.addStroke = [](void* d, const float* x, const float* y, std::int32_t count) {
        return guarded(d, [&](ReadInkHandler& h) { h.addStroke(x, y, count); });
    };
    c.setGuideBox = [](void* d, float x, float y, float width, float height) {
        return guarded(d, [&](ReadInkHandler& h) { h.setGuideBox(x, y, width, height); });
    };
    c.setGuideLines = [](void* d, std::int32_t count, float baseline, float gap, float midline) {
        return guarded(d, [&](ReadInkHandler& h) {
            h.setGuideLines(static_cast<std::uint32_t>(count), baseline, gap, midline);
        });
    };
    return c;
}

const char* messageOf(int result)
{
    switch (result) {
    case quillane::InkScriptOutOfMemory: return "readInk: out of memory";
    case quillane::InkScriptParseError: return "readInk: parse error";
    case quillane::InkScriptInvalidRange: return "readInk: invalid ink range";
    case quillane::InkScriptNoMatch: return "readInk: no match";
    case quillane::InkScriptTooMuchInk: return "readInk: ink ranges deliver too much ink";
    case userFailure: return "readInk: user failure";
    default: return "readInk: unknown exception";
    }
}

} // namespace

void readInk(std::istream& input, ReadInkHandler& handler)
{
    StreamByteSource source(input);
    // The handler parameter already has the base type, so the address has the type that guarded
    // casts back to, whatever class the object really is.
    const int result = quillane::parseInkScript(source.read, &source, handlerCallbacks(), &handler);
    if (result != 0)
        throw ReadInkHandler::Exception(messageOf(result));
}

} // namespace kestrane::utils

namespace quillane {

namespace {

// The segmentation script's word for a unit type code of the parser.
const wchar_t* unitTypeWord(std::uint32_t code)
{
    // Codes outside the six named ones also yield GROUP, so a start and its end get the same word
    // whenever their codes agree.
    switch (code) {
    case InkUnitCharacter: return L"CHAR";
    case InkUnitWord: return L"WORD";
    case InkUnitLine: return L"SINGLE_LINE_TEXT";
    case InkUnitText: return L"MULTI_LINE_TEXT";
    case InkUnitInk: return L"INK";
    case InkUnitSpace: return L"SPACE";
    default: return L"GROUP";
    }
}

} // namespace

void Adapter::startPage(const char* /*name*/)
{
    // The page name is dropped; it reaches neither the page event nor the script.
    receiver_.startPage();
}

void Adapter::startField(const char* name)
{
    // The name is the rest of the line, without quotes or escapes, so spaces in it stay as they
    // are.
    receiver_.addCommand(L"StartField " + widenUtf8(name));
}

void Adapter::addResource(const char* name)
{
    receiver_.addCommand(L"AddResource " + widenUtf8(name));
}

void Adapter::startInputUnit(std::uint32_t type)
{
    // The wstring comes first because two wide character pointers cannot be added.
    receiver_.addCommand(std::wstring(L"StartInputUnit ") + unitTypeWord(type));
}

void Adapter::endInputUnit(std::uint32_t type)
{
    receiver_.addCommand(std::wstring(L"EndInputUnit ") + unitTypeWord(type));
}

void Adapter::addString(const char* text)
{
    // Nothing is quoted here either: the text "a b" gives the line AddString a b.
    receiver_.addCommand(L"AddString " + widenUtf8(text));
}

void Adapter::addStroke(const float* x, const float* y, std::int32_t count)
{
    // No endStroke: the receiver's next event closes the stroke.
    receiver_.startStroke();
    // A count of zero or less leaves a stroke that was started but has no points.
    for (std::int32_t i = 0; i < count; ++i)
        receiver_.addPoint(x[i], y[i]);
}

void Adapter::setGuideBox(float x, float y, float width, float height)
{
    receiver_.addCommand(L"SetGuideBox " + formatNumber(x) + L" " + formatNumber(y) + L" " + formatNumber(width) + L" "
                         + formatNumber(height));
}

void Adapter::setGuideLines(std::uint32_t count, float baseline, float gap, float midline)
{
    receiver_.addCommand(L"SetGuideLines " + std::to_wstring(count) + L" " + formatNumber(baseline) + L" "
                         + formatNumber(gap) + L" " + formatNumber(midline));
}

bool InkReader::read(DocumentReceiver& receiver, const std::wstring& path)
{
    // A zero character would cut the path short and name another file.
    if (path.find(L'\0') != std::wstring::npos)
        return false;
    std::ifstream input(narrowToUtf8(path), std::ios::binary);
    if (!input.is_open())
        return false;
    // Sent only once the file is open, so a failed open leaves the receiver untouched. A failed
    // parse does not: this line and the events before the error stay delivered.
    receiver.addCommand(L"StartSegmentation");
    Adapter adapter(receiver);
    try {
        kestrane::utils::readInk(input, adapter);
    } catch (const std::exception&) {
        return false;
    }
    // Reading up to the end normally sets failbit together with eofbit, so a failed stream still
    // counts as success when the end was reached.
    if (input.fail() || input.bad())
        return input.eof();
    return true;
}

} // namespace quillane
