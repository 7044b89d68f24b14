// Label normalisation: NFC, then one pass over the code points for paragraph
// signs, blanks, escapes, joiners, markers, circled digits, harakat, Arabic
// digits and isolated presentation forms, and with joiners kept a second pass
// that turns letter-joiner runs into contextual forms.
#include "gt_arabic_forms.h"
#include "gt_label.h"
#include "gt_message.h"
#include "gt_text_rewrite.h"

#include <cstdio>
#include <cstring>

namespace {

bool isJoiner(int32_t c)
{
    // In Unicode these are ARABIC TATWEEL and ZERO WIDTH JOINER.
    return c == 0x0640 || c == 0x200D;
}

// ALEF with madda, with hamza above, with hamza below, and plain. The second pass needs them
// because LAM followed by one of these is written as a single ligature.
bool isAlef(int32_t c)
{
    return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
}

// What the two passes share. The text is changed in place and is not released here:
// gtNormalizeLabelBytes keeps it and releases it when a pass fails.
struct Normalizer {
    GtContext* context;
    const GtTextClassOperations* ops;
    GtObject* text;
    char* message;
    size_t messageSize;

    // Always false, so that a pass can return it directly. The reason is passed as an argument and
    // not as the format.
    bool fail(const char* why)
    {
        gtSetMessage(message, messageSize, "%s", why);
        return false;
    }

