// Damaged records and containers: every truncated prefix, every single-bit
// flip and random bytes go through the readers (run under the sanitizers).
#include "binary_format.h"
#include "notes_document.h"
#include "inklib/ink_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace qz;
using namespace qztest;

namespace {

// Builds strokes that differ in what they make the encodings store: stroke 1 has real pressure,
// stroke 2 has times 0, 2, 4 and so on that differ from the point index, and strokes 1 and 2 have
// a shear. They hold 12, 17 and 22 points, so the document has 102.
InkDocument sampleDocument()
{
    InkDocument doc;
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        InkPage page;
        page.address = {1, 2, 3, uint16_t(pageIndex)};
        for (int k = 0; k < 3; ++k) {
            InkStroke s;
            s.startTime = 1000 * k;
            s.maxPressure = k == 1 ? 1023 : 1;
            s.timeRate = k == 2 ? 200 : 75;
            s.setScaleXY(0.1 * k, 0);
            s.red = static_cast<uint8_t>(40 * k);
            for (int i = 0; i < 12 + 5 * k; ++i)
                s.points.push_back({int16_t(100 + 7 * i), int16_t(50 - 3 * i + i * i % 5),
                                    int16_t(k == 2 ? 2 * i : i), int16_t(300 + 11 * i)});
            page.ink().addStroke(s);
        }
        doc.addPage(page);
    }
    return doc;
}

size_t totalPoints(const InkDocument& doc)
{
    size_t n = 0;
    for (const InkPage& page : doc.pages)
        for (const InkStroke& s : page.ink().strokes)
            n += s.points.size();
    return n;
}

// A heap copy of exactly the given bytes, so that any read beyond them is
// caught by the address sanitizer.
struct ExactBuffer {
    // In the initialiser for bytes, size names the parameter, so it does not matter that the
    // member size is set later. A size of 0 still allocates one byte, while reader() gets length
    // 0.
    explicit ExactBuffer(const uint8_t* data, size_t size) : bytes(new uint8_t[size ? size : 1]), size(size)
    {
        std::copy(data, data + size, bytes.get());
    }
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
    // The reader points into this buffer, so the buffer must outlive it.
    ByteReader reader() const { return ByteReader(bytes.get(), static_cast<int32_t>(size)); }
};

// Reads damaged bytes as every record kind; the point counts stay within what
// the input can justify.
void readAsEveryRecord(const ExactBuffer& buffer)
{
    // Packed points need not fill whole bytes, so the bound is a multiple of the size. Even one
    // bit per point would give 8 points per byte, below the 10 allowed here; a 20-byte buffer may
    // yield up to 210.
    const size_t limit = 10 * buffer.size + 10;
    {
        InkDocument doc;
        ByteReader r = buffer.reader();
        doc.read(r);
        EXPECT_LE(totalPoints(doc), limit);
    }
    {
        InkPage page;
        ByteReader r = buffer.reader();
        page.read(r);
        // The page is wrapped in a document so that totalPoints() can count it.
        InkDocument doc;
        doc.pages.push_back(page);
        EXPECT_LE(totalPoints(doc), limit);
    }
    {
        InkStroke stroke;
        ByteReader r = buffer.reader();
        stroke.read(r);
        EXPECT_LE(stroke.points.size(), limit);
    }
    {
        NotesDocument notes;
        ByteReader r = buffer.reader();
        notes.read(r);
        size_t stored = 0;
        for (const NotesChunk& c : notes.chunks)
            stored += c.data.size();
        EXPECT_LE(stored, buffer.size);
    }
}

std::vector<Bytes> validEncodings()
{
    // The order of the results matters to EveryTruncatedPrefix: the bit-packed document comes
    // first, the plain one second and the notes container last.
    const InkDocument doc = sampleDocument();
    std::vector<Bytes> out;
    for (bool compressed : {true, false}) {
        ByteWriter w;
        doc.write(w, compressed);
        out.push_back(w.bytes());
    }
    ByteWriter packed;
    doc.write(packed, true);
    NotesDocument notes;
    notes.setChunk("QZ_INK_DOCUMENT", 0, packed.data(), packed.length());
    notes.setChunk("second", 1, packed.data(), 9);
    ByteWriter container;
    notes.write(container);
    out.push_back(container.bytes());
    return out;
}

} // namespace

TEST(DamagedInput, EveryTruncatedPrefix)
{
    const std::vector<Bytes> encodings = validEncodings();
    for (size_t e = 0; e < 2; ++e) { // the two documents
        const Bytes& bytes = encodings[e];
        // n stops one short of the full size, because the whole record would read without an
        // error.
        for (size_t n = 0; n < bytes.size(); ++n) {
            const ExactBuffer prefix(bytes.data(), n);
            InkDocument doc;
            ByteReader r = prefix.reader();
            doc.read(r);
            ASSERT_FALSE(r.isOk()) << "encoding " << e << ", prefix of " << n << " bytes reads as whole";
            readAsEveryRecord(prefix);
        }
    }
    const Bytes& container = encodings[2];
    // Success is not ruled out here, since a cut container can be a complete shorter one: its
    // header line alone is what an empty container writes.
    for (size_t n = 0; n < container.size(); ++n)
        readAsEveryRecord(ExactBuffer(container.data(), n));
}

TEST(DamagedInput, EverySingleBitFlip)
{
    for (const Bytes& bytes : validEncodings()) {
        for (size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
            Bytes flipped = bytes;
            // Bits are counted from the highest of each byte: bit 10 flips 0x20 in byte 1.
            flipped[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
            readAsEveryRecord(ExactBuffer(flipped.data(), flipped.size()));
        }
    }
}

TEST(DamagedInput, RandomBytes)
{
    // The fixed seed and the direct use of the generator's output give the same inputs on each
    // run.
    std::mt19937 rng(12345);
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes(static_cast<size_t>(rng() % 200));
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng());
        if (!bytes.empty() && i % 2 == 0)
            bytes[0] = static_cast<uint8_t>(i % 4 == 0 ? 0 : 1); // get past the version checks
        readAsEveryRecord(ExactBuffer(bytes.data(), bytes.size()));
    }
}
