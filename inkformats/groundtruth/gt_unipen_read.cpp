/*
 * Turns UNIPEN lines into strokes, units, a sample text and an encoding name, from a file or from
 * a string. Both sources empty the outputs, feed line after line to handleLine and end in finish;
 * a Reader carries the caller's buffers and the state between lines. The last keyword decides
 * whether a data line is a point, and the syntax decides what a segment line means. Units refer to
 * strokes by number, so finish drops an empty last stroke before it completes the units or aligns
 * the label to them. After a failure, the strokes and units read so far stay with the caller.
 */
#include "gt_unipen.h"

#include "gt_label.h"
#include "gt_line.h"
#include "gt_message.h"
#include "gt_segment.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char outOfMemory[] = "Out of memory\n";

enum class Syntax { full, simple, memory };
enum class Keyword { none, penDown, penUp, other };

struct Reader {
    GtContext* context;
    GtFloatInk* ink;
    Syntax syntax;
    char* encoding;
    size_t encodingSize;
    char* text;
    size_t textSize;
    uint32_t* unitCount;
    GtUnit** units;
    char* message;
    size_t messageSize;
    // The encoding name whole, whatever room the caller's buffer has.
    char encodingName[256] = {};
    Keyword last = Keyword::none;
    bool segmentSeen = false;
    uint32_t lastImplicitUnit = gtNoStroke;
    uint32_t unitCapacity = 0; // units that *units has room for

    // Memory input can do without an ink; its units then count zero strokes.
    bool wantUnits() const { return unitCount && units && (ink || syntax == Syntax::memory); }
    // Always gives false, so a caller can report and return in one expression.
    bool fail(const char* text)
    {
        gtSetMessage(message, messageSize, "%s", text);
        return false;
    }
};

// The reader's own copy is kept because finish needs the name even when the caller gave no buffer
// for it or a short one.
void setEncoding(Reader& r, const char* name, size_t n)
{
    gtCopyText(r.encodingName, sizeof r.encodingName, name, n);
    gtCopyText(r.encoding, r.encodingSize, name, n);
}

// What every read empties before it looks at its input.
void emptyOutputs(Reader& r)
{
    gtCopyText(r.text, r.textSize, "", 0);
    gtClearMessage(r.message, r.messageSize);
    if (r.unitCount)
        *r.unitCount = 0;
    // The old pointer is overwritten, not released, so units from an earlier read must be freed
    // before the next one.
    if (r.units)
        *r.units = nullptr;
}

// Runs only once there is input to read: a file that cannot be opened, or an empty string, leaves
// the ink and the encoding buffer untouched. The default encoding holds until an .ENCODING line
// replaces it.
void startInput(Reader& r, const char* defaultEncoding)
{
    if (r.ink)
        gtInkClear(r.ink);
    setEncoding(r, defaultEncoding, std::strlen(defaultEncoding));
}

bool lastStrokeEmpty(const GtFloatInk* ink)
{
    return ink->strokeCount > 0 && gtInkStrokeBegin(ink, ink->strokeCount - 1) == gtInkStrokeEnd(ink, ink->strokeCount - 1);
}

bool penDown(Reader& r)
{
    r.last = Keyword::penDown;
    // An open stroke without points is used again, so repeated .PEN_DOWN lines do not pile up
    // empty strokes.
    if (!r.ink || lastStrokeEmpty(r.ink))
        return true;
    return gtInkStartStroke(r.context, r.ink) || r.fail(outOfMemory);
}

