// Seeds of the binary targets, made from model fixtures with our own writers:
// every record kind of a small document in both stroke encodings, the notes
// container holding it, and clipboard records for the canvas. Each seed is
// replayed through its target here (the ordinary build's smoke of these
// corpora) and written out when QZ_FUZZ_SEED_DIR is set.
#include "fuzz/fuzz_targets.h"
#include "fuzz_seeds.h"
#include "inklib/ink_test_util.h"

#include "inklib/binary_format.h"
#include "inklib/notes_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qztest::Bytes;

namespace {

// Strokes that reach the optional parts of both encodings: start times,
// transforms, rates, pressure, palette and other colours, own times.
qz::InkDocument sampleDocument()
{
    qz::InkDocument document;
    for (int p = 0; p < 2; ++p) {
        qz::InkPage page;
        page.setSize(148 + p, 210);
        page.address = {1, 2, 3, static_cast<uint16_t>(p)};
        for (int k = 0; k < 4; ++k) {
            qz::InkStroke s = qztest::strokeAt({{10 + k, 20}, {12, 18 + k}, {15, 30}, {40 - k, 25}});
            s.startTime = k == 0 ? 0 : 123456789LL * k;
            s.timeRate = static_cast<int16_t>(k == 1 ? 200 : 75);
            s.maxPressure = static_cast<int16_t>(k == 2 ? 1023 : 1);
            s.setScale(k == 3 ? 0.1 : 1, k == 3 ? 0.1 : 1);
            s.setScaleXY(k == 3 ? 0.25 : 0, 0);
            s.setTranslation(k * 1.5, -k);
            s.setThickness(0.3 + k);
            s.alpha = static_cast<uint8_t>(k == 2 ? 128 : 255);
            s.red = static_cast<uint8_t>(60 * k);
            for (size_t i = 0; i < s.points.size(); ++i) {
                s.points[i].p = static_cast<int16_t>(k == 2 ? 100 * i + 1 : 1);
                s.points[i].t = static_cast<int16_t>(k == 1 ? 3 * i : i);
            }
            page.ink().addStroke(s);
        }
        document.addPage(page);
    }
    return document;
}

template <class Record>
Bytes bytesOf(const Record& record, bool compressed)
{
    qz::ByteWriter writer;
    record.write(writer, compressed);
    return writer.bytes();
}

Bytes withLead(std::initializer_list<uint8_t> lead, const Bytes& bytes)
{
    Bytes out(lead);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

struct Seed {
    const char* target;
    Bytes bytes;
};

std::vector<Seed> binarySeeds()
{
    const qz::InkDocument document = sampleDocument();
    const qz::InkPage& page = document.pages[0];
    std::vector<Seed> seeds;
    for (bool compressed : {false, true}) {
        // The first byte picks stroke, ink, page or document.
        seeds.push_back({"binary_ink", withLead({0}, bytesOf(page.ink().strokes[3], compressed))});
        seeds.push_back({"binary_ink", withLead({1}, bytesOf(page.ink(), compressed))});
        seeds.push_back({"binary_ink", withLead({2}, bytesOf(page, compressed))});
        seeds.push_back({"binary_ink", withLead({3}, bytesOf(document, compressed))});
        // Pixel format, then where a drag starts: on the selection, and off it.
        seeds.push_back({"canvas_paste", withLead({4, 20, 20}, bytesOf(page.ink(), compressed))});
        seeds.push_back({"canvas_paste", withLead({1, 0, 55}, bytesOf(page.ink(), compressed))});
    }
    // The bit-packed stroke of two points and the empty one, byte for byte.
    seeds.push_back({"binary_ink", withLead({0}, qztest::hexBytes("01 00 00 00 00 40 00 42 02 50 14 81 43 C5 C0"))});
    seeds.push_back({"binary_ink", withLead({0}, qztest::hexBytes("01 00 00 00 00 40 00 41 00 00"))});

    const Bytes packed = bytesOf(document, true);
    qz::NotesDocument notes;
    notes.setChunk("QZ_INK_DOCUMENT", 0, packed.data(), static_cast<int32_t>(packed.size()));
    notes.setChunk("second", 1, packed.data(), 9);
    qz::ByteWriter container;
    notes.write(container);
    seeds.push_back({"notes_container", container.bytes()});
    return seeds;
}

TEST(FuzzSeeds, BinarySeedsReplayThroughTheirTargets)
{
    for (const Seed& seed : binarySeeds()) {
        const qzfuzz::Target* target = qzfuzz::findTarget(seed.target);
        ASSERT_NE(target, nullptr) << seed.target;
        target->entry(seed.bytes.data(), seed.bytes.size());
        qztest::fuzzSeed(seed.target, std::string(seed.bytes.begin(), seed.bytes.end()));
    }
}

TEST(FuzzSeeds, EveryTargetTakesEmptyAndOneByteInput)
{
    for (const qzfuzz::Target& target : qzfuzz::targets()) {
        for (size_t n : {0, 1, 3}) {
            const std::vector<uint8_t> zeros(n, 0);
            EXPECT_EQ(target.entry(zeros.data(), zeros.size()), 0) << target.name;
        }
    }
}

} // namespace
