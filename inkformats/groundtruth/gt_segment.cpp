/*
 * Turns the segment lines of UNIPEN files into units: a kind, ranges of strokes with optional
 * points, and a label. There are two line readers. gtParseSegmentLine is strict, reads the label
 * as a value first and stores the last stroke as written; gtParseUnitLine is lenient, takes the
 * quoted text as label and stores ends that are exclusive. Both take a slot from gtAppendUnit,
 * which does not raise the count; the reader raises it once the line is complete and otherwise
 * releases the slot's arrays.
 */
#include "gt_segment.h"

#include "gt_growth.h"
#include "gt_line.h"
#include "gt_message.h"

#include <climits>
#include <cstring>

namespace {

// The index is the unit kind, so the order has to match the gtUnit constants; a new name needs its
// constant in the same place.
const char* const kindNames[] = {
    "unknown",        "space",         "diacritic",        "CHARACTER",         "WORD",
    "SENTENCE",       "LINE_SEGMENT",  "paragraph",        "text-block",        "text-erased",
    "text-drawing",   "bullet",        "sentence-body",    "parenthesis",       "left-parenthesis",
    "right-parenthesis", "frame",      "drawing",          "ELLIPTIC_ARC",      "STRAIGHT_ARROW",
    "CURVED_ARROW",   "fractional-date", "erasure",        "surround",          "underline",
    "strike-out",     "cross-out",     "horizontal-separator", "other",         "patient-id",
    "patient-name",   "symptoms",      "prescription",     "Equation",
};
constexpr int32_t kindCount = static_cast<int32_t>(sizeof kindNames / sizeof kindNames[0]);

int32_t kindFromSpan(const char* begin, const char* end)
{
    // Starts at the diacritic and so never finds "unknown" or "space"; levelKind tests for "space"
    // itself. Case matters, which is why "Character" and "Word" are tried separately.
    for (int32_t kind = gtUnitDiacritic; kind < kindCount; ++kind)
        if (gtSpanIs(begin, end, kindNames[kind]))
            return kind;
    if (gtSpanIs(begin, end, "Character"))
        return gtUnitCharacter;
    if (gtSpanIs(begin, end, "Word"))
        return gtUnitWord;
    return gtUnitUnknown;
}

// The kind a level gives on a unit line: "space", or one of the table.
int32_t levelKind(const char* begin, const char* end)
{
    return gtSpanIs(begin, end, "space") ? gtUnitSpace : kindFromSpan(begin, end);
}

int32_t saturate(long long v)
{
    // Values outside the range go to its nearest end instead of wrapping.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Reads [blanks][sign]digits at p without passing end; false without digits.
bool scanInteger(const char*& p, const char* end, int32_t* value)
{
    // Works on a copy, so p stays where it was if there are no digits.
    const char* q = p;
    while (q < end && (gtIsBlank(*q) || *q == '\r' || *q == '\n' || *q == '\v' || *q == '\f'))
        ++q;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q == end || *q < '0' || *q > '9')
        return false;
    // Digits are added only while the value still fits 32 bits, so the wider type cannot overflow,
    // yet the rest are passed over: "99999999999" stops at 9999999999 and is saturated to
    // 2147483647.
    long long v = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q)
        if (v <= INT32_MAX)
            v = v * 10 + (*q - '0');
    *value = saturate(negative ? -v : v);
    p = q;
    return true;
}

bool isStop(char c, const char* stops)
{
    for (; *stops; ++stops)
        if (c == *stops)
            return true;
    return false;
}

// A number of a delineation: the characters up to one of stops or end, which
// must all make the number.
bool readNumber(const char*& p, const char* end, const char* stops, int32_t* value)
{
    const char* q = p;
    while (q < end && !isStop(*q, stops))
        ++q;
    // The scan must end exactly at the stop, so "12x" is refused, as is an empty number. p moves
    // only on success.
    const char* r = p;
    if (!scanInteger(r, q, value) || r != q)
        return false;
    p = q;
    return true;
}

