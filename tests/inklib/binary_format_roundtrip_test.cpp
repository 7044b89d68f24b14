// Random documents through both stroke encodings.
#include "binary_format.h"
#include "inklib/ink_test_util.h"

#include <gtest/gtest.h>

#include <random>

using namespace qz;
using namespace qztest;

namespace {

// Draws documents that mix default, plausible and extreme field values. The results depend on the
// seed and on the order of the draws, so adding or moving a draw changes the documents that follow
// from the same seed.
class RandomInk {
public:
    explicit RandomInk(uint32_t seed) : rng_(seed) {}

    InkDocument document()
    {
        InkDocument doc;
        const int pages = range(0, 3);
        for (int i = 0; i < pages; ++i) {
            InkPage page;
            page.width = any<int32_t>();
            page.height = oneIn(2) ? 76032 : any<int32_t>();
            for (uint16_t& a : page.address)
                a = any<uint16_t>();
            const int strokes = range(0, 5);
            for (int j = 0; j < strokes; ++j)
                page.ink().addStroke(stroke());
            doc.addPage(page);
        }
        return doc;
    }

    // A stroke with at least one point: strokes without points are dropped.
    InkStroke stroke()
    {
        InkStroke s;
        // Skipped branches leave the field at its default, so the short forms that the bit-packed
        // header has for defaults are covered as well.
        if (oneIn(2))
            s.startTime = oneIn(8) ? any<int64_t>() : range(0, 1 << 30);
        if (oneIn(3)) {
            s.scaleX = header();
            s.scaleY = oneIn(2) ? s.scaleX : header();
        }
        if (oneIn(3)) {
            s.scaleXY = header();
            s.scaleYX = header();
        }
        if (oneIn(3)) {
            s.translationX = header();
            s.translationY = header();
        }
        if (oneIn(3))
            s.timeRate = any<int16_t>();
        // The default maximum of 1 means that the bit-packed form stores no pressures. The
        // plausible range starts at 2 so that it always stores them, and the full range also
        // yields values below 1.
        if (oneIn(2))
            s.maxPressure = oneIn(4) ? any<int16_t>() : static_cast<int16_t>(range(2, 4096));
        if (oneIn(3))
            s.thickness = any<int16_t>();
        if (oneIn(2)) {
            s.alpha = any<uint8_t>();
            s.red = any<uint8_t>();
            s.green = any<uint8_t>();
            s.blue = any<uint8_t>();
        } else {
            const PaletteColour& c = kStrokePalette[static_cast<size_t>(range(0, 3))];
            s.alpha = c.alpha, s.red = c.red, s.green = c.green, s.blue = c.blue;
        }

        const int count = oneIn(10) ? range(200, 2000) : range(1, 40);
        const bool wild = oneIn(5);
        // With timing 0 the times equal the point index, and the bit-packed form leaves them out.
        // With timing 2 the loop does not touch the time, so it is random in a wild stroke and
        // constant in the others.
        const int timing = range(0, 2); // index, increasing, anything
        InkPoint p{static_cast<int16_t>(range(-2000, 2000)), static_cast<int16_t>(range(-2000, 2000)),
                   static_cast<int16_t>(range(0, 50)), static_cast<int16_t>(range(0, 1023))};
        for (int i = 0; i < count; ++i) {
            if (wild) {
                p = {any<int16_t>(), any<int16_t>(), any<int16_t>(), any<int16_t>()};
            } else {
                p.x = static_cast<int16_t>(p.x + range(-40, 40));
                p.y = static_cast<int16_t>(p.y + range(-40, 40));
                // The step is applied before the first point is stored, so even the first pressure
                // can be negative: a start of 3 with a step of -10 gives -7.
                p.p = static_cast<int16_t>(p.p + range(-10, 10));
            }
            if (timing == 0)
                p.t = static_cast<int16_t>(i);
            else if (timing == 1)
                p.t = static_cast<int16_t>(p.t + range(1, 3));
            s.points.push_back(p);
        }
        return s;
    }

private:
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool oneIn(int n) { return range(1, n) == 1; }
    template <typename T>
    T any()
    {
        // The distribution is not defined for 8-bit types, so a 64-bit value is drawn and cut down
        // to T.
        return static_cast<T>(std::uniform_int_distribution<int64_t>(INT64_MIN, INT64_MAX)(rng_));
    }
    // Mostly plausible fixed-point values, now and then an extreme one.
    int32_t header() { return oneIn(10) ? any<int32_t>() : range(-(1 << 22), 1 << 22); }