    bool firstPass(bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding, bool paragraphAsSpace,
                   int32_t* tallyA, int32_t* tallyB, int32_t* innerParagraphs);
    bool secondPass();
};

// Handles one code point per turn. The first matching branch decides, so their order matters; it
// sets change and fills replacement, and a change with no replacement deletes the code point.
// Tallies and the paragraph count are added to the caller's values, which must be set beforehand.
bool Normalizer::firstPass(bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding,
                           bool paragraphAsSpace, int32_t* tallyA, int32_t* tallyB, int32_t* innerParagraphs)
{
    const GtCharacterProperties* properties = context->properties;
    GtTextRewrite pass(context, text);
    // The text of the first change that reports its failure: the changes are
    // applied together, and that one would have failed first.
    const char* firstFailure = nullptr;
    // The last code point put, not the last one read: a deleted one leaves it alone. So two blanks
    // with a dropped joiner between them still shrink to one. The harakat test uses it too, to
    // keep a FATHATAN that follows a plain ALEF.
    int32_t previous = -1;
    bool escaped = false;
    bool paragraphSeen = false;
    for (int32_t q; (q = pass.read()) >= 0;) {
        // Tallied before any change, so code points that are deleted count as well. One for which
        // neither lookup gives -1 enters neither tally.
        if (q >= '0' && q <= '9')
            ++*tallyA;
        else if (properties->indexLookupA(context, q) == -1)
            ++*tallyB;
        else if (properties->indexLookupB(context, q) == -1)
            ++*tallyA;

        // Three is the most a branch needs: open mark, digit and close mark for a circled digit.
        int32_t replacement[3];
        uint32_t count = 0;
        bool change = false;
        const char* failure = nullptr;
        if (escaped) {
            // The character after an escaping backslash stands for itself.
            escaped = false;
        } else if (q == 0xB6) {
            failure = "failed to replace PILCROW SIGN\n";
            // Whether the text is this sign alone is asked of the text as it
            // stands at the first one; with a second one it never is.
            bool alone = false;
            if (!paragraphSeen) {
                paragraphSeen = true;
                // Writes the changes made before this sign into the text, since characterCount
                // looks at the text and not at the pending rewrite. A failure here can stem from
                // an earlier change, whose message then goes first.
                if (!pass.applyBeforeLast())
                    return fail(firstFailure ? firstFailure : failure);
                alone = ops->characterCount(context, text) == 1;
            }
            // A sign with something behind it counts as inner, even at the very start of the text;
            // the last code point does not.
            if (pass.peek() >= 0)
                ++*innerParagraphs;
            // A text that is just the sign keeps a label of its own, so that it does not turn into
            // a mere blank or line break.
            replacement[count++] = alone ? gtParagraphLabel : paragraphAsSpace ? ' ' : '\n';
            change = true;
        } else if (q == ' ' && previous == ' ') {
            // The first blank of a run stays and the rest are deleted. A paragraph sign that
            // became a blank counts as the first: "a¶ b" gives "a b" with paragraphAsSpace.
            change = true;
            failure = "failed to replace 2 SPACES\n";
        } else if (q == '\\' && (pass.peek() == '"' || pass.peek() == '\\')) {
            // Only a backslash before a double quote or another backslash is an escape and goes;
            // others stay in the text. The flag makes the next turn keep its character, so two
            // backslashes give one and the second does not start a new escape.
            change = true;
            escaped = true;
            failure = "failed to replace 2 SPACES\n";
        } else if (isJoiner(q)) {
            // A joiner that is kept is put unchanged and left for the second pass.
            change = !keepJoiners;
            failure = "failed to delete ARABIC TATWEEL\n";
        } else if (q == gtOpenSurrounding) {
            change = !keepOpenSurrounding;
            failure = "failed to delete OPEN SURROUNDING\n";
        } else if (q >= 0x2460 && q <= 0x2468) {
            // U+2462, the circled 3, gives '1' + 2 = '3'. The close mark follows in either case,
            // while the open mark is put only if such marks are kept.
            if (keepOpenSurrounding)
                replacement[count++] = gtOpenSurrounding;
            replacement[count++] = '1' + (q - 0x2460);
            replacement[count++] = gtCloseSurrounding;
            change = true;
            failure = "failed to replace circled digit\n";
        } else if (removeHarakat && ((q >= 0x064B && q <= 0x0650) || q == 0x0652) &&
                   !(q == 0x064B && previous == 0x0627)) {
            // An erase of bytes in place, which reports no failure.
            change = true;
        } else if ((q >= 0x06F0 && q <= 0x06F3) || (q >= 0x06F7 && q <= 0x06F9)) {
            // U+06F7 becomes 0x0660 + 7 = U+0667. U+06F4 to U+06F6 are not in the condition and
            // stay as they are.
            replacement[count++] = 0x0660 + (q - 0x06F0);
            change = true;
            failure = "failed to replace extended arabic DIGIT\n";
        } else if (q >= 0xFE70 && q <= 0xFEF4 && gtArabicIsolatedBase(q) >= 0) {
            replacement[count++] = gtArabicIsolatedBase(q);
            change = true;
            failure = "failed to replace arabic isolated character\n";
        } else if (gtArabicIsolatedLamAlefAlef(q) >= 0) {
            // One ligature becomes two code points, LAM and its ALEF. These ligatures lie above
            // 0xFEF4 in Unicode, so the branch before does not take them.
            replacement[count++] = 0x0644;
            replacement[count++] = gtArabicIsolatedLamAlefAlef(q);
            change = true;
            failure = "failed to replace arabic isolated ligature\n";
        }

        if (!change) {
            pass.put(q);
            previous = q;
            continue;
        }
        // With a count of 0 nothing is put, which deletes the code point just read.
        pass.put(replacement, count);
        pass.markChanged();
        if (!firstFailure)
            firstFailure = failure;
        if (count > 0)
            previous = replacement[count - 1];
    }
    // Harakat alone report no failure: the text then keeps them.
    return pass.apply() || !firstFailure || fail(firstFailure);
}

// Looks at three neighbouring code points at a time. A letter with a joiner after it becomes its
// initial form, with one before it its final form and with one on each side its medial form; the
// joiners go into the form. It runs after the first pass, which has already brought isolated forms
// back to their base letters.
bool Normalizer::secondPass()
{
    // prev, cur and next as scanned; a code point that an earlier
    // replacement took in is consumed: later rows only name it. Consumed
    // ones are always the first of the three, and the others are the last
    // code points put, in order.
    struct Scanned {
        // A value of -1 means there is no code point yet, at the start of the text; it is neither
        // a joiner nor a letter, so the first letter can still take an initial form.
        int32_t c = -1;
        bool consumed = false;
    } window[3];
    GtTextRewrite pass(context, text);
    const char* firstFailure = nullptr;
    for (int32_t q; (q = pass.read()) >= 0;) {
        window[0] = window[1];
        window[1] = window[2];
        window[2] = Scanned{q, false};
        // Put straight away and taken back below if a form replaces it.
        pass.put(q);
        const int32_t prev = window[0].c, cur = window[1].c, next = window[2].c;
        const bool nextIsLast = pass.peek() < 0;

        int first = 0, last = 0; // the span, as window indices
        int32_t form = -1;
        bool applies = false;
        const char* failure = nullptr;
        // The letter is the middle one, and only it and the joiner after it are replaced.
        if (!isJoiner(prev) && cur >= 0 && isJoiner(next)) {
            first = 1, last = 2, applies = !window[1].consumed;
            form = gtArabicInitialForm(cur);
            failure = "failed to replace arabic initial\n";
        } else if (isJoiner(prev) && cur >= 0 && !isJoiner(next) && !isAlef(next)) {
            // next is neither joined nor an ALEF, so it stays outside the span. An ALEF is held
            // back for the ligature branch below.
            first = 0, last = 1, applies = !window[1].consumed;
            form = gtArabicFinalForm(cur);
            failure = "failed to replace arabic final\n";
        } else if (isJoiner(cur) && nextIsLast) {
            // The text ends with next, so no further turn would bring it into the middle; its
            // final form has to be made now.
            first = 1, last = 2, applies = !window[2].consumed;
            form = gtArabicFinalForm(next);
            failure = "failed to replace arabic final\n";
        } else if (isJoiner(prev) && cur >= 0 && isJoiner(next)) {
            first = 0, last = 2, applies = !window[1].consumed;
            form = gtArabicMedialForm(cur);
            failure = "failed to replace arabic medial\n";
        } else if (isJoiner(prev) && cur == 0x0644 && isAlef(next)) {
            // The joiner, LAM and ALEF all go into one ligature, chosen by the kind of ALEF.
            first = 0, last = 2, applies = !window[1].consumed && !window[2].consumed;
            form = gtArabicFinalLamAlef(next);
            failure = "failed to replace arabic final ligature\n";
        } else {
            continue;
        }
        if (!applies)
            continue;
        // A negative form means the letter has none for this position. The text stays as it is
        // here and the pass goes on.
        if (form < 0) {
            std::fputs("\nimpossible Tatweel normalization\n", stdout);
            continue;
        }
        // A joiner already used by an earlier form is no longer among the code points put and must
        // not be taken back. For letter, joiner, letter, joiner, the first two become an initial
        // form; later the window is joiner (consumed), letter, joiner, so first moves to 1, two
        // code points are taken back and the medial form is put. The loop ends because applies
        // requires an unconsumed letter in the span.
        while (window[first].consumed)
            ++first;
        // next stays after the form when the span ends before it.
        pass.unput(static_cast<uint32_t>(3 - first));
        pass.put(form);
        // next was taken back along with the span but is not part of the form, so it is put again
        // behind it.
        if (last == 1)
            pass.put(next);
        pass.markChanged();
        if (!firstFailure)
            firstFailure = failure;
        // The marks move with the window, so the next two turns know what has gone into a form.
        for (int k = first; k <= last; ++k)
            window[k].consumed = true;
    }
    return pass.apply() || fail(firstFailure);
}

} // namespace

