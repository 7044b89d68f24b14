// Text helpers, clusters and code-point iteration over the context's text
// objects.
#include "gt_label.h"

#include <cstdint>
#include <cstring>

// The result is not checked here: attach and GtTextRewrite test it for null before they call
// through it.
const GtTextClassOperations* gtTextClass(GtContext* context)
{
    return static_cast<const GtTextClassOperations*>(
        context->objects->classOperations(context, gtClassUnicodeText));
}

GtObject* gtTextCreate(GtContext* context)
{
    GtClass* textClass = context->objects->classOf(context, gtClassUnicodeText);
    return textClass ? context->objects->create(context, textClass) : nullptr;
}

// Orders by bytes first and by length only when the shorter text is a prefix of the longer: "ab"
// against "abcd" gives 2 - 4 = -2, equal texts give 0. Neither text needs a terminator.
int gtTextCompare(const char* a, size_t aLength, const char* b, size_t bLength)
{
    const size_t common = aLength < bLength ? aLength : bLength;
    for (size_t i = 0; i < common; ++i) {
        // Plain char may be signed; without the casts a byte such as 0xC3 could count as negative
        // and sort before ASCII. With them 0x61 against 0xC3 gives 97 - 195 = -98.
        const int difference = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (difference != 0)
            return difference;
    }
    // The length difference, held within the range of int.
    const int64_t difference = static_cast<int64_t>(aLength) - static_cast<int64_t>(bLength);
    return difference > INT32_MAX ? INT32_MAX : difference < INT32_MIN ? INT32_MIN : static_cast<int>(difference);
}

// Hands on the comparison result, so 0 means that the bytes are exactly the four-byte mark and any
// other value means that they are not.
int gtTextIsOpenSurrounding(const char* bytes, size_t length)
{
    static const char mark[] = "\xF3\xB0\x80\x80";
    return gtTextCompare(bytes, length, mark, 4);
}

bool gtTextSetBytes(GtContext* context, GtObject* text, const char* bytes, size_t length, GtEncoding* encoding)
{
    // The old content goes first, and nothing here brings it back when setBytes fails.
    context->text->clear(context, text);
    return context->text->setBytes(context, text, GtBytes{bytes, length, length}, encoding);
}

// Closes the gap in place and writes no terminator; only *length tells where the text ends. With
// length 6, offset 1 and count 2 the last 3 bytes move down to offset 1 and the length becomes 4.
void gtTextErase(char* bytes, int32_t* length, int32_t offset, int32_t count)
{
    if (!bytes || !length || offset < 0 || count <= 0 || offset >= *length)
        return;
    // Subtracting instead of adding offset and count keeps a huge count from overflowing. When the
    // cut reaches the end there is nothing to move.
    if (*length - offset <= count) {
        *length = offset;
        return;
    }
    std::memmove(bytes + offset, bytes + offset + count, static_cast<size_t>(*length - offset - count));
    *length -= count;
}

// Ties an iterator's text, class table, start position and length together.
static bool attach(GtContext* context, GtObject* text, GtObject** target, const GtTextClassOperations** operations,
                   GtTextPosition* position, uint64_t* length)
{
    const GtTextClassOperations* ops = gtTextClass(context);
    // Checked before any of the targets is written, so a failed attach leaves them as the caller's
    // reset made them.
    if (!ops || !text)
        return false;
    *target = text;
    *operations = ops;
    ops->begin(context, text, position);
    *length = ops->byteLength(context, text);
    return true;
}

bool gtTextIterInit(GtContext* context, GtTextIterator* iterator, GtObject* text)
{
    *iterator = GtTextIterator{};
    // The reset above comes first so that a failure here leaves nothing from an earlier use of the
    // iterator.
    return attach(context, text, &iterator->text, &iterator->operations, &iterator->position, &iterator->textLength);
}

bool gtTextIterHasNext(const GtTextIterator* iterator)
{
    return iterator->position.byteOffset < iterator->textLength;
}

// Does not check for the end itself, and needs an iterator whose init succeeded, since the class
// table is used unchecked.
int32_t gtTextIterNext(GtContext* context, GtTextIterator* iterator)
{
    return iterator->operations->next(context, iterator->text, &iterator->position);
}

bool gtClusterIterInit(GtContext* context, GtClusterIterator* iterator, GtObject* text)
{
    *iterator = GtClusterIterator{};
    iterator->lookahead = -1;
    // Bits of -1 mean that no code point has been read ahead; gtClusterNext tests this field, not
    // lookahead.
    iterator->lookaheadBits = -1;
    if (!attach(context, text, &iterator->text, &iterator->operations, &iterator->position, &iterator->textLength))
        return false;
    iterator->clusterStart = iterator->position;
    return true;
}