    std::mt19937 rng_;
};

// What the bit-packed encoding does not carry, as the reader restores it.
InkStroke afterBitPacked(InkStroke s)
{
    // This is decided from the original maximum, before it is raised to 1 below: a stroke with
    // maximum -4 still has its pressures stored.
    const bool pressureStored = s.maxPressure != 1;
    bool ownTimes = false;
    // One time that differs from its index is enough for all the times to be stored.
    for (size_t i = 0; i < s.points.size(); ++i)
        ownTimes = ownTimes || s.points[i].t != static_cast<int>(i);
    const int16_t firstT = ownTimes ? s.points[0].t : int16_t{0};
    // Relies on the stroke having at least one point, which RandomInk::stroke() guarantees.
    const int16_t firstP = s.points[0].p;
    for (InkPoint& p : s.points) {
        if (!pressureStored)
            p.p = 1;
        else if (firstP < 0) // stored as 0; the deltas keep the rest relative to it
            p.p = static_cast<int16_t>(p.p - firstP);
        // Later times are kept as differences, so a negative first time shifts them all: -5, -3, 0
        // comes back as 0, 2, 5.
        if (firstT < 0)
            p.t = static_cast<int16_t>(p.t - firstT);
    }
    if (s.maxPressure < 1)
        s.maxPressure = 1;
    if (s.timeRate < 0)
        s.timeRate = 0;
    if (s.thickness < 0)
        s.thickness = 0;
    return s;
}

InkDocument expectedAfter(InkDocument doc, bool compressed)
{
    for (InkPage& page : doc.pages)
        for (InkStroke& s : page.ink().strokes) {
            if (compressed) {
                s = afterBitPacked(s);
            } else {
                // The plain record has no room for the shear, so it reads back as 0.
                s.scaleXY = 0;
                s.scaleYX = 0;
            }
        }
    return doc;
}

} // namespace

TEST(BinaryFormatRoundTrip, RandomDocuments)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomInk random(seed);
        // One document is written in both encodings, so a failure in just one of them points to
        // that encoding.
        const InkDocument doc = random.document();
        for (bool compressed : {true, false}) {
            ByteWriter w;
            doc.write(w, compressed);
            InkDocument back;
            ByteReader r(w.data(), w.length());
            back.read(r);
            // Reaching the end means both that no read failed and that no byte was left over.
            ASSERT_TRUE(r.isAtEnd()) << "seed " << seed << (compressed ? " bit-packed" : " plain");
            ASSERT_EQ(documentFields(back), documentFields(expectedAfter(doc, compressed)))
                << "seed " << seed << (compressed ? " bit-packed" : " plain");
        }
    }
}

TEST(BinaryFormatRoundTrip, PlausibleStrokesComeBackIdentical)
{
    // Non-negative first time and pressure, rates and widths: nothing is lost.
    RandomInk random(77);
    // One generator supplies all the strokes, so reproducing the stroke at index i means drawing
    // the ones before it too.
    for (int i = 0; i < 300; ++i) {
        InkStroke s = random.stroke();
        if (s.points[0].t < 0 || s.points[0].p < 0 || s.maxPressure < 1 || s.timeRate < 0 || s.thickness < 0)
            continue;
        // With a maximum of 1 the pressures are not stored and read back as 1, so they are set to
        // 1 before the comparison.
        if (s.maxPressure == 1)
            for (InkPoint& p : s.points)
                p.p = 1;
        ByteWriter w;
        s.write(w, true);
        InkStroke back;
        ByteReader r(w.data(), w.length());
        back.read(r);
        ASSERT_TRUE(r.isAtEnd());
        ASSERT_EQ(strokeFields(back), strokeFields(s)) << i;
    }
}