template <class T>
bool growArray(GtContext* context, T** array, uint32_t count)
{
    // On failure the old array stays in place and still belongs to the unit.
    void* grown = context->memory->reallocate(context, *array, sizeof(T), count);
    if (!grown)
        return false;
    *array = static_cast<T*>(grown);
    return true;
}

// Room for n more ranges, made at once: a delineation may hold many.
bool growRanges(GtContext* context, GtUnit* unit, uint32_t n)
{
    if (n > UINT32_MAX - unit->rangeCount)
        return false;
    const uint32_t total = unit->rangeCount + n;
    // If a later array cannot grow, the earlier ones are just longer than needed; rangeCount is
    // unchanged and still tells how many entries are filled.
    return growArray(context, &unit->beginStrokes, total) && growArray(context, &unit->endStrokes, total) &&
           growArray(context, &unit->beginPoints, total) && growArray(context, &unit->endPoints, total);
}

// Adds the ranges of a list such as "0-3,5:2-7:9": strokes 0 to 3 without points, then stroke 5
// point 2 to stroke 7 point 9. A single number "4" is both first and last. An empty element, as
// after a trailing comma, fails; ranges read before the bad element stay in the unit.
bool parseDelineation(GtContext* context, const char* p, const char* end, GtUnit* unit)
{
    // One element more than there are commas, which is also the most the loop below can store.
    uint32_t elements = 1;
    for (const char* c = p; c < end; ++c)
        if (*c == ',' && ++elements == UINT32_MAX)
            return false;
    if (!growRanges(context, unit, elements))
        return false;
    for (;;) {
        int32_t first = 0;
        if (!readNumber(p, end, ":-,", &first))
            return false;
        int32_t last = first;
        int32_t beginPoint = gtNoPointIndex;
        int32_t endPoint = gtNoPointIndex;
        if (p < end && *p == ':') {
            ++p;
            // A begin point must be followed by "-" and an end stroke, so "5:2" alone is refused.
            if (!readNumber(p, end, "-", &beginPoint) || p == end)
                return false;
        }
        if (p < end && *p == '-') {
            ++p;
            if (!readNumber(p, end, ":,", &last))
                return false;
            if (p < end && *p == ':') {
                ++p;
                if (!readNumber(p, end, ",", &endPoint))
                    return false;
            }
        }
        // The new range goes behind those the unit already has, and it is counted only after all
        // four entries are written.
        const uint32_t r = unit->rangeCount;
        unit->beginStrokes[r] = static_cast<uint32_t>(first);
        unit->endStrokes[r] = static_cast<uint32_t>(last);
        unit->beginPoints[r] = beginPoint;
        unit->endPoints[r] = endPoint;
        ++unit->rangeCount;
        if (p == end)
            return true;
        if (*p != ',')
            return false;
        ++p;
    }
}

// Resets the unit as well as freeing its memory, so that no pointer to released memory stays in
// the slot.
void releaseUnitArrays(GtContext* context, GtUnit* unit)
{
    GtMemoryServices const* memory = context->memory;
    if (unit->beginStrokes) memory->release(context, unit->beginStrokes);
    if (unit->endStrokes) memory->release(context, unit->endStrokes);
    if (unit->beginPoints) memory->release(context, unit->beginPoints);
    if (unit->endPoints) memory->release(context, unit->endPoints);
    if (unit->label) memory->release(context, unit->label);
    *unit = GtUnit{};
}

char* copyLabel(GtContext* context, const char* text, size_t n)
{
    char* label = static_cast<char*>(context->memory->allocate(context, 1, n + 1));
    if (label) {
        // An empty label gives a string of just the terminator, and the text is not touched.
        if (n)
            std::memcpy(label, text, n);
        label[n] = '\0';
    }
    return label;
}

