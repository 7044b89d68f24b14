/*
 * Checks the tables of services an IcuContext supplies: memory, objects, encodings, text,
 * character properties and parsed values. Each test builds its own context and calls through the
 * function pointers in its tables, so no state passes from one test to the next. Blocks, objects
 * and values obtained from a context are given back through that context before it goes out of
 * scope. The last test joins two tables: a value parsed by one is wrapped as an object by the
 * other, and its member is then looked up through the class operations.
 */
#include "gt_label.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(GtIcuContext, Memory)
{
    IcuContext context;
    const GtMemoryServices* memory = context.get()->memory;
    // The count times the size exceeds SIZE_MAX here and in the next call, so null is expected
    // instead of a block of the wrapped product.
    EXPECT_EQ(memory->allocate(context, SIZE_MAX / 2, 3), nullptr);
    EXPECT_EQ(memory->allocateZeroed(context, SIZE_MAX, 2), nullptr);
    auto* block = static_cast<uint8_t*>(memory->allocateZeroed(context, 4, 8));
    ASSERT_NE(block, nullptr);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(block[k], 0);
    EXPECT_EQ(memory->reallocate(context, block, SIZE_MAX, 2), nullptr); // the old block stays
    // This call may use the old pointer only because the refused one released nothing. On success
    // the result replaces it, and the old address must not be used again.
    block = static_cast<uint8_t*>(memory->reallocate(context, block, 4, 100));
    ASSERT_NE(block, nullptr);
    memory->release(context, block);
    // The three refused sizes above are not reported as errors; the last error is still 0 until
    // reportError sets it.
    EXPECT_EQ(gtIcuContextLastError(context.get()), 0);
    memory->reportError(context, gtErrorNoCurrentStroke);
    EXPECT_EQ(gtIcuContextLastError(context.get()), gtErrorNoCurrentStroke);
}

TEST(GtIcuContext, ClassesAndEncodings)
{
    IcuContext context;
    GtContext* c = context.get();
    EXPECT_NE(c->objects->classOf(c, gtClassUnicodeText), nullptr);
    EXPECT_NE(c->objects->classOf(c, gtClassMemberReference), nullptr);
    // An id without a class gives null from both lookups, so a caller can test the result instead
    // of checking the id first.
    EXPECT_EQ(c->objects->classOf(c, 35), nullptr);
    EXPECT_EQ(c->objects->classOperations(c, 35), nullptr);
    // A member reference cannot be created empty. It needs a payload and is made with wrap, as the
    // MemberReference test does.
    EXPECT_EQ(c->objects->create(c, c->objects->classOf(c, gtClassMemberReference)), nullptr);

    GtEncoding* utf8 = c->encodings->encodingByName(c, "UTF-8");
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(c->encodings->encodingByName(c, "UTF-8"), utf8); // looked up once, kept
    EXPECT_NE(c->encodings->encodingByName(c, "windows-1252"), nullptr);
    EXPECT_EQ(c->encodings->encodingByName(c, "no-such-encoding"), nullptr);
    // Names read from files name no path, not even one that matches an alias.
    EXPECT_EQ(c->encodings->encodingByName(c, "../windows-1252"), nullptr);
    EXPECT_EQ(c->encodings->encodingByName(c, "x\\windows-1252"), nullptr);
    // An empty name and a null name are both answered with null, like an unknown one.
    EXPECT_EQ(c->encodings->encodingByName(c, ""), nullptr);
    EXPECT_EQ(c->encodings->encodingByName(c, nullptr), nullptr);
}