// Makes a text from the bytes, brings it to NFC and runs the passes on it. The caller owns the
// text returned; null means failure, with the reason in message. The four out pointers may be
// null.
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
    // A null encoding name fails in the same way as one that is not found.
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
    // The passes work on the normalised text, so the source is no longer needed, whether or not
    // that step worked.
    context->objects->releaseObject(context, source);
    if (!text) {
        gtSetMessage(message, messageSize, "toNFC() failed\n");
        return nullptr;
    }

    int32_t tallyA = 0, tallyB = 0, innerParagraphs = 0;
    Normalizer normalizer{context, ops, text, message, messageSize};
    // Without keepJoiners the first pass has deleted the joiners, and the second would find
    // nothing to join.
    const bool done = normalizer.firstPass(keepJoiners, removeHarakat, keepOpenSurrounding, paragraphAsSpace,
                                           &tallyA, &tallyB, &innerParagraphs) &&
                      (!keepJoiners || normalizer.secondPass());
    // Written even if a pass failed, with what was counted up to then. The earlier returns leave
    // them untouched.
    if (outTallyA) *outTallyA = tallyA;
    if (outTallyB) *outTallyB = tallyB;
    if (outInnerParagraphs) *outInnerParagraphs = innerParagraphs;
    if (!done) {
        context->objects->releaseObject(context, text);
        return nullptr;
    }
    // Counted after both passes, so it fits the text returned and not the input.
    if (outCharacterCount)
        *outCharacterCount = ops->characterCount(context, text);
    return text;
}

GtObject* gtNormalizeLabel(GtContext* context, const char* encodingName, const char* text, bool keepJoiners,
                           bool removeHarakat, bool keepOpenSurrounding, bool paragraphAsSpace,
                           int64_t* outCharacterCount, int32_t* outTallyA, int32_t* outTallyB,
                           int32_t* outInnerParagraphs, char* message, size_t messageSize)
{
    // Null is an error, while an empty string is handed on with length 0.
    if (!text) {
        gtSetMessage(message, messageSize, "failed to set the string\n");
        return nullptr;
    }
    return gtNormalizeLabelBytes(context, encodingName, text, std::strlen(text), keepJoiners, removeHarakat,
                                 keepOpenSurrounding, paragraphAsSpace, outCharacterCount, outTallyA, outTallyB,
                                 outInnerParagraphs, message, messageSize);
}