uint32_t strokeCountOf(const GtFloatInk* ink)
{
    return ink ? ink->strokeCount : 0;
}

// "?" followed by " ?" and the end of the line: a segment without label.
bool unlabelledQuality(const char* p)
{
    // p stands behind the first question mark. The second character is read only if the first is a
    // blank, so the test does not run past the terminator.
    if (p[0] != ' ' || p[1] != '?')
        return false;
    p += 2;
    if (*p == '\r')
        ++p;
    return *p == '\n' || *p == '\0';
}

} // namespace

// Gives a cleared slot at index count; the caller raises its count when the unit is complete. The
// pointer holds only until the next append, which may move the array.
GtUnit* gtAppendUnit(GtContext* context, GtUnit** units, uint32_t count, uint32_t* capacity, bool zeroedFirst)
{
    if (count == UINT32_MAX)
        return nullptr;
    // Without a capacity the array is resized for every unit. With one it grows only when full, to
    // the length gtAppendCapacity gives.
    if (!capacity || !*units || count >= *capacity) {
        const uint32_t length = capacity && *units ? gtAppendCapacity(count + 1u, *capacity) : count + 1u;
        void* grown = zeroedFirst && !*units ? context->memory->allocateZeroed(context, sizeof(GtUnit), length)
                                             : context->memory->reallocate(context, *units, sizeof(GtUnit), length);
        // *units is not changed on failure, so the units so far remain valid.
        if (!grown)
            return nullptr;
        *units = static_cast<GtUnit*>(grown);
        if (capacity)
            *capacity = length;
    }
    GtUnit* unit = *units + count;
    *unit = GtUnit{};
    return unit;
}

const char* gtUnitKindName(int32_t kind)
{
    // Kinds outside the table and gtUnitUnknown itself both give "unknown".
    return kind >= gtUnitSpace && kind < kindCount ? kindNames[kind] : kindNames[gtUnitUnknown];
}

int32_t gtUnitKindFromName(const char* name)
{
    return name ? kindFromSpan(name, name + std::strlen(name)) : gtUnitUnknown;
}

// A false result can leave the unit with the ranges read before the fault; the caller still has to
// release them.
bool gtParseDelineation(GtContext* context, const char* text, GtUnit* unit)
{
    return text && unit && parseDelineation(context, text, text + std::strlen(text), unit);
}

