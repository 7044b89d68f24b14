/*
 * Pins down the exact bytes of documents, pages, ink and strokes, and how their readers react to
 * damage. A stroke has two encodings, told apart by its version byte: 0 is a plain record of
 * fixed-width fields, 1 a bit-packed one with flags and Rice codes. Most tests write a record,
 * compare it with expected bytes or bits, and read it into an object that may already hold other
 * data, which must be replaced. The damage tests build records by hand with ByteWriter and
 * BitWriter and check both the reader's error state and what was kept.
 */
#include "binary_format.h"
#include "bit_stream.h"
#include "inklib/ink_test_util.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qz;
using namespace qztest;

namespace {

Bytes strokeBytes(const InkStroke& s, bool compressed)
{
    ByteWriter w;
    s.write(w, compressed);
    return w.bytes();
}

// The reader looks into the given bytes, so they must outlive it; callers keep them in a named
// variable.
ByteReader readerOver(const Bytes& bytes) { return ByteReader(bytes.data(), static_cast<int32_t>(bytes.size())); }

// The times equal the point indices and the pressures equal the default maximum of 1, so neither
// encoding loses anything, and the bit-packed one stores neither times nor pressures.
InkStroke twoPointStroke()
{
    InkStroke s;
    s.points = {{10, 20, 0, 1}, {12, 18, 1, 1}};
    return s;
}

// Bits of a default stroke up to and including scale X, and from the
// thickness to the point count 0.
const std::string kNoStartScaleX = "0" + zeros(32) + "1" + zeros(12);
// A Rice code with parameter k writes the value divided by 2^k as that many zeros, then a 1, then
// the low k bits. For 128 and k = 6 that is two zeros, a 1 and six zero bits.
const std::string kThickness128 = "001" + zeros(6);
// The leading 0 says that the times are the point indices; 1 0000 is the count 0 with k = 4.
const std::string kNoTimesNoPoints = "0 1 0000";

} // namespace

TEST(BinaryFormat, DefaultDocumentBytes)
{
    InkDocument doc;
    doc.addPage(InkPage());
    // Version 0 and page count 1 come first. The page follows with version 0, the sizes 0x0000D200
    // and 0x00012900, four 16-bit address parts, and ink with version 0 and no strokes. Without
    // strokes both encodings give the same 27 bytes.
    const Bytes expected = hexBytes("00 01 00 00 00 00 00 D2 00 00 00 29 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    for (bool compressed : {false, true}) {
        ByteWriter w;
        doc.write(w, compressed);
        EXPECT_EQ(w.bytes(), expected) << hexOf(w.bytes());
    }
    // The target starts with two pages, so the read has to replace them instead of adding to them.
    InkDocument back;
    back.addPage(InkPage());
    back.addPage(InkPage());
    ByteReader r = readerOver(expected);
    back.read(r);
    EXPECT_TRUE(r.isAtEnd());
    EXPECT_EQ(documentFields(back), documentFields(doc));
}

