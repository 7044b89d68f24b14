/*
 * Reads note files in two forms, chosen by the first line. "v3.0" leads to readContainer, which
 * looks for the ink chunk, decodes it into an InkDocument and replays that to the handler. Any
 * other first line leads to readTextNotes, which streams numbers straight to the handler. The text
 * form has no record lengths, so layouts, shapes and texts that are not used must still be parsed
 * exactly to find the next page. Helpers report errors by setting failbit, and the loops stop once
 * the stream is no longer good.
 */
#include "notes_reader.h"

#include "text_input.h"
#include "byte_io.h"
#include "ink_model.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qz {

namespace {

const char kInkChunk[] = "QZ_INK_DOCUMENT";

// getline removes only '\n', so a line from a file with CRLF ends still carries its '\r'.
bool isLine(const std::string& line, const char* text)
{
    return line == text || line == std::string(text) + '\r';
}

void fail(std::istream& input)
{
    input.setstate(std::ios::failbit);
}

// Reads an integer and fails the stream when it is below the limit.
int readInt(std::istream& input, int minimum)
{
    // A value below the limit is still returned, and an overflowing one comes back as the largest
    // int, so callers must test the stream before relying on the result.
    int v = 0;
    if (input >> v && v < minimum)
        fail(input);
    return v;
}

double readNumber(std::istream& input)
{
    double v = 0;
    input >> v;
    return v;
}

void skipNumbers(std::istream& input, int count)
{
    for (int i = 0; i < count && input.good(); ++i)
        readNumber(input);
}

void skipIntegers(std::istream& input, int count)
{
    int v = 0;
    for (int i = 0; i < count && input.good(); ++i)
        input >> v;
}

struct StrokeStyle {
    uint32_t colour = 0;
    double width = 0;
};

StrokeStyle readStyle(std::istream& input)
{
    StrokeStyle style;
    double first = 0;
    double second = 0;
    input >> style.colour >> first >> second;
    // The negated comparisons refuse NaN as well as zero and negative values.
    if (input && (!(first > 0) || !(second > 0)))
        fail(input);
    readInt(input, 0);
    // The larger of the two numbers serves as the pen width; the integer read before this is only
    // checked and dropped.
    style.width = std::max(first, second);
    return style;
}

// Two integers, and a third when the line goes on after them.
void skipShortRecord(std::istream& input)
{
    readInt(input, 0);
    readInt(input, 0);
    // peek leaves the character in place, so "5 7" before a line end is two numbers and "5 7 9" is
    // three. At the end of input good() is false and no third number is expected.
    const int next = input.peek();
    if (input.good() && next != '\n' && next != '\r')
        readInt(input, 0);
}

// A short record and a count, then for each entry four integers and another short record.
void skipLayoutRecord(std::istream& input)
{
    skipShortRecord(input);
    const int count = readInt(input, 0);
    for (int i = 0; i < count && input.good(); ++i) {
        skipIntegers(input, 4);
        skipShortRecord(input);
    }
}

// Unlike the strokes of readStroke, these must have at least one point, and nothing of them
// reaches the handler.
void skipStyledStrokes(std::istream& input)
{
    const int count = readInt(input, 0);
    for (int i = 0; i < count && input.good(); ++i) {
        readStyle(input);
        const int points = readInt(input, 1);
        for (int p = 0; p < points && input.good(); ++p)
            skipIntegers(input, 2);
    }
}

void readBoolean(std::istream& input)
{
    bool b = false;
    input >> b; // only 0 and 1 read as a boolean
}

// Every shape has a keyword and one number, then a tail whose length depends on the keyword alone,
// except for tables.
void skipShape(std::istream& input)
{
    std::string keyword;
    input >> keyword;
    readNumber(input);
    if (!input)
        return;
    // This shape has nothing after the common number; the empty branch keeps it from being refused
    // as unknown.
    if (keyword == "drawing") {
    } else if (keyword == "line") {
        skipNumbers(input, 4);
    } else if (keyword == "triangle") {
        skipNumbers(input, 6);
    } else if (keyword == "parallelogram" || keyword == "rectangle" || keyword == "diamond") {
        skipNumbers(input, 8);
    } else if (keyword == "arrow") {
        skipNumbers(input, 10);
        readBoolean(input);
    } else if (keyword == "curlarrow") {
        skipNumbers(input, 13);
        readBoolean(input);
    } else if (keyword == "table") {
        // A table holds two lists, each led by its own count of at least 2.
        for (int list = 0; list < 2; ++list)
            skipNumbers(input, readInt(input, 2));
    } else if (keyword == "arc") {
        skipNumbers(input, 7);
    } else if (keyword == "ellipse") {
        skipNumbers(input, 5);
    } else if (keyword == "circle") {
        skipNumbers(input, 3);
    } else {
        // The length of an unknown shape cannot be told, so the rest of the file could not be
        // located.
        fail(input);
    }
}

void skipGroup(std::istream& input)
{
    skipStyledStrokes(input);
    const int shapes = readInt(input, 1);
    for (int i = 0; i < shapes && input.good(); ++i)
        skipShape(input);
    // The index has to point at one of the shapes just read: with three shapes, 0 to 2 pass and 3
    // fails.
    const int index = readInt(input, 0);
    if (input && index >= shapes)
        fail(input);
}

void skipText(std::istream& input)
{
    skipStyledStrokes(input);
    skipNumbers(input, 7);
    const int length = readInt(input, 0);
    if (!input)
        return;
    const int separator = input.get();
    completeLineEnd(input, separator);
    // A tab after the length means two bytes per unit: a length of 5 skips 10 bytes, or 5 after
    // another separator. Doubling in 64 bits keeps a large length from overflowing.
    const int64_t bytes = separator == '\t' ? 2 * int64_t{length} : length;
    input.ignore(bytes);
}

void skipDrawingBlock(std::istream& input)
{
    readNumber(input);
    const int groups = readInt(input, 0);
    for (int i = 0; i < groups && input.good(); ++i)
        skipGroup(input);
    const int texts = readInt(input, 0);
    for (int i = 0; i < texts && input.good(); ++i)
        skipText(input);
}

void readStroke(std::istream& input, DocumentHandler& handler)
{
    const StrokeStyle style = readStyle(input);
    const int points = readInt(input, 0);
    // Checked before startStroke, so a broken stroke header opens no stroke that would need
    // closing.
    if (!input.good())
        return;
    handler.startStroke();
    // Widths are in tenths of a millimetre, like the coordinates at the resolution of 254 per
    // inch.
    handler.setPenWidth(style.width / 10);
    // The colour is one decimal number with alpha on top: 4278190335 is 0xFF0000FF, an opaque
    // blue.
    handler.setColor(static_cast<int>(style.colour >> 24), static_cast<int>((style.colour >> 16) & 0xFF),
                     static_cast<int>((style.colour >> 8) & 0xFF), static_cast<int>(style.colour & 0xFF));
    for (int p = 0; p < points && input.good(); ++p) {
        int x = 0;
        int y = 0;
        if (input >> x >> y)
            handler.addPoint(x, y, 0, 1);
    }
    handler.endStroke();
}

bool readTextNotes(std::istream& input, const std::string& firstLine, DocumentHandler& handler)
{
    int width = 0;
    int height = 0;
    // After these version lines the sizes follow on their own; in other files the first line
    // already holds them.
    if (isLine(firstLine, "v1.2") || isLine(firstLine, "v2.0")) {
        input >> width >> height;
    } else {
        std::istringstream line = classicLineStream(firstLine);
        if (!(line >> width >> height))
            fail(input);
    }
    skipIntegers(input, 1);
    const int pages = readInt(input, 0);
    for (int page = 0; page < pages && input.good(); ++page) {
        handler.startPage();
        // Tenths again: a width of 2100 gives a page of 210 mm.
        handler.setPageSize(width / 10.0, height / 10.0);
        handler.startInk();
        const int strokes = readInt(input, 0);
        for (int s = 0; s < strokes && input.good(); ++s)
            readStroke(input, handler);
        // Both calls produce no output, but they bring the stream to the start of the next page.
        skipLayoutRecord(input);
        skipDrawingBlock(input);
        handler.endInk();
        handler.endPage();
    }
    return !input.fail();
}

// Reads the bytes of a chunk without trusting its length for the allocation:
// the buffer grows only with the bytes that actually arrive.
bool readChunkBytes(std::istream& input, int length, std::vector<uint8_t>& bytes)
{
    // A chunk of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB. A false length of 2 GB on a short
    // file fails at the first incomplete step.
    constexpr size_t kStep = size_t{1} << 20;
    const size_t total = static_cast<size_t>(length);
    bytes.clear();
    while (bytes.size() < total) {
        const size_t offset = bytes.size();
        const size_t step = std::min(kStep, total - offset);
        bytes.resize(offset + step);
        input.read(reinterpret_cast<char*>(bytes.data() + offset), static_cast<std::streamsize>(step));
        if (static_cast<size_t>(input.gcount()) != step)
            return false;
    }
    return true;
}

// Strokes without points are left out.
void replayDocument(const InkDocument& document, DocumentHandler& handler)
{
    for (const InkPage& page : document.pages) {
        handler.startPage();
        // Stored values are fixed-point numbers: lengths in 1/256 and matrix factors in 1/65536,
        // so a thickness of 128 is sent as 0.5 and a factor of 65536 as 1.
        handler.setPageSize(page.width / 256.0, page.height / 256.0);
        handler.setPageAddress(page.address[0], page.address[1], page.address[2], page.address[3]);
        handler.startInk();
        for (const InkStroke& stroke : page.strokes.strokes) {
            if (stroke.points.empty())
                continue;
            handler.startStroke();
            handler.setStartTime(stroke.startTime);
            // Stored points count whole millimetres before scaling, which replaces the 254 set in
            // read for the text form.
            handler.setResolution(25.4);
            handler.setTimeRate(stroke.timeRate);
            handler.setMaxPressure(stroke.maxPressure);
            handler.setColor(stroke.alpha, stroke.red, stroke.green, stroke.blue);
            handler.setPenWidth(stroke.thickness / 256.0);
            handler.setScale(stroke.scaleX / 65536.0, stroke.scaleY / 65536.0);
            handler.setShear(stroke.scaleXY / 65536.0, stroke.scaleYX / 65536.0);
            handler.setTranslation(stroke.translationX / 256.0, stroke.translationY / 256.0);
            for (const InkPoint& p : stroke.points)
                handler.addPoint(p.x, p.y, p.t, p.p);
            handler.endStroke();
        }
        handler.endInk();
        handler.endPage();
    }
}

// A chunk is a name line, a length line and that many bytes. Others are skipped until the ink
// chunk turns up; the first one decides the result, and a file without one is refused.
bool readContainer(std::istream& input, DocumentHandler& handler)
{
    std::string name;
    while (std::getline(input, name)) {
        int length = 0;
        input >> length;
        completeLineEnd(input, input.get());
        if (isLine(name, kInkChunk)) {
            if (input.fail() || length < 1)
                return false;
            if (input.peek() == '\r')
                input.get();
            if (input.peek() == '\n')
                input.get();
            std::vector<uint8_t> bytes;
            if (!readChunkBytes(input, length, bytes))
                return false;
            InkDocument document;
            ByteReader reader(bytes.data(), length);
            document.read(reader);
            // Tested before the replay, so a damaged document sends no page to the handler.
            if (!reader.isOk())
                return false;
            replayDocument(document, handler);
            return true;
        }
        if (length > 0)
            input.ignore(length);
        completeLineEnd(input, input.get());
    }
    return false;
}

} // namespace

bool NotesReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    // Numbers are read with a decimal point whatever locale the caller's stream has.
    ClassicLocaleScope classic(input);
    handler.setResolution(254);
    std::string firstLine;
    if (!std::getline(input, firstLine))
        return false;
    if (isLine(firstLine, "v3.0"))
        return readContainer(input, handler);
    return readTextNotes(input, firstLine, handler);
}

} // namespace qz