// Does one of two jobs, depending on the level: "?", WORD and CHARACTER lines can only supply the
// sample text, while the other known kinds add a unit. Lines that are of no interest return true;
// false means a malformed line or a failed allocation.
bool gtParseSegmentLine(GtContext* context, const GtFloatInk* ink, const char* text, char* sampleText,
                        size_t sampleTextSize, uint32_t* unitCount, GtUnit** units, uint32_t* unitCapacity)
{
    const char* level = text;
    const char* levelEnd = gtWordEnd(level);
    if (gtSpanIs(level, levelEnd, "?") || gtSpanIs(level, levelEnd, "WORD") ||
        gtSpanIs(level, levelEnd, "CHARACTER")) {
        // An empty buffer means that no sample text has been found yet, so the first line with a
        // non-empty text wins.
        if (!sampleText || sampleTextSize == 0 || sampleText[0] != '\0')
            return true;
        // Past the delineation and the quality to the label field.
        const char* field = gtSkipBlanks(levelEnd);
        field = gtSkipBlanks(gtWordEnd(field));
        field = gtSkipBlanks(gtWordEnd(field));
        // A question mark in place of the label means there is no text to take.
        if (*field == '?')
            return false;
        const char* quoted = nullptr;
        size_t length = 0;
        if (gtQuotedText(field, &quoted, &length))
            gtCopyText(sampleText, sampleTextSize, quoted, length);
        return true;
    }
    if (!unitCount || !units)
        return true;
    const int32_t kind = levelKind(level, levelEnd);
    if (kind == gtUnitUnknown)
        return true;
    // Exactly one blank or tab is expected here, and the delineation starts right behind it.
    if (!gtIsBlank(*levelEnd))
        return false;
    const char* delineation = levelEnd + 1;
    const char* delineationEnd = gtWordEnd(delineation);
    // The terminator is tested first because the next character would lie behind the end of the
    // string. The quality must be a question mark.
    if (*delineationEnd == '\0' || delineationEnd[1] != '?')
        return false;
    // Decided before a slot is taken, so a segment without a label adds no unit.
    if (unlabelledQuality(delineationEnd + 2))
        return true;

    GtUnit* unit = gtAppendUnit(context, units, *unitCount, unitCapacity, false);
    if (!unit)
        return false;
    unit->kind = kind;
    if (!parseDelineation(context, delineation, delineationEnd, unit)) {
        releaseUnitArrays(context, unit);
        return false;
    }
    const uint32_t strokes = strokeCountOf(ink);
    // Fills in the points the line left out: 0 for the begin, and for the end the distance between
    // the stroke's bounds, so bounds of 120 and 150 give 30. If the end stroke is not in the ink,
    // the end point stays gtNoPointIndex.
    for (uint32_t r = 0; r < unit->rangeCount; ++r) {
        if (unit->beginPoints[r] == gtNoPointIndex)
            unit->beginPoints[r] = 0;
        const uint32_t endStroke = unit->endStrokes[r];
        if (unit->endPoints[r] == gtNoPointIndex && endStroke < strokes)
            unit->endPoints[r] = static_cast<int32_t>(gtInkStrokeEnd(ink, endStroke) - gtInkStrokeBegin(ink, endStroke));
    }
    // The field starts past the quality and one blank.
    const char* field = delineationEnd[2] == '\0' ? delineationEnd + 2 : delineationEnd + 3;
    // A unit of this reader must have a label, so without one the whole unit is dropped.
    if (!gtParseSegmentLabel(context, field, &unit->label)) {
        releaseUnitArrays(context, unit);
        return false;
    }
    ++*unitCount;
    return true;
}

// Looks up the member "Label" through a member reference. The caller releases the object returned;
// null means there is no value, class or such member.
GtObject* gtUnitGetLabelMember(GtContext* context, GtValue* value)
{
    GtClass* memberClass = context->objects->classOf(context, gtClassMemberReference);
    const auto* ops = static_cast<const GtMemberClassOperations*>(
        context->objects->classOperations(context, gtClassMemberReference));
    if (!value || !memberClass || !ops)
        return nullptr;
    const GtMemberReference reference{value, "Label"};
    GtObject* member = context->objects->wrap(context, memberClass, &reference, sizeof reference);
    // A reference can be made even if the structure has no such member, so its target is checked
    // before it is handed out.
    if (member && !ops->target(context, member)) {
        context->objects->releaseObject(context, member);
        return nullptr;
    }
    return member;
}