// A unit of one range that begins at stroke begin, appended to the units.
bool appendSpanUnit(Reader& r, uint32_t begin)
{
    GtContext* context = r.context;
    const uint32_t count = *r.unitCount;
    GtUnit* unit = gtAppendUnit(context, r.units, count, &r.unitCapacity, true);
    if (!unit)
        return r.fail(outOfMemory);
    // The range starts out empty, from begin to begin; the next segment line or finish sets its
    // end.
    if (!gtUnitSetRange(context, unit, begin, begin, gtUnitCharacter)) {
        // The count has not been raised yet, so gtFreeUnits could not know of these arrays. They
        // are released here and the slot is emptied.
        if (unit->beginStrokes)
            context->memory->release(context, unit->beginStrokes);
        if (unit->endStrokes)
            context->memory->release(context, unit->endStrokes);
        *unit = GtUnit{};
        return r.fail(outOfMemory);
    }
    *r.unitCount = count + 1;
    return true;
}

// A segment line of memory input ends the open unit and starts the next one,
// once strokes have been read.
bool memorySegment(Reader& r)
{
    if (!r.wantUnits())
        return true;
    const uint32_t strokes = r.ink ? r.ink->strokeCount : 0;
    // The first segment line opens a unit at stroke 0, even if strokes came before it.
    if (*r.unitCount == 0)
        return appendSpanUnit(r, 0);
    GtUnit& previous = (*r.units)[*r.unitCount - 1];
    if (strokes < previous.beginStrokes[0])
        previous.beginStrokes[0] = strokes;
    // Further segment lines before the first stroke add nothing; the unit already open goes on.
    if (strokes == 0)
        return true;
    // End strokes are exclusive here. With segment lines at 0 and 3 strokes and 5 strokes in all,
    // the units are 0 to 3 and 3 to 5.
    previous.endStrokes[0] = strokes;
    return appendSpanUnit(r, strokes);
}

bool unitLine(Reader& r, const char* line, const char* rest, int32_t kind)
{
    if (!r.wantUnits())
        return true;
    const uint32_t before = *r.unitCount;
    if (!gtParseUnitLine(r.context, r.ink, line, rest, r.unitCount, r.units, &r.lastImplicitUnit, r.message,
                         r.messageSize, &r.unitCapacity))
        return false;
    // The line may have added no unit, so the count is compared first. The new unit stands at the
    // old count; gtUnitUnknown leaves the kind as the parser set it.
    if (kind != gtUnitUnknown && *r.unitCount > before)
        (*r.units)[before].kind = kind;
    return true;
}

bool segment(Reader& r, const char* line, const char* rest)
{
    switch (r.syntax) {
    case Syntax::memory:
        return memorySegment(r);
    case Syntax::full:
        // Null unit pointers tell the parser that only the sample's text is wanted.
        return gtParseSegmentLine(r.context, r.ink, rest, r.text, r.textSize, r.wantUnits() ? r.unitCount : nullptr,
                                  r.wantUnits() ? r.units : nullptr, &r.unitCapacity);
    case Syntax::simple:
        if (r.segmentSeen)
            return unitLine(r, line, rest, gtUnitUnknown);
        // Set even when the line holds no quoted text or the caller wants none, since the next
        // segment line is a unit in either case.
        r.segmentSeen = true;
        if (r.text && r.textSize > 0) {
            const char* quoted = nullptr;
            size_t length = 0;
            if (gtQuotedText(line, &quoted, &length))
                gtCopyText(r.text, r.textSize, quoted, length);
        }
        return true;
    }
    return true;
}

bool keywordLine(Reader& r, const char* line)
{
    const char* keyword = line + 1;
    const char* keywordEnd = gtWordEnd(keyword);
    if (gtSpanIs(keyword, keywordEnd, "PEN_DOWN"))
        return penDown(r);
    if (gtSpanIs(keyword, keywordEnd, "PEN_UP")) {
        r.last = Keyword::penUp;
        return true;
    }
    // Any other keyword ends the run of coordinates: numbers after it are not taken as points
    // until the next .PEN_DOWN.
    r.last = Keyword::other;
    if (gtSpanIs(keyword, keywordEnd, "ENCODING")) {
        const char* name = gtSkipBlanks(keywordEnd);
        const char* nameEnd = gtWordEnd(name);
        // The file's spelling is turned into the usual encoding name; other names pass through
        // unchanged.
        if (gtSpanIs(name, nameEnd, "UTF8"))
            setEncoding(r, "UTF-8", 5);
        else
            setEncoding(r, name, static_cast<size_t>(nameEnd - name));
        return true;
    }
    // Steps over one blank at most, and never past the terminator when the keyword ends the line.
    if (gtSpanIs(keyword, keywordEnd, "SEGMENT"))
        return segment(r, line, gtIsBlank(*keywordEnd) ? keywordEnd + 1 : keywordEnd);
    if (gtSpanIs(keyword, keywordEnd, "DIACRITIC") && r.syntax != Syntax::memory)
        return unitLine(r, line, keywordEnd, gtUnitDiacritic);
    return true;
}

