// Giving the characters of a label to the units that hold their ink.
#include "gt_label.h"
#include "gt_message.h"
#include "gt_text_rewrite.h"

#include <cstring>

namespace {

// The label bytes in the named encoding as an NFC text, or null.
GtObject* normalizedText(GtContext* context, const char* bytes, size_t length, const char* encodingName)
{
    // The caller owns the text that comes back and has to release it. Null bytes are accepted with
    // length 0, which goes on as an empty label, but not with a greater length.
    const GtTextClassOperations* ops = gtTextClass(context);
    GtEncoding* encoding = context->encodings->encodingByName(context, encodingName);
    if (!ops || !encoding || (length > 0 && !bytes))
        return nullptr;
    GtObject* source = gtTextCreate(context);
    if (!source)
        return nullptr;
    GtObject* text = nullptr;
    if (gtTextSetBytes(context, source, bytes, length, encoding))
        text = ops->normalize(context, source, gtNormalFormC);
    // The source only feeds the normalisation, so it is released whether or not that gave a text.
    context->objects->releaseObject(context, source);
    return text;
}

bool isJoiner(int32_t c)
{
    // In Unicode these are ARABIC TATWEEL and ZERO WIDTH JOINER.
    return c == 0x0640 || c == 0x200D;
}

// Deletes the joiners; with replacePilcrows also turns every paragraph sign
// after the first code point into a blank (a failure there only warns).
bool dropJoiners(GtContext* context, GtObject* text, bool replacePilcrows, char* message, size_t messageSize)
{
    GtTextRewrite pass(context, text);
    bool joinerDropped = false;
    bool first = true;
    // read() gives a negative value at the end. The first flag falls after one code point of any
    // sort, so "¶a¶b" becomes "¶a b", while a paragraph sign behind a leading joiner is already
    // turned into a blank.
    for (int32_t c; (c = pass.read()) >= 0; first = false) {
        if (replacePilcrows && c == 0xB6 && !first) {
            pass.put(' ');
            pass.markChanged();
        } else if (isJoiner(c)) {
            // Not putting the joiner is what deletes it. The flag decides below whether a failed
            // apply() is an error.
            joinerDropped = true;
            pass.markChanged();
        } else {
            pass.put(c);
        }
    }
    if (pass.apply())
        return true;
    // A joiner left in the text would upset the matching of clusters to units, so this failure
    // counts. Without a dropped joiner only paragraph signs were at stake, and the caller may go
    // on.
    if (joinerDropped) {
        gtSetMessage(message, messageSize, "failed to delete ARABIC TATWEEL\n");
        return false;
    }
    gtSetMessage(message, messageSize, "failed to replace SPACE\n");
    return true;
}

// Counts the open-surrounding marks among the first c clusters.
uint64_t countMarks(GtContext* context, GtObject* text, int64_t c)
{
    // A result of 0 from gtTextIsOpenSurrounding is what counts a cluster as a mark. The bytes
    // tested run from clusterStart to the iterator's position, which is the cluster just passed.
    const GtTextClassOperations* ops = gtTextClass(context);
    const char* bytes = ops->bytes(context, text);
    GtClusterIterator it;
    gtClusterIterInit(context, &it, text);
    uint64_t marks = 0;
    for (int64_t k = 0; k < c && gtClusterNext(context, &it) > 0; ++k)
        if (gtTextIsOpenSurrounding(bytes + it.clusterStart.byteOffset,
                                    it.position.byteOffset - it.clusterStart.byteOffset) == 0)
            ++marks;
    return marks;
}

// Gives the first c clusters other than the marks, in order, to the units
// without a label; a label starting with a blank makes its unit a space.
bool giveClusters(GtContext* context, GtObject* text, int64_t c, GtUnit* units, uint64_t unitCount)
{
    // The labels are allocated here and belong to the units afterwards. A failed allocation
    // returns false but leaves the labels given so far in place.
    const GtTextClassOperations* ops = gtTextClass(context);
    const char* bytes = ops->bytes(context, text);
    GtClusterIterator it;
    gtClusterIterInit(context, &it, text);
    uint64_t next = 0;
    for (int64_t k = 0; k < c && gtClusterNext(context, &it) > 0; ++k) {
        const char* cluster = bytes + it.clusterStart.byteOffset;
        // The test for marks has to stay the same as in countMarks: the callers compare the number
        // of units with the clusters less the marks, and a difference would shift the labels along
        // the units.
        const size_t n = it.position.byteOffset - it.clusterStart.byteOffset;
        if (gtTextIsOpenSurrounding(cluster, n) == 0)
            continue;
        // next only moves forward, so clusters and units keep their order and a label that is
        // already there is never replaced.
        while (next < unitCount && units[next].label)
            ++next;
        // Clusters left over once the units run out are dropped, and that is no failure.
        if (next == unitCount)
            break;
        // One byte more than the cluster, for the terminator. A cluster may take several bytes.
        char* label = static_cast<char*>(context->memory->allocate(context, 1, n + 1));
        if (!label)
            return false;
        std::memcpy(label, cluster, n);
        label[n] = '\0';
        units[next].label = label;
        if (label[0] == ' ')
            units[next].kind = gtUnitSpace;
    }
    return true;
}

// One character unit over strokes [0, strokeCount).
GtUnit* makeWholeInkUnit(GtContext* context, uint32_t strokeCount)
{
    // The zeroed unit gives gtFreeUnits defined fields to work on if setting the range fails.
    auto* unit = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), 1));
    if (unit && !gtUnitSetRange(context, unit, 0, strokeCount, gtUnitCharacter)) {
        gtFreeUnits(context, unit, 1);
        return nullptr;
    }
    return unit;
}

} // namespace