TEST(BinaryFormat, StrokeBytesWrittenAndReadBack)
{
    // In the plain form the count and the points, eight bytes each, come before the header fields.
    // The bit-packed form puts the header first and fills its last byte with zero bits.
    const struct {
        const char* label;
        InkStroke stroke;
        bool compressed;
        const char* hex;
    } cases[] = {
        {"plain", twoPointStroke(), false,
         "00 02 00 00 00 0A 00 14 00 00 00 01 00 0C 00 12 00 01 00 01 00 00 00 00 00 00 00 00 00"
         " 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 4B 00 01 00 FF 00 00 00 80 00"},
        {"bit-packed", twoPointStroke(), true, "01 00 00 00 00 40 00 42 02 50 14 81 43 C5 C0"},
        {"bit-packed, no points", InkStroke(), true, "01 00 00 00 00 40 00 42 02 00"},
        {"plain, no points", InkStroke(), false,
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00"
         " 4B 00 01 00 FF 00 00 00 80 00"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = strokeBytes(c.stroke, c.compressed);
        EXPECT_EQ(hexOf(bytes), hexOf(hexBytes(c.hex))) << c.label;

        InkStroke back;
        // Old points and an old shear show that a read resets the whole stroke. The plain record
        // does not contain the shear, yet it must become 0.
        back.points = {{7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}};
        back.scaleXY = 99;
        ByteReader r = readerOver(bytes);
        back.read(r);
        EXPECT_TRUE(r.isAtEnd()) << c.label;
        EXPECT_EQ(strokeFields(back), strokeFields(c.stroke)) << c.label;
    }
}

// The header fields of bit-packed strokes, bit by bit (after the version byte).
TEST(BinaryFormat, BitPackedHeaderFields)
{
    // The bits follow the order of the record: start time, scale X, then flags for the transform,
    // time rate and maximum pressure, then colour, thickness, times flag and point count. Signed
    // values are first mapped to unsigned ones, with 0, -1, 1, -2, 2 becoming 0, 1, 2, 3, 4. So
    // the default scale 65536 becomes 131072, which with k = 12 is 32 zeros, a 1 and 12 zero bits,
    // and the translation -3 becomes 5.
    const struct {
        const char* label;
        std::function<void(InkStroke&)> change;
        std::string bits;
    } cases[] = {
        {"palette index 3", [](InkStroke& s) { s.alpha = 254, s.red = 41, s.green = 0, s.blue = 139; },
         kNoStartScaleX + "000" + "1 11" + kThickness128 + kNoTimesNoPoints},
        {"colour outside the palette", [](InkStroke& s) { s.alpha = 253, s.red = 41, s.green = 0, s.blue = 139; },
         kNoStartScaleX + "000" + "0" + bitsOf(0xFD29008B, 32) + kThickness128 + kNoTimesNoPoints},
        {"palette index 1", [](InkStroke& s) { s.blue = 160; },
         kNoStartScaleX + "000" + "1 01" + kThickness128 + kNoTimesNoPoints},
        {"max pressure 0 is stored as 1", [](InkStroke& s) { s.maxPressure = 0; },
         kNoStartScaleX + "0 0" + "1 1" + zeros(8) + "1 00" + kThickness128 + kNoTimesNoPoints},
        {"start time, low half first", [](InkStroke& s) { s.startTime = 0x100000002; },
         "1" + bitsOf(2, 32) + bitsOf(1, 32) + zeros(32) + "1" + zeros(12) + "000" + "1 00" + kThickness128 +
             kNoTimesNoPoints},
        {"time rate", [](InkStroke& s) { s.timeRate = 200; },
         kNoStartScaleX + "0" + "1 0001 001000" + "0" + "1 00" + kThickness128 + kNoTimesNoPoints},
        {"negative time rate as 0", [](InkStroke& s) { s.timeRate = -5; },
         kNoStartScaleX + "0" + "1 1000000" + "0" + "1 00" + kThickness128 + kNoTimesNoPoints},
        {"negative thickness as 0", [](InkStroke& s) { s.thickness = -1; },
         kNoStartScaleX + "000" + "1 00" + "1000000" + kNoTimesNoPoints},
        {"transform", [](InkStroke& s) { s.translationX = -3; },
         kNoStartScaleX + "1" + zeros(32) + "1" + zeros(12) + "1" + zeros(12) + "1" + zeros(12) + "1" +
             bitsOf(5, 14) + "1" + zeros(14) + "00" + "1 00" + kThickness128 + kNoTimesNoPoints},
        {"one point with time and pressure",
         [](InkStroke& s) {
             // The maximum is stored less 1: 1022 is 3 * 256 + 254, hence three zeros, a 1 and the
             // eight bits of 254.
             s.maxPressure = 1023;
             // The time 7 differs from index 0, so the times flag is set and 7 is written as seven
             // zeros and a 1. The coordinates -1 and 2 become 1 and 4, and the pressure 300 is 256
             // + 44, hence 01 and the bits of 44.
             s.points = {{-1, 2, 7, 300}};
         },
         kNoStartScaleX + "00" + "1 0001" + bitsOf(254, 8) + "1 00" + kThickness128 + "1" + "1 0001" + "1" +
             bitsOf(1, 12) + "1" + bitsOf(4, 12) + "00000001" + "01" + bitsOf(44, 8)},
    };
    for (const auto& c : cases) {
        InkStroke s;
        c.change(s);
        // The leading 1 is the version byte, which is not part of the listed bits.
        EXPECT_EQ(hexOf(strokeBytes(s, true)), hexOf(concat({1}, bitBytes(c.bits)))) << c.label;
    }
}

// What each encoding keeps and loses.
TEST(BinaryFormat, RoundTripLosses)
{
    // Each case changes a default stroke, then applies its expected loss to a copy; an empty loss
    // function means that the stroke must come back unchanged.
    const struct {
        const char* label;
        bool compressed;
        std::function<void(InkStroke&)> change;
        std::function<void(InkStroke&)> expectedLoss;
    } cases[] = {
        {"plain drops the shear", false, [](InkStroke& s) { s.setScaleXY(0.5, -0.25); },
         [](InkStroke& s) { s.scaleXY = s.scaleYX = 0; }},
        {"bit-packed keeps the shear", true, [](InkStroke& s) { s.setScaleXY(0.5, -0.25); }, [](InkStroke&) {}},
        {"without pressure the pressures are not stored", true,
         [](InkStroke& s) { s.points = {{1, 1, 0, 5}, {2, 2, 1, -9}, {3, 3, 2, 1000}}; },
         [](InkStroke& s) {
             for (InkPoint& p : s.points)
                 p.p = 1;
         }},
        {"plain keeps the pressures", false,
         [](InkStroke& s) { s.points = {{1, 1, 0, 5}, {2, 2, 1, -9}, {3, 3, 2, 1000}}; }, [](InkStroke&) {}},
        {"own times and pressures are kept", true,
         [](InkStroke& s) {
             s.maxPressure = 512;
             // A falling time (4 to 2) and a negative pressure after the first point survive,
             // because later values are stored as signed differences. Just the first time and
             // pressure must not be negative.
             s.points = {{1, 1, 3, 5}, {2, 2, 4, -9}, {3, 3, 2, 1000}, {-32768, 32767, 32767, 0}};
         },
         [](InkStroke&) {}},
        {"max pressure below 1 reads back as 1", true,
         [](InkStroke& s) {
             s.maxPressure = -4;
             // The pressures survive although the maximum reads back as 1: they are left out when
             // the maximum is exactly 1 at writing, and here it is -4.
             s.points = {{1, 1, 0, 5}, {2, 2, 1, 6}};
         },
         [](InkStroke& s) { s.maxPressure = 1; }},
        {"a negative first time is stored as 0", true,
         [](InkStroke& s) { s.points = {{1, 1, -5, 1}, {2, 2, -3, 1}, {3, 3, 0, 1}}; },
         [](InkStroke& s) { s.points = {{1, 1, 0, 1}, {2, 2, 2, 1}, {3, 3, 5, 1}}; }},
        {"negative rate and thickness become 0", true,
         [](InkStroke& s) {
             s.timeRate = -1;
             s.thickness = -300;
             s.points = {{1, 1, 0, 1}};
         },
         [](InkStroke& s) { s.timeRate = s.thickness = 0; }},
        {"extreme header values", true,
         [](InkStroke& s) {
             s.startTime = INT64_MIN;
             s.scaleX = INT32_MIN;
             s.scaleY = INT32_MAX;
             s.translationY = INT32_MIN;
             s.timeRate = INT16_MAX;
             s.maxPressure = INT16_MAX;
             s.thickness = INT16_MAX;
             // Neighbouring coordinates differ by 65535 in both directions, more than a 16-bit
             // difference can hold.
             s.points = {{INT16_MIN, INT16_MAX, 0, INT16_MAX}, {INT16_MAX, INT16_MIN, 1, 0}};
         },
         [](InkStroke&) {}},
    };
    for (const auto& c : cases) {
        InkStroke s;
        c.change(s);
        // The copy is taken after the change and before the loss, so fields the loss function does
        // not touch must match the written stroke.
        InkStroke expected = s;
        c.expectedLoss(expected);
        InkStroke back;
        const Bytes bytes = strokeBytes(s, c.compressed);
        ByteReader r = readerOver(bytes);
        back.read(r);
        EXPECT_TRUE(r.isAtEnd()) << c.label;
        EXPECT_EQ(strokeFields(back), strokeFields(expected)) << c.label;
    }
}

TEST(BinaryFormat, InkMayMixEncodingsAndDropsStrokesWithoutPoints)
{
    InkStroke withPressure = twoPointStroke();
    withPressure.maxPressure = 100;
    const InkStroke strokes[] = {twoPointStroke(), InkStroke(), withPressure, InkStroke()};
    ByteWriter w;
    w.putByte(0);
    // The count covers the records that follow, including the two without points, so it is 4
    // although two strokes remain after the read.
    w.putUInt32(4);
    for (int i = 0; i < 4; ++i)
        strokes[i].write(w, i % 2 == 0);
    Ink ink;
    // This stroke must be gone after the read, or the count below would be 3.
    ink.addStroke(withPressure);
    ByteReader r(w.data(), w.length());
    ink.read(r);
    EXPECT_TRUE(r.isAtEnd());
    ASSERT_EQ(ink.strokeCount(), 2);
    EXPECT_EQ(strokeFields(ink[0]), strokeFields(strokes[0]));
    EXPECT_EQ(strokeFields(ink[1]), strokeFields(strokes[2]));
}

TEST(BinaryFormat, BadVersionLeavesTheRecordUntouched)
{
    InkDocument doc;
    InkPage page;
    page.ink().addStroke(twoPointStroke());
    page.width = 5;
    doc.addPage(page);
    // These snapshots are taken once and compared after each failed read, so a change made by one
    // read would also show in the later ones.
    const auto docBefore = documentFields(doc);
    const auto pageBefore = pageFields(page);
    const auto inkBefore = inkFields(page.ink());
    const auto strokeBefore = strokeFields(page.ink()[0]);

    // The order matters: index 3 is the stroke reader, which the loop below leaves out for version
    // 1.
    const std::function<bool(ByteReader&)> readers[] = {
        [&](ByteReader& r) { doc.read(r); return documentFields(doc) == docBefore; },
        [&](ByteReader& r) { page.read(r); return pageFields(page) == pageBefore; },
        [&](ByteReader& r) { page.ink().read(r); return inkFields(page.ink()) == inkBefore; },
        [&](ByteReader& r) { page.ink()[0].read(r); return strokeFields(page.ink()[0]) == strokeBefore; },
    };
    for (uint8_t version : {1, 2, 255}) {
        for (size_t i = 0; i < std::size(readers); ++i) {
            if (version == 1 && i == 3)
                continue; // a stroke record of version 1 is the bit-packed one
            // With version 0 these five bytes would be a complete empty document or ink, so for
            // those two the failure is due to the version alone.
            const Bytes bytes = {version, 0, 0, 0, 0};
            ByteReader r = readerOver(bytes);
            EXPECT_TRUE(readers[i](r)) << "record " << i << " version " << int(version);
            EXPECT_FALSE(r.isOk());
        }
    }
}

TEST(BinaryFormat, InkStopsAtAStrokeOfUnknownVersion)
{
    ByteWriter w;
    w.putByte(0);
    w.putUInt32(3);
    twoPointStroke().write(w, true);
    // A lone version byte of 2 takes the place of the second stroke. The valid stroke written
    // after it must not be picked up, because the reader stops at the first record it cannot read.
    w.putByte(2);
    twoPointStroke().write(w, false);
    Ink ink;
    ByteReader r(w.data(), w.length());
    ink.read(r);
    EXPECT_FALSE(r.isOk());
    // The stroke read before the failure stays.
    ASSERT_EQ(ink.strokeCount(), 1);
    EXPECT_EQ(strokeFields(ink[0]), strokeFields(twoPointStroke()));
}

TEST(BinaryFormat, DocumentCutInItsSecondPageKeepsTwoPages)
{
    InkDocument doc;
    for (int i = 0; i < 3; ++i) {
        InkPage page;
        page.address = {uint16_t(i), 1, 2, 3};
        page.ink().addStroke(twoPointStroke());
        page.ink().addStroke(twoPointStroke());
        doc.addPage(page);
    }
    for (bool compressed : {false, true}) {
        ByteWriter w;
        doc.write(w, compressed);
        // The five bytes are the document's version and page count. The rest divides evenly, since
        // the pages differ just in address values of fixed width.
        const int pageSize = (w.length() - 5) / 3;
        // All the cuts fall inside the second page. In the bit-packed form a page has 52 bytes, so
        // the shortest cut keeps 13 of them, and the longest ends inside the last stroke.
        for (int cut : {pageSize / 4, pageSize / 2, pageSize - 3}) {
            const Bytes prefix(w.bytes().begin(), w.bytes().begin() + 5 + pageSize + cut);
            InkDocument back;
            ByteReader r = readerOver(prefix);
            back.read(r);
            EXPECT_FALSE(r.isOk());
            ASSERT_EQ(back.pageCount(), 2) << "cut " << cut;
            EXPECT_EQ(pageFields(back.pages[0]), pageFields(doc.pages[0]));
            // The first address part follows the page's version byte and its two 4-byte sizes, at
            // bytes 9 and 10, so even the 13-byte cut includes it.
            EXPECT_EQ(back.pages[1].address[0], 1) << "the page header was read";
        }
    }
}

TEST(BinaryFormat, PointCountsOfDamagedStrokes)
{
    // A plain count of 2^31 or more reads no points.
    {
        ByteWriter w;
        InkStroke s;
        // The rate comes after the points in the plain record. Reading it back as 120 shows that
        // the header was still read from the right place.
        s.timeRate = 120;
        s.write(w, false);
        Bytes bytes = w.bytes();
        // Bytes 1 to 4 hold the count with the lowest byte first, so this turns 0 into 0x80000000.
        bytes[4] = 0x80;
        InkStroke back = twoPointStroke();
        ByteReader r = readerOver(bytes);
        back.read(r);
        EXPECT_TRUE(r.isAtEnd());
        EXPECT_TRUE(back.points.empty());
        EXPECT_EQ(back.timeRate, 120);
    }
    // A bit-packed count of 2^31 or more reads no points either.
    {
        ByteWriter w;
        w.putByte(1);
        {
            BitWriter bits(w);
            bits.putBit(0);
            bits.putSignedRice(65536, 12);
            // Three zero flags: default transform, time rate and maximum pressure.
            bits.putBits(0, 3);
            bits.putBits(4, 3); // palette 0
            bits.putRice(128, 6);
            bits.putBit(0);
            // The smallest count with the top bit set, which would be negative as a signed 32-bit
            // number.
            bits.putRice(0x80000000u, 4);
        }
        InkStroke back = twoPointStroke();
        ByteReader r(w.data(), w.length());
        back.read(r);
        EXPECT_TRUE(r.isAtEnd());
        EXPECT_TRUE(back.points.empty());
    }
    // A bit-packed count the remaining bytes cannot hold is an error and
    // allocates nothing.
    for (uint32_t count : {1000u, 100000u}) {
        ByteWriter w;
        w.putByte(1);
        {
            BitWriter bits(w);
            bits.putBits(0, 1);
            bits.putSignedRice(65536, 12);
            // The three zero flags and the palette code 100 in one call: 4 in six bits is 000100.
            bits.putBits(4, 6);
            bits.putRice(128, 6);
            bits.putBit(0);
            bits.putRice(count, 4);
            // Just 64 bytes follow the count, less than one bit per point even for 1000 points.
            bits.putZeros(8 * 64);
        }
        Ink ink;
        ByteWriter inkBytes;
        // The stroke is wrapped in ink that announces one stroke, so the test also sees that the
        // failed stroke is not added.
        inkBytes.putByte(0);
        inkBytes.putUInt32(1);
        inkBytes.putBytes(w.data(), static_cast<size_t>(w.length()));
        ByteReader r(inkBytes.data(), inkBytes.length());
        ink.read(r);
        EXPECT_FALSE(r.isOk()) << count;
        EXPECT_EQ(ink.strokeCount(), 0) << count;
    }
}