bool hasText(const char* line)
{
    for (; *line; ++line)
        if (!gtIsBlank(*line) && *line != '\r' && *line != '\n')
            return true;
    return false;
}

bool dataLine(Reader& r, const char* line)
{
    if (!r.ink)
        return true;
    if (r.last == Keyword::penDown) {
        float x = 0, y = 0;
        // Only the first two columns count: "10 20 5" adds the point 10, 20. A line that does not
        // start with two numbers is passed over.
        if (std::sscanf(line, "%f %f", &x, &y) != 2)
            return true;
        return gtFloatInkAddPoint(r.context, r.ink, x, y) || r.fail(outOfMemory);
    }
    // Stray text stops the read only for file input with a message buffer to report it in. After
    // .PEN_UP, in memory input or without that buffer it is ignored.
    if (r.last == Keyword::penUp || r.syntax == Syntax::memory || !r.message || r.messageSize == 0 ||
        !hasText(line))
        return true;
    gtSetMessage(r.message, r.messageSize, "Unexpected line: %s", line);
    return false;
}

bool handleLine(Reader& r, const char* line, bool first)
{
    // A UTF-8 byte order mark would hide the dot or hash sign that tells what kind of line this
    // is.
    if (first && std::strncmp(line, "\xEF\xBB\xBF", 3) == 0)
        line += 3;
    if (line[0] == '#')
        return true;
    if (line[0] == '.')
        return keywordLine(r, line);
    return dataLine(r, line);
}

bool finish(Reader& r)
{
    // A .PEN_DOWN without points leaves such a stroke. It must go before the stroke count is used
    // below.
    if (r.ink && lastStrokeEmpty(r.ink))
        gtInkDropLastStroke(r.ink);
    if (r.syntax == Syntax::memory) {
        if (r.wantUnits() && *r.unitCount > 0) {
            const uint32_t strokes = r.ink ? r.ink->strokeCount : 0;
            GtUnit& last = (*r.units)[*r.unitCount - 1];
            if (last.beginStrokes[0] > strokes)
                last.beginStrokes[0] = strokes;
            last.endStrokes[0] = strokes;
            for (uint32_t u = 0; u < *r.unitCount; ++u) {
                GtUnit& unit = (*r.units)[u];
                // A unit that got no strokes, such as 3 to 3, stands for a space; 3 to 5 is a
                // character.
                unit.kind = unit.beginStrokes[0] == unit.endStrokes[0] ? gtUnitSpace : gtUnitCharacter;
            }
        }
    } else if (r.wantUnits() && *r.unitCount > 0) {
        // The label is taken from the caller's text buffer, where the segment lines put it;
        // without a buffer it is empty.
        const char* text = r.text && r.textSize > 0 ? r.text : "";
        if (!gtAlignLabelToUnits(r.context, r.ink, text, r.encodingName, r.unitCount, r.units, r.message,
                                 r.messageSize))
            return false;
    }
    // With an ink, input that gave no stroke counts as a failed read; without one there is nothing
    // to judge by.
    return !r.ink || r.ink->strokeCount >= 1;
}