namespace {

// The label of a parsed value: a text (which may itself hold a value) or the
// text member "Label" of a structure. Takes over value.
bool labelOfValue(GtContext* context, GtValue* value, char** label)
{
    const GtValueServices* values = context->values;
    // Each turn looks at one value; only a text that holds another value leads to a further turn.
    // Every other way out ends at the release below.
    for (;;) {
        const GtValueKind kind = values->kind(context, value);
        if (kind == gtValueKindText) {
            size_t n = 0;
            const char* text = values->text(context, value, &n);
            // A text that is itself a value stands for that value.
            char* copy = copyLabel(context, text, n);
            if (!copy)
                break;
            // The parser works on a terminated string, so a text with a zero byte inside would be
            // read only in part; it is taken as plain text instead.
            GtValue* inner = std::strlen(copy) == n ? values->parseValue(context, copy, 0) : nullptr;
            if (inner) {
                // The inner value takes the place of the outer one, which is released here so that
                // just one value is ever held.
                context->memory->release(context, copy);
                values->releaseValue(context, value);
                value = inner;
                continue;
            }
            *label = copy;
        } else if (kind == gtValueKindStructure) {
            if (GtObject* member = gtUnitGetLabelMember(context, value)) {
                const auto* ops = static_cast<const GtMemberClassOperations*>(
                    context->objects->classOperations(context, gtClassMemberReference));
                const GtValue* target = ops->target(context, member);
                if (values->kind(context, target) == gtValueKindText) {
                    size_t n = 0;
                    const char* text = values->text(context, target, &n);
                    *label = copyLabel(context, text, n);
                }
                // The reference points at the value, so it is released before the value is.
                context->objects->releaseObject(context, member);
            }
        }
        break;
    }
    values->releaseValue(context, value);
    // *label was null on entry, so it is set only if a text was found and copied.
    return *label != nullptr;
}

// A field the value parser does not take: past two blanks (the first
// character not looked at), from the next double quote up to the sixth
// character before the line end.
bool labelOfText(GtContext* context, const char* field, char** label)
{
    if (*field == '\0')
        return false;
    const char* end = gtLineEnd(field);
    if (end == field)
        return false;
    // Only the space character counts here, not the tab. Fewer than two of them before the line
    // end is a failure.
    const char* p = field + 1;
    for (int blanks = 0; blanks < 2; ++blanks) {
        while (p < end && *p != ' ')
            ++p;
        if (p == end)
            return false;
        ++p;
    }
    const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
    if (!quote)
        return false;
    // With 8 characters between the quote and the line end, the label is the first 2. The length
    // is signed, so a tail that is too short shows up as a negative number.
    const ptrdiff_t length = (end - (quote + 1)) - 6;
    if (length < 0)
        return false;
    *label = copyLabel(context, quote + 1, static_cast<size_t>(length));
    return *label != nullptr;
}

} // namespace

bool gtParseSegmentLabel(GtContext* context, const char* field, char** label)
{
    *label = nullptr;
    // The value parser gets the first try. If it accepts the field, its result is final, even when
    // it holds no label; the plain text reading is only for fields it refuses.
    if (!field)
        return false;
    if (GtValue* value = context->values->parseValue(context, field, 0))
        return labelOfValue(context, value, label);
    return labelOfText(context, field, label);
}

