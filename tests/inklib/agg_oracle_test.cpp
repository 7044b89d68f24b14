// Our exact-area fills against AGG's, the closest relative (cells of cover
// and area on a 1/256 grid). The two round edge coverage in opposite
// directions, so an opaque fill may differ by a few steps on edge pixels;
// more than 3 in any channel is a fault.
#include "bench/polygon_workloads.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 256;

struct Comparison {
    int largest = 0;
    int differing = 0; // pixels with any difference
    int painted = 0;   // pixels either fill changed
};

Comparison compareFills(const workloads::PolygonSet& set)
{
    const int stride = kSize * 4;
    std::vector<uint8_t> ours(static_cast<size_t>(stride) * kSize), agg(ours.size());
    workloads::OurFill ourFill(ours.data(), kSize, kSize, stride);
    workloads::AggFill aggFill(agg.data(), kSize, kSize, stride);
    Comparison result;
    for (const workloads::Polygon& p : set.polygons) {
        // Each polygon alone on an opaque grey, so differences cannot pile up.
        std::fill(ours.begin(), ours.end(), uint8_t{128});
        for (size_t i = 3; i < ours.size(); i += 4)
            ours[i] = 255;
        agg = ours;
        ourFill.fill(p);
        aggFill.fill(p);
        for (size_t i = 0; i < ours.size(); i += 4) {
            int pixelDifference = 0;
            bool painted = false;
            for (size_t k = 0; k < 4; ++k) {
                pixelDifference = std::max(pixelDifference, std::abs(ours[i + k] - agg[i + k]));
                painted = painted || (k < 3 && (ours[i + k] != 128 || agg[i + k] != 128));
            }
            result.largest = std::max(result.largest, pixelDifference);
            result.differing += pixelDifference != 0;
            result.painted += painted;
        }
    }
    return result;
}

TEST(AggOracle, OpaquePolygonFillsAgreeWithinThreeSteps)
{
    const workloads::PolygonSet sets[] = {
        workloads::stars(40, kSize, 100, 11),
        workloads::glyphs(60, kSize, 40, 12),
        workloads::strokeOutlines(12, kSize, 13),
    };
    for (const auto& set : sets) {
        const Comparison c = compareFills(set);
        EXPECT_LE(c.largest, 3) << set.name << ": " << c.differing << " of " << c.painted << " pixels differ";
        EXPECT_GT(c.painted, 5000) << set.name << ": the fills painted nothing";
    }
}

} // namespace