bool readFile(Reader& r, const char* path)
{
    emptyOutputs(r);
    FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        gtSetMessage(r.message, r.messageSize, "Failed to open the unipen file %s\n", path ? path : "");
        return false;
    }
    startInput(r, "windows-1252");
    char* line = nullptr;
    size_t capacity = 0;
    bool ok = true;
    bool first = true;
    for (;;) {
        // getline returns -1 both at the end and on failure. The end is tested first, and errno,
        // cleared here, then tells lack of memory from a read error.
        errno = 0;
        if (getline(&line, &capacity, file) < 0) {
            if (std::feof(file))
                break;
            if (errno == ENOMEM)
                r.fail(outOfMemory);
            else
                gtSetMessage(r.message, r.messageSize, "Failed to read the unipen file %s\n", path);
            ok = false;
            break;
        }
        if (!handleLine(r, line, first)) {
            ok = false;
            break;
        }
        first = false;
    }
    // getline allocates with malloc, so this buffer goes to free and not to the context's memory
    // service; it may be allocated even when getline failed.
    std::free(line);
    std::fclose(file);
    return ok && finish(r);
}

Reader makeReader(GtContext* context, GtFloatInk* ink, Syntax syntax, char* encoding, size_t encodingSize,
                  char* text, size_t textSize, uint32_t* unitCount, GtUnit** units, char* message,
                  size_t messageSize)
{
    // The values fill the fields in the order of their declaration, so a new field without an
    // initializer has to be added here too. The remaining fields take their own initializers.
    return Reader{context, ink, syntax, encoding, encodingSize, text, textSize, unitCount, units, message,
                  messageSize};
}

} // namespace

bool gtReadUnipenFile(GtContext* context, GtFloatInk* ink, const char* path, char* encoding, size_t encodingSize,
                      char* text, size_t textSize, uint32_t* unitCount, GtUnit** units, char* message,
                      size_t messageSize)
{
    Reader r = makeReader(context, ink, Syntax::full, encoding, encodingSize, text, textSize, unitCount, units,
                          message, messageSize);
    return readFile(r, path);
}

bool gtReadUnipenFileSimple(GtContext* context, GtFloatInk* ink, const char* path, char* encoding,
                            size_t encodingSize, char* text, size_t textSize, uint32_t* unitCount, GtUnit** units,
                            char* message, size_t messageSize)
{
    Reader r = makeReader(context, ink, Syntax::simple, encoding, encodingSize, text, textSize, unitCount, units,
                          message, messageSize);
    return readFile(r, path);
}

bool gtReadUnipenText(GtContext* context, GtFloatInk* ink, const char* input, char* encoding, size_t encodingSize,
                      char* text, size_t textSize, uint32_t* unitCount, GtUnit** units, char* message,
                      size_t messageSize)
{
    Reader r = makeReader(context, ink, Syntax::memory, encoding, encodingSize, text, textSize, unitCount, units,
                          message, messageSize);
    emptyOutputs(r);
    // Gives false without a message, with the outputs already emptied.
    if (!input || !*input)
        return false;
    startInput(r, "UTF-8");
    // Each line, with its line feed, is copied out so that it ends like a file line.
    char* line = nullptr;
    size_t capacity = 0;
    bool ok = true;
    bool first = true;
    for (const char* p = input; ok && *p;) {
        const char* feed = std::strchr(p, '\n');
        // Counts the line feed if there is one: "ab\ncd" gives pieces of 3 and 2 bytes.
        const size_t n = feed ? static_cast<size_t>(feed - p) + 1 : std::strlen(p);
        // One byte more than the piece, for the terminator. The buffer only grows and is shared by
        // all lines.
        if (n + 1 > capacity) {
            void* grown = context->memory->reallocate(context, line, 1, n + 1);
            if (!grown) {
                ok = r.fail(outOfMemory);
                break;
            }
            line = static_cast<char*>(grown);
            capacity = n + 1;
        }
        std::memcpy(line, p, n);
        line[n] = '\0';
        ok = handleLine(r, line, first);
        first = false;
        p += n;
    }
    if (line)
        context->memory->release(context, line);
    return ok && finish(r);
}