// Adds a unit for each line, also when the level is unknown or there is no quoted text. A line
// without a delineation is implicit: its unit starts at the current stroke count and ends where
// the next such line finds the ink.
bool gtParseUnitLine(GtContext* context, const GtFloatInk* ink, const char* line, const char* text,
                     uint32_t* unitCount, GtUnit** units, uint32_t* lastImplicitUnit, char* message,
                     size_t messageSize, uint32_t* unitCapacity)
{
    static const char outOfMemory[] = "Out of memory\n";
    const char* level = gtSkipBlanks(text);
    const char* levelEnd = gtWordEnd(level);
    const char* p = gtSkipBlanks(levelEnd);
    const bool implicit = gtIsLineEnd(*p) || *p == '?';
    const char* delineationEnd = p;
    uint32_t ranges = 1;
    if (!implicit) {
        // The delineation may contain blanks, as in "0, 2-3", so it runs on to the quality, a
        // quote, a tab or the line end.
        while (!gtIsLineEnd(*delineationEnd) && *delineationEnd != '?' && *delineationEnd != '"' &&
               *delineationEnd != '\t')
            ++delineationEnd;
        // Drops the blank that separates the delineation from the quality.
        if (delineationEnd > p && delineationEnd[-1] == ' ')
            --delineationEnd;
        for (const char* c = p; c < delineationEnd; ++c)
            if (*c == ',' && ranges < UINT32_MAX)
                ++ranges;
    }

    const uint32_t count = *unitCount;
    GtUnit* unit = gtAppendUnit(context, units, count, unitCapacity, true);
    if (!unit) {
        gtSetMessage(message, messageSize, outOfMemory);
        return false;
    }
    unit->rangeCount = ranges;
    unit->beginStrokes = static_cast<uint32_t*>(context->memory->allocate(context, sizeof(uint32_t), ranges));
    unit->endStrokes = static_cast<uint32_t*>(context->memory->allocate(context, sizeof(uint32_t), ranges));
    unit->beginPoints = static_cast<int32_t*>(context->memory->allocate(context, sizeof(int32_t), ranges));
    unit->endPoints = static_cast<int32_t*>(context->memory->allocate(context, sizeof(int32_t), ranges));
    if (!unit->beginStrokes || !unit->endStrokes || !unit->beginPoints || !unit->endPoints) {
        releaseUnitArrays(context, unit);
        gtSetMessage(message, messageSize, outOfMemory);
        return false;
    }
    // No points are read from this kind of line, so both ends are marked as unknown.
    for (uint32_t r = 0; r < ranges; ++r)
        unit->beginPoints[r] = unit->endPoints[r] = gtNoPointIndex;

    const uint32_t strokes = strokeCountOf(ink);
    uint32_t noImplicit = gtNoStroke;
    // Kept as an index, since appending may move the array. Without the caller's variable a local
    // one is used, which names no unit to close.
    uint32_t* open = lastImplicitUnit ? lastImplicitUnit : &noImplicit;
    if (implicit) {
        // Closes the implicit unit before this one. With lines at stroke counts 0, 4 and 4, the
        // first unit becomes [0, 4); the second stays [4, 4) and, having no ink, is made a space.
        if (*open != gtNoStroke && *open < count && (*units)[*open].rangeCount > 0) {
            GtUnit& previous = (*units)[*open];
            previous.endStrokes[0] = strokes;
            if (previous.beginStrokes[0] == previous.endStrokes[0])
                previous.kind = gtUnitSpace;
        }
        *open = count;
        // Left empty for now; the end is moved when the next implicit line comes.
        unit->beginStrokes[0] = unit->endStrokes[0] = strokes;
    } else {
        // Each element: no number, S (one stroke) or S, any character, E; ends exclusive.
        const char* element = p;
        for (uint32_t r = 0; r < ranges; ++r) {
            const char* elementEnd = element;
            while (elementEnd < delineationEnd && *elementEnd != ',')
                ++elementEnd;
            const char* q = element;
            int32_t first = 0;
            // "3-5" is stored as 3 and 6, and "4" as 4 and 5. An element without a number keeps
            // its place with gtNoStroke, so the ranges still match the count made from the commas.
            if (scanInteger(q, elementEnd, &first)) {
                int32_t last = first;
                if (q < elementEnd) {
                    ++q; // the separator, whatever it is
                    // With no number behind the separator, as in "3-", the element is a single
                    // stroke.
                    if (!scanInteger(q, elementEnd, &last))
                        last = first;
                }
                unit->beginStrokes[r] = static_cast<uint32_t>(first);
                unit->endStrokes[r] = static_cast<uint32_t>(last) + 1u;
            } else {
                unit->beginStrokes[r] = unit->endStrokes[r] = gtNoStroke;
            }
            // Steps over the comma, but not past the end of the delineation.
            element = elementEnd < delineationEnd ? elementEnd + 1 : elementEnd;
        }
    }

    unit->kind = levelKind(level, levelEnd);
    const char* quoted = nullptr;
    size_t length = 0;
    // Searches from the start of line and not from text, so the first quote of the line opens the
    // label. Without one the label stays null.
    if (gtQuotedText(line, &quoted, &length)) {
        unit->label = copyLabel(context, quoted, length);
        if (!unit->label) {
            releaseUnitArrays(context, unit);
            gtSetMessage(message, messageSize, outOfMemory);
            return false;
        }
    }
    *unitCount = count + 1;
    return true;
}