// The position stands after the last cluster and before a code point read ahead, so such a code
// point still counts as left to deliver.
bool gtClusterIterHasNext(const GtClusterIterator* iterator)
{
    return iterator->position.byteOffset < iterator->textLength;
}

namespace {

// The alef forms that are kept in one cluster with a lam (0x0644) before them.
bool isLamAlefPartner(int32_t c)
{
    return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627 || c == 0x0671;
}

bool isConjunctScript(int32_t script)
{
    return script == gtScriptDevanagari || script == gtScriptBengali || script == gtScriptTelugu;
}

// Whether next joins the cluster that ends in cur (prev before it, -1 when
// cur starts the cluster).
bool joins(GtContext* context, int32_t prev, int32_t cur, int32_t curBits, int32_t next, int32_t nextBits)
{
    // Must precede the control test below, which would split a carriage return from its line feed.
    // 0x83 binds to both neighbours, whatever they are.
    if (((curBits & gtBitCarriageReturn) && (nextBits & gtBitLineFeed)) || cur == 0x83 || next == 0x83)
        return true;
    if ((curBits | nextBits) & (gtBitCarriageReturn | gtBitLineFeed | gtBitControl))
        return false;
    // These three tests keep a Hangul syllable whole: L takes L, V, LV or LVT, then V or LV takes
    // V or T, then T or LVT takes T. A V after a T matches none of them.
    if ((curBits & gtBitHangulL) && (nextBits & (gtBitHangulL | gtBitHangulV | gtBitHangulLV | gtBitHangulLVT)))
        return true;
    if ((curBits & (gtBitHangulV | gtBitHangulLV)) && (nextBits & (gtBitHangulV | gtBitHangulT)))
        return true;
    if ((curBits & (gtBitHangulT | gtBitHangulLVT)) && (nextBits & gtBitHangulT))
        return true;
    // Joiners and the shadda start a cluster of their own.
    if (next == 0x200C || next == 0x200D || next == 0x0651)
        return false;
    // Comes after the test for joiners and shadda, which would otherwise be attached here if their
    // properties include the extend bit.
    if (nextBits & gtBitExtend)
        return true;
    if (cur == 0x0644 && isLamAlefPartner(next))
        return true;
    // A virama links two consonants of one script. For 0x0915 0x094D 0x0937 the virama joins as an
    // extender; then prev is 0x0915, cur is the virama, and 0x0937 joins because both have the
    // Devanagari script.
    if (curBits == gtBitExtend && prev >= 0 && context->properties->classLookup(context, cur) == gtClassVirama) {
        const int32_t script = context->properties->scriptLookup(context, prev);
        return isConjunctScript(script) && context->properties->scriptLookup(context, next) == script;
    }
    return false;
}

} // namespace

// Returns the number of code points in the cluster, 0 at the end or when the text service gives a
// negative code point. In the latter case the position stays put and gtClusterIterHasNext stays
// true, so a loop must also stop at 0.
uint32_t gtClusterNext(GtContext* context, GtClusterIterator* iterator)
{
    GtClusterIterator& it = *iterator;
    it.clusterStart = it.position;
    it.clusterLength = 0;
    int32_t cur;
    int32_t curBits;
    // The code point that ended the previous cluster is already decoded and starts this one.
    if (it.lookaheadBits != -1) {
        cur = it.lookahead;
        curBits = it.lookaheadBits;
        it.position = it.lookaheadPosition;
        it.lookaheadBits = -1;
    } else {
        if (it.position.byteOffset >= it.textLength)
            return 0;
        GtTextPosition after = it.position;
        cur = it.operations->next(context, it.text, &after);
        if (cur < 0)
            return 0;
        it.position = after;
        curBits = context->properties->propertyBits(context, cur);
    }
    uint32_t count = 1;
    int32_t prev = -1;
    while (it.position.byteOffset < it.textLength) {
        GtTextPosition after = it.position;
        const int32_t next = it.operations->next(context, it.text, &after);
        if (next < 0)
            break;
        const int32_t nextBits = context->properties->propertyBits(context, next);
        // Stored before the join test: if the code point does not join, it stays here for the next
        // call. For CR LF a, the first call returns 2 and keeps a, and the second starts from it
        // and returns 1.
        it.lookahead = next;
        it.lookaheadBits = nextBits;
        it.lookaheadPosition = after;
        if (!joins(context, prev, cur, curBits, next, nextBits))
            break;
        prev = cur;
        cur = next;
        curBits = nextBits;
        it.position = after;
        // The code point now belongs to this cluster; left marked as read ahead, it would be
        // delivered again.
        it.lookaheadBits = -1;
        ++count;
    }
    it.clusterLength = count;
    return count;
}
