// Label normalisation: NFC, then one pass over the code points for paragraph
// signs, blanks, escapes, joiners, markers, circled digits, harakat, Arabic
// digits and isolated presentation forms, and with joiners kept a second pass
// that turns letter-joiner runs into contextual forms.
#include "gt_arabic_forms.h"
#include "gt_label.h"
#include "gt_message.h"

#include <cstdio>
#include <cstring>

namespace {

bool isJoiner(int32_t c)
{
    return c == 0x0640 || c == 0x200D;
}

bool isAlef(int32_t c)
{
    return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
}

int32_t peek(GtContext* context, const GtTextClassOperations* ops, GtObject* text, GtTextPosition at)
{
    return ops->next(context, text, &at);
}

struct Normalizer {
    GtContext* context;
    const GtTextClassOperations* ops;
    GtObject* text;
    char* message;
    size_t messageSize;

    bool fail(const char* why)
    {
        gtSetMessage(message, messageSize, "%s", why);
        return false;
    }

    bool firstPass(bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding, bool paragraphAsSpace,
                   int32_t* tallyA, int32_t* tallyB, int32_t* innerParagraphs);
    bool secondPass();
};

bool Normalizer::firstPass(bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding,
                           bool paragraphAsSpace, int32_t* tallyA, int32_t* tallyB, int32_t* innerParagraphs)
{
    const GtCharacterProperties* properties = context->properties;
    GtTextPosition position;
    ops->begin(context, text, &position);
    int32_t previous = -1;
    bool escaped = false;
    for (;;) {
        GtTextPosition start = position;
        GtTextPosition after = position;
        const int32_t q = ops->next(context, text, &after);
        if (q < 0)
            break;

        if (q >= '0' && q <= '9')
            ++*tallyA;
        else if (properties->indexLookupA(context, q) == -1)
            ++*tallyB;
        else if (properties->indexLookupB(context, q) == -1)
            ++*tallyA;

        int32_t replacement[3];
        uint32_t count = 0;
        bool change = false;
        const char* failure = nullptr;
        bool mayFail = true;
        if (escaped) {
            // The character after an escaping backslash stands for itself.
            escaped = false;
        } else if (q == 0xB6) {
            const bool last = peek(context, ops, text, after) < 0;
            replacement[count++] = ops->characterCount(context, text) == 1 ? gtParagraphLabel
                                   : paragraphAsSpace                      ? ' '
                                                                           : '\n';
            change = true;
            failure = "failed to replace PILCROW SIGN\n";
            if (!last)
                ++*innerParagraphs;
        } else if (q == ' ' && previous == ' ') {
            change = true;
            failure = "failed to replace 2 SPACES\n";
        } else if (q == '\\' && (peek(context, ops, text, after) == '"' || peek(context, ops, text, after) == '\\')) {
            change = true;
            escaped = true;
            failure = "failed to replace 2 SPACES\n";
        } else if (isJoiner(q)) {
            change = !keepJoiners;
            failure = "failed to delete ARABIC TATWEEL\n";
        } else if (q == gtOpenSurrounding) {
            change = !keepOpenSurrounding;
            failure = "failed to delete OPEN SURROUNDING\n";
        } else if (q >= 0x2460 && q <= 0x2468) {
            if (keepOpenSurrounding)
                replacement[count++] = gtOpenSurrounding;
            replacement[count++] = '1' + (q - 0x2460);
            replacement[count++] = gtCloseSurrounding;
            change = true;
            failure = "failed to replace circled digit\n";
        } else if (removeHarakat && ((q >= 0x064B && q <= 0x0650) || q == 0x0652) &&
                   !(q == 0x064B && previous == 0x0627)) {
            // An erase of bytes in place cannot fail, so neither does this.
            change = true;
            mayFail = false;
        } else if ((q >= 0x06F0 && q <= 0x06F3) || (q >= 0x06F7 && q <= 0x06F9)) {
            replacement[count++] = 0x0660 + (q - 0x06F0);
            change = true;
            failure = "failed to replace extended arabic DIGIT\n";
        } else if (q >= 0xFE70 && q <= 0xFEF4 && gtArabicIsolatedBase(q) >= 0) {
            replacement[count++] = gtArabicIsolatedBase(q);
            change = true;
            failure = "failed to replace arabic isolated character\n";
        } else if (gtArabicIsolatedLamAlefAlef(q) >= 0) {
            replacement[count++] = 0x0644;
            replacement[count++] = gtArabicIsolatedLamAlefAlef(q);
            change = true;
            failure = "failed to replace arabic isolated ligature\n";
        }

        if (!change) {
            previous = q;
            position = after;
            continue;
        }
        if (!ops->replace(context, text, &start, &after, replacement, count)) {
            if (mayFail)
                return fail(failure);
            previous = q;
            position = after;
            continue;
        }
        if (count > 0)
            previous = replacement[count - 1];
        position = after;
    }
    return true;
}

// One scanned code point of the second pass. A code point that an earlier
// replacement took in is consumed: later rows only name it.
struct Scanned {
    int32_t c = -1;
    GtTextPosition start{};
    bool consumed = false;
};

bool Normalizer::secondPass()
{
    Scanned window[3]; // prev, cur, next
    GtTextPosition cursor;
    ops->begin(context, text, &cursor);
    for (;;) {
        GtTextPosition start = cursor;
        const int32_t q = ops->next(context, text, &cursor);
        if (q < 0)
            break;
        window[0] = window[1];
        window[1] = window[2];
        window[2] = Scanned{q, start, false};
        const int32_t prev = window[0].c, cur = window[1].c, next = window[2].c;
        const bool nextIsLast = peek(context, ops, text, cursor) < 0;

        int first = 0, last = 0; // the span, as window indices
        int32_t form = -1;
        bool applies = false;
        const char* failure = nullptr;
        if (!isJoiner(prev) && cur >= 0 && isJoiner(next)) {
            first = 1, last = 2, applies = !window[1].consumed;
            form = gtArabicInitialForm(cur);
            failure = "failed to replace arabic initial\n";
        } else if (isJoiner(prev) && cur >= 0 && !isJoiner(next) && !isAlef(next)) {
            first = 0, last = 1, applies = !window[1].consumed;
            form = gtArabicFinalForm(cur);
            failure = "failed to replace arabic final\n";
        } else if (isJoiner(cur) && nextIsLast) {
            first = 1, last = 2, applies = !window[2].consumed;
            form = gtArabicFinalForm(next);
            failure = "failed to replace arabic final\n";
        } else if (isJoiner(prev) && cur >= 0 && isJoiner(next)) {
            first = 0, last = 2, applies = !window[1].consumed;
            form = gtArabicMedialForm(cur);
            failure = "failed to replace arabic medial\n";
        } else if (isJoiner(prev) && cur == 0x0644 && isAlef(next)) {
            first = 0, last = 2, applies = !window[1].consumed && !window[2].consumed;
            form = gtArabicFinalLamAlef(next);
            failure = "failed to replace arabic final ligature\n";
        } else {
            continue;
        }
        if (!applies)
            continue;
        if (form < 0) {
            std::fputs("\nimpossible Tatweel normalization\n", stdout);
            continue;
        }
        while (window[first].consumed)
            ++first;
        GtTextPosition begin = window[first].start;
        GtTextPosition end = last == 2 ? cursor : window[2].start;
        if (!ops->replace(context, text, &begin, &end, &form, 1))
            return fail(failure);
        for (int k = first; k <= last; ++k)
            window[k].consumed = true;
        if (last == 2) {
            cursor = end;
        } else {
            // next follows the replacement; scanning goes on after it.
            window[2].start = end;
            cursor = end;
            ops->next(context, text, &cursor);
        }
    }
    return true;
}

} // namespace