TEST(GtIcuContext, TextObjects)
{
    IcuContext context;
    GtContext* c = context.get();
    const GtTextClassOperations* ops = gtTextClass(c);
    GtObject* text = gtTextCreate(c);
    ASSERT_NE(text, nullptr);
    GtEncoding* utf8 = c->encodings->encodingByName(c, "UTF-8");
    ASSERT_TRUE(gtTextSetBytes(c, text, "old", 3, utf8));
    // The second call replaces the first text instead of appending to it. The accented letter
    // takes two bytes, so 4 bytes make 3 characters.
    ASSERT_TRUE(gtTextSetBytes(c, text, "a\xC3\xA9z", 4, utf8));
    EXPECT_EQ(std::string(ops->bytes(c, text)), "a\xC3\xA9z");
    EXPECT_EQ(ops->characterCount(c, text), 3);
    EXPECT_EQ(ops->normalize(c, text, 2), nullptr);

    // Replace the middle character by two and check where the positions stand.
    GtTextPosition begin, end;
    ops->begin(c, text, &begin);
    EXPECT_EQ(ops->next(c, text, &begin), 'a');
    // After the first step begin stands at byte 1, behind the 'a'. The copy then moves over the
    // two-byte letter to byte 3, so the range from begin to end covers just that letter.
    end = begin;
    EXPECT_EQ(ops->next(c, text, &end), 0xE9);
    const int32_t two[] = {0x10000, 'b'};
    ASSERT_TRUE(ops->replace(c, text, &begin, &end, two, 2));
    // The start stays at byte 1. The new characters take 4 + 1 bytes, so end moves to byte 1 + 5 =
    // 6 and to index 1 + 2 = 3, and reading on from there gives the untouched 'z'.
    EXPECT_EQ(begin.byteOffset, 1u);
    EXPECT_EQ(end.byteOffset, 6u);
    EXPECT_EQ(end.index, 3u);
    EXPECT_EQ(ops->next(c, text, &end), 'z');
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(std::string(ops->bytes(c, text)), "a\xF0\x90\x80\x80" "bz");

    // A lone surrogate has no UTF-8 form, so the replacement is refused.
    const int32_t bad[] = {0xD800};
    GtTextPosition from{0, 0}, to{1, 1};
    EXPECT_FALSE(ops->replace(c, text, &from, &to, bad, 1));
    // The text is 7 bytes long at this point, so a range ending here reaches past it and is
    // refused.
    GtTextPosition past{100, 5};
    EXPECT_FALSE(ops->replace(c, text, &from, &past, nullptr, 0));
    // No replacement characters means deletion. The text compared next lacks only the 'a', which
    // also shows that the two refused calls changed nothing.
    ASSERT_TRUE(ops->replace(c, text, &from, &to, nullptr, 0));
    EXPECT_EQ(std::string(ops->bytes(c, text)), "\xF0\x90\x80\x80" "bz");

    // Clearing empties the text but keeps the object, which still has to be released.
    c->text->clear(c, text);
    EXPECT_EQ(ops->byteLength(c, text), 0u);
    EXPECT_EQ(ops->characterCount(c, text), 0);
    c->objects->releaseObject(c, text);
}