// Gives each unit one character of the label, provided the numbers agree. When they differ the
// units stay as they are and the result is still true; false means that the text could not be made
// or cleaned, or that memory ran out.
bool gtContainerAssignLabel(GtContext* context, const char* label, size_t labelLength, uint32_t strokeCount,
                            GtUnit** units, uint64_t* unitCount, const char* encodingName)
{
    GtObject* text = normalizedText(context, label, labelLength, encodingName);
    if (!text)
        return false;
    const GtTextClassOperations* ops = gtTextClass(context);
    bool ok = ops->byteLength(context, text) == 0 || dropJoiners(context, text, false, nullptr, 0);
    // After a failure above the count is 0, and ok keeps the steps below from running.
    const int64_t c = ok ? ops->characterCount(context, text) : 0;
    // A label of a single character needs no segmentation: with no units yet, one unit over the
    // whole ink is made, and the step below can then label it.
    if (ok && c == 1 && *unitCount == 0) {
        GtUnit* unit = makeWholeInkUnit(context, strokeCount);
        ok = unit != nullptr;
        if (ok) {
            // There are no units in the old array, hence the count of 0 when it is given up for
            // the new one.
            gtFreeUnits(context, *units, 0);
            *units = unit;
            *unitCount = 1;
        }
    }
    if (ok && *unitCount > 0 && c >= 0) {
        const uint64_t marks = countMarks(context, text, c);
        // With 4 clusters of which 1 is a mark, 3 units are needed: 4 == 3 + 1.
        if (static_cast<uint64_t>(c) == *unitCount + marks)
            ok = giveClusters(context, text, c, *units, *unitCount);
    }
    context->objects->releaseObject(context, text);
    return ok;
}