GtObject* gtNormalizeLabelBytes(GtContext* context, const char* encodingName, const char* bytes, size_t length,
                                bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding,
                                bool paragraphAsSpace, int64_t* outCharacterCount, int32_t* outTallyA,
                                int32_t* outTallyB, int32_t* outInnerParagraphs, char* message,
                                size_t messageSize)
{
    const GtTextClassOperations* ops = gtTextClass(context);
    GtObject* source = ops ? gtTextCreate(context) : nullptr;
    if (!source) {
        gtSetMessage(message, messageSize, "failed to create the string\n");
        return nullptr;
    }
    GtEncoding* encoding = encodingName ? context->encodings->encodingByName(context, encodingName) : nullptr;
    if (!encoding) {
        context->objects->releaseObject(context, source);
        gtSetMessage(message, messageSize, "failed to create the unpTraits\n");
        return nullptr;
    }
    if ((length > 0 && !bytes) || !gtTextSetBytes(context, source, bytes, length, encoding)) {
        context->objects->releaseObject(context, source);
        gtSetMessage(message, messageSize, "failed to set the string\n");
        return nullptr;
    }
    GtObject* text = ops->normalize(context, source, gtNormalFormC);
    context->objects->releaseObject(context, source);
    if (!text) {
        gtSetMessage(message, messageSize, "toNFC() failed\n");
        return nullptr;
    }

    int32_t tallyA = 0, tallyB = 0, innerParagraphs = 0;
    Normalizer normalizer{context, ops, text, message, messageSize};
    const bool done = normalizer.firstPass(keepJoiners, removeHarakat, keepOpenSurrounding, paragraphAsSpace,
                                           &tallyA, &tallyB, &innerParagraphs) &&
                      (!keepJoiners || normalizer.secondPass());
    if (outTallyA) *outTallyA = tallyA;
    if (outTallyB) *outTallyB = tallyB;
    if (outInnerParagraphs) *outInnerParagraphs = innerParagraphs;
    if (!done) {
        context->objects->releaseObject(context, text);
        return nullptr;
    }
    if (outCharacterCount)
        *outCharacterCount = ops->characterCount(context, text);
    return text;
}

GtObject* gtNormalizeLabel(GtContext* context, const char* encodingName, const char* text, bool keepJoiners,
                           bool removeHarakat, bool keepOpenSurrounding, bool paragraphAsSpace,
                           int64_t* outCharacterCount, int32_t* outTallyA, int32_t* outTallyB,
                           int32_t* outInnerParagraphs, char* message, size_t messageSize)
{
    if (!text) {
        gtSetMessage(message, messageSize, "failed to set the string\n");
        return nullptr;
    }
    return gtNormalizeLabelBytes(context, encodingName, text, std::strlen(text), keepJoiners, removeHarakat,
                                 keepOpenSurrounding, paragraphAsSpace, outCharacterCount, outTallyA, outTallyB,
                                 outInnerParagraphs, message, messageSize);
}