TEST(GtIcuContext, Properties)
{
    IcuContext context;
    const GtCharacterProperties* p = context.get()->properties;
    struct Case {
        int32_t c;
        int32_t bits, combiningClass, script, indexA, indexB;
    };
    // Index A is the character itself, or -1 for controls, private use, unassigned and
    // out-of-range values; index B is also -1 for the combining marks and the digit. Hangul
    // syllables come in blocks of 28 that start with the one lacking a final consonant, so 0xAC00
    // is LV and 0xAC01 is LVT. The last two rows lie just outside the Unicode range and must be
    // answered like an unassigned character.
    const Case cases[] = {
        {'\r', gtBitCarriageReturn, 0, 0, -1, -1},
        {'\n', gtBitLineFeed, 0, 0, -1, -1},
        {0x07, gtBitControl, 0, 0, -1, -1},
        {0x301, gtBitExtend, 230, 0, 0x301, -1},
        {0x1100, gtBitHangulL, 0, 0, 0x1100, 0x1100},
        {0x1161, gtBitHangulV, 0, 0, 0x1161, 0x1161},
        {0x11A8, gtBitHangulT, 0, 0, 0x11A8, 0x11A8},
        {0xAC00, gtBitHangulLV, 0, 0, 0xAC00, 0xAC00},
        {0xAC01, gtBitHangulLVT, 0, 0, 0xAC01, 0xAC01},
        {0x094D, gtBitExtend, gtClassVirama, gtScriptDevanagari, 0x094D, -1},
        {0x09CD, gtBitExtend, gtClassVirama, gtScriptBengali, 0x09CD, -1},
        {0x0C15, 0, 0, gtScriptTelugu, 0x0C15, 0x0C15},
        {'7', 0, 0, 0, '7', -1},
        {'a', 0, 0, 0, 'a', 'a'},
        {0xF0000, 0, 0, 0, -1, -1},
        {0x0378, 0, 0, 0, -1, -1},
        {-1, 0, 0, 0, -1, -1},
        {0x110000, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(p->propertyBits(context, c.c), c.bits);
        EXPECT_EQ(p->classLookup(context, c.c), c.combiningClass);
        EXPECT_EQ(p->scriptLookup(context, c.c), c.script);
        EXPECT_EQ(p->indexLookupA(context, c.c), c.indexA);
        EXPECT_EQ(p->indexLookupB(context, c.c), c.indexB);
    }
}

TEST(GtIcuContext, Values)
{
    IcuContext context;
    GtContext* c = context.get();
    const GtValueServices* v = c->values;
    struct Case {
        const char* text;
        GtValueKind kind; // gtValueKindOther: not a value
        const char* string;
    };
    // Only a string or an object counts as a value at the top level, so a bare 123 is refused
    // although it is valid JSON. An escaped surrogate pair joins into one character: d83d and de00
    // give U+1F600, four bytes in UTF-8. Half a pair is refused.
    const Case cases[] = {
        {"\"abc\"", gtValueKindText, "abc"},
        {"  \"a\\\"b\\u00e9\\ud83d\\ude00\"\r\n", gtValueKindText, "a\"b\xC3\xA9\xF0\x9F\x98\x80"},
        {"{\"Label\": \"x\", \"n\": [1, 2.5e3, true, null, {}]}", gtValueKindStructure, nullptr},
        {"{}", gtValueKindStructure, nullptr},
        {"123", gtValueKindOther, nullptr},
        {"abc", gtValueKindOther, nullptr},
        {"\"abc", gtValueKindOther, nullptr},
        {"\"a\" x", gtValueKindOther, nullptr},
        {"{\"a\": }", gtValueKindOther, nullptr},
        {"\"\\ud800\"", gtValueKindOther, nullptr},
        {"\"\\q\"", gtValueKindOther, nullptr},
        // Texts that end inside an escape: nothing past their end is read.
        {"\"ab\\", gtValueKindOther, nullptr},
        {"{\"a\": \"\\u12", gtValueKindOther, nullptr},
        {"", gtValueKindOther, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        GtValue* value = v->parseValue(c, k.text, 0);
        if (k.kind == gtValueKindOther) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(v->kind(c, value), k.kind);
        // The odd start value shows that the length is written even when there is no text: a
        // structure must set it to 0.
        size_t length = 99;
        const char* text = v->text(c, value, &length);
        if (k.string) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text, length), k.string);
        } else {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(length, 0u);
        }
        v->releaseValue(c, value);
    }

    // Deep nesting is refused, not followed.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The brackets balance, so it is the depth that is refused and not a syntax error.
    EXPECT_EQ(v->parseValue(c, deep.c_str(), 0), nullptr);
}

TEST(GtIcuContext, MemberReference)
{
    IcuContext context;
    GtContext* c = context.get();
    GtValue* value = c->values->parseValue(c, "{\"Other\": 1, \"Label\": \"hello\"}", 0);
    ASSERT_NE(value, nullptr);
    GtClass* memberClass = c->objects->classOf(c, gtClassMemberReference);
    // The payload holds the value by pointer, so the value is released only at the end, after both
    // references.
    const GtMemberReference payload{value, "Label"};
    GtObject* reference = c->objects->wrap(c, memberClass, &payload, sizeof payload);
    ASSERT_NE(reference, nullptr);
    const auto* ops = static_cast<const GtMemberClassOperations*>(c->objects->classOperations(c, gtClassMemberReference));
    GtValue* member = ops->target(c, reference);
    ASSERT_NE(member, nullptr);
    size_t length = 0;
    const char* text = c->values->text(c, member, &length);
    // The member is found by name although it is not the first one.
    EXPECT_EQ(std::string(text, length), "hello");
    c->objects->releaseObject(c, reference);

    const GtMemberReference missing{value, "Nothing"};
    reference = c->objects->wrap(c, memberClass, &missing, sizeof missing);
    // A name the structure lacks gives a null target.
    EXPECT_EQ(ops->target(c, reference), nullptr);
    c->objects->releaseObject(c, reference);
    // The size passed must fit the payload of the class; 3 bytes cannot hold a member reference.
    // The text class takes no such payload at all.
    EXPECT_EQ(c->objects->wrap(c, memberClass, &missing, 3), nullptr);
    EXPECT_EQ(c->objects->wrap(c, c->objects->classOf(c, gtClassUnicodeText), &missing, sizeof missing), nullptr);
    c->values->releaseValue(c, value);
}

} // namespace