// Works in a fixed order: clean the label, make a unit if there is none, close the last character
// unit, tidy the spaces, check the ranges and last hand out the labels. Doubtful ranges and
// numbers that do not agree leave the result true.
bool gtAlignLabelToUnits(GtContext* context, const GtFloatInk* ink, const char* label, const char* encodingName,
                         uint32_t* unitCount, GtUnit** units, char* message, size_t messageSize)
{
    static const char outOfMemory[] = "Out of memory\n";
    if (!unitCount || !units || !encodingName) {
        gtSetMessage(message, messageSize, outOfMemory);
        return false;
    }
    // A null label is taken as an empty one, so the ranges are still tidied and checked.
    GtObject* text = normalizedText(context, label, label ? std::strlen(label) : 0, encodingName);
    if (!text) {
        gtSetMessage(message, messageSize, outOfMemory);
        return false;
    }
    const GtTextClassOperations* ops = gtTextClass(context);
    const uint32_t strokes = ink ? ink->strokeCount : 0;
    // The rewrite is skipped for an empty text, which has nothing to drop.
    if (ops->byteLength(context, text) > 0 && !dropJoiners(context, text, true, message, messageSize)) {
        context->objects->releaseObject(context, text);
        return false;
    }
    const int64_t c = ops->characterCount(context, text);
    if (c == 1 && *unitCount == 0) {
        GtUnit* unit = makeWholeInkUnit(context, strokes);
        if (!unit) {
            context->objects->releaseObject(context, text);
            gtSetMessage(message, messageSize, outOfMemory);
            return false;
        }
        gtFreeUnits(context, *units, 0);
        *units = unit;
        *unitCount = 1;
    }
    GtUnit* list = *units;
    // A null list is treated as empty whatever the count says, so the loops below never index it.
    const uint32_t count = list ? *unitCount : 0;

    // Runs backwards to the last character unit with a single range and stretches it to the end of
    // the ink: with 10 strokes, [7, 9) becomes [7, 10). This also closes a character unit that
    // gtParseUnitLine opened without a delineation, whose end no later line has set.
    for (uint32_t u = count; u-- > 0;) {
        if (list[u].kind == gtUnitCharacter && list[u].rangeCount == 1 && list[u].endStrokes) {
            list[u].endStrokes[0] = strokes;
            break;
        }
    }

    for (uint32_t u = 0; u < count; ++u) {
        GtUnit& unit = list[u];
        if (!unit.beginStrokes || !unit.endStrokes)
            continue;
        if (unit.kind == gtUnitSpace) {
            // A space may keep one empty range such as [4, 4), which marks its place between
            // strokes. With any other ranges, such as [4, 6), it would claim ink, so all of them
            // are set to gtNoStroke.
            if (unit.rangeCount > 0 && !(unit.rangeCount == 1 && unit.beginStrokes[0] == unit.endStrokes[0]))
                for (uint32_t r = 0; r < unit.rangeCount; ++r)
                    unit.beginStrokes[r] = unit.endStrokes[r] = gtNoStroke;
            continue;
        }
        for (uint32_t r = 0; r < unit.rangeCount; ++r) {
            // Ends are exclusive, so end may equal the stroke count but begin may not. A bad range
            // is only reported and stays in the unit; each message replaces the one before it, so
            // the last one is what the caller reads.
            const uint32_t begin = unit.beginStrokes[r], end = unit.endStrokes[r];
            if (begin >= end || begin >= strokes || end > strokes)
                gtSetMessage(message, messageSize,
                             "Warning: unit %d: inkrange num: %d, invalid inkrange: begin: %d, end: %d\n",
                             static_cast<int>(u), static_cast<int>(r), static_cast<int>(begin),
                             static_cast<int>(end));
        }
    }

    uint64_t unlabelled = 0;
    for (uint32_t u = 0; u < count; ++u)
        if ((list[u].kind == gtUnitSpace || list[u].kind == gtUnitCharacter) && !list[u].label)
            ++unlabelled;
    bool ok = true;
    if (unlabelled > 0 && c >= 0) {
        const uint64_t marks = countMarks(context, text, c);
        // The first comparison keeps the unsigned subtraction from wrapping round. Labels are
        // given only when the numbers agree exactly, since otherwise it is unknown which cluster
        // belongs to which unit.
        if (static_cast<uint64_t>(c) >= marks && static_cast<uint64_t>(c) - marks == unlabelled &&
            !giveClusters(context, text, c, list, count)) {
            gtSetMessage(message, messageSize, outOfMemory);
            ok = false;
        }
    }
    context->objects->releaseObject(context, text);
    return ok;
}
