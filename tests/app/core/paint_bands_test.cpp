/*
 * Checks how a surface is cut into bands of rows and painted by several threads. paintSplit
 * chooses the numbers of threads and bands from the height and the available cores, splitRows and
 * splitByWork cut the rows, binByRows lists the items that reach each band, and paintBands runs a
 * callback once per band. Row spans include their first row and exclude their last, so adjoining
 * bands share a boundary but no row.
 */
#include "app/core/paint_bands.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

TEST(PaintBands, RowsSplitIntoBandsThatCoverThemOnce)
{
    struct Case {
        int rows;
        unsigned count;
        std::vector<RowSpan> bands;
    };
    // Rows left over go one each to the first bands: 10 rows in 3 bands give 4, 3 and 3. Bands are
    // never empty, so 2 rows asked for in 5 bands give 2.
    const Case cases[] = {
        {10, 3, {{0, 4}, {4, 7}, {7, 10}}},
        {9, 3, {{0, 3}, {3, 6}, {6, 9}}},
        {2, 5, {{0, 1}, {1, 2}}},
        {5, 1, {{0, 5}}},
        {0, 4, {}},
        {7, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitRows(c.rows, c.count), c.bands) << c.rows << " rows in " << c.count;
}

// Bands cut by work cover the rows once; the first take the most work and
// the last the least, none lower than asked but the last.
TEST(PaintBands, BandsCutByWorkEndTogether)
{
    // Counts an item's work once, in the band where it starts, even if it reaches into others. An
    // item that starts above the surface counts from row 0.
    const auto workIn = [](const std::vector<RowSpan>& items, const std::vector<std::size_t>& work, RowSpan band) {
        std::size_t sum = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (std::max(items[i].first, 0) >= band.first && std::max(items[i].first, 0) < band.last)
                sum += work[i];
        }
        return sum;
    };
    struct Case {
        const char* name;
        int rows;
        std::vector<RowSpan> items;
    };
    std::vector<Case> cases;
    Case even{"even", 1000, {}};
    for (int row = 0; row < 1000; row += 2)
        even.items.push_back({row, row + 8});
    cases.push_back(even);
    // All 301 items start within the first 300 of 900 rows, so bands of equal height would leave
    // most of them without work.
    Case top{"top third, some above the surface", 900, {{-40, 3}}};
    for (int row = 0; row < 300; ++row)
        top.items.push_back({row, row + 5});
    cases.push_back(top);
    cases.push_back({"no work", 100, {}});
    for (const Case& c : cases) {
        const std::vector<std::size_t> work(c.items.size(), 10);
        const std::vector<RowSpan> bands = splitByWork(c.rows, c.items, work, 4, 12);
        ASSERT_FALSE(bands.empty()) << c.name;
        EXPECT_EQ(bands.front().first, 0) << c.name;
        EXPECT_EQ(bands.back().last, c.rows) << c.name;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (b + 1 < bands.size()) {
                EXPECT_EQ(bands[b].last, bands[b + 1].first) << c.name;
                EXPECT_GE(bands[b].last - bands[b].first, 12) << c.name << ", band " << b;
            }
        }
        if (c.items.empty()) {
            // Without items the split falls back to equal heights: 100 rows in 8 bands give four
            // of 13 and four of 12, still at least the 12 asked for.
            EXPECT_EQ(bands, splitRows(c.rows, 8)) << c.name;
            continue;
        }
        EXPECT_LE(bands.size(), 12u) << c.name;
        // The last band may be a remainder of few rows, so the one before it stands for the small
        // bands. This needs at least two bands.
        EXPECT_GT(workIn(c.items, work, bands.front()), 2 * workIn(c.items, work, bands[bands.size() - 2])) << c.name;
    }
}

TEST(PaintBands, ItemsGoToEveryBandTheyReachInTheirOrder)
{
    const std::vector<RowSpan> bands{{0, 10}, {10, 20}, {20, 30}};
    const std::vector<RowSpan> items{
        {5, 15},    // two bands
        {-8, 2},    // above the surface, reaching into the first
        {10, 10},   // no rows
        {29, 40},   // the last band and beyond
        {30, 35},   // below the surface
        {-5, 100},  // every band
        {9, 10},    // the first band's last row alone
    };
    const std::vector<std::vector<std::size_t>> bins = binByRows(bands, items);
    // Bins hold indexes into items in ascending order, so each band keeps the items' order. Index
    // 6 ends before row 10 and stays out of the second bin; indexes 2 and 4 are in none.
    EXPECT_EQ(bins, (std::vector<std::vector<std::size_t>>{{0, 1, 5, 6}, {0, 5}, {3, 5}}));
}

TEST(PaintBands, EveryBandIsPaintedOnceBeforeTheCallReturns)
{
    for (unsigned threads : {1u, 3u, 8u}) {
        // The callback runs on several threads, so the counters are atomic. Atomics cannot be
        // moved, which is why the vector gets its full size at once.
        std::vector<std::atomic<int>> painted(37);
        paintBands(painted.size(), threads, [&](std::size_t i) { ++painted[i]; });
        for (std::size_t i = 0; i < painted.size(); ++i)
            EXPECT_EQ(painted[i].load(), 1) << "band " << i << " with " << threads << " threads";
    }
}

TEST(PaintBands, AFailingBandFailsThePaintAfterTheOthersEnded)
{
    std::atomic<int> painted{0};
    EXPECT_THROW(paintBands(20, 4,
                            [&](std::size_t i) {
                                // Band 7 throws before it counts, so 19 of the 20 remain. The
                                // count is exact only if the other bands still run and have ended
                                // when the exception reaches the caller.
                                if (i == 7)
                                    throw std::runtime_error("band");
                                ++painted;
                            }),
                 std::runtime_error);
    EXPECT_EQ(painted.load(), 19);
}

TEST(PaintBands, TheSplitUsesTheCoresAndKeepsBandsHighEnough)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const unsigned cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    const PaintSplit tall = paintSplit(1032);
    // 1032 / 48 is 21 in whole numbers, so more than 21 cores bring no further threads.
    EXPECT_EQ(tall.threads, std::min(cores, 1032u / 48));
    EXPECT_GE(tall.bands, tall.threads);
    EXPECT_GE(1032 / static_cast<int>(tall.bands), 48);
    // Two bands of 48 rows need 96, so 90 rows stay in one band on one thread.
    const PaintSplit low = paintSplit(90);
    EXPECT_EQ(low.threads, 1u);
    EXPECT_EQ(low.bands, 1u);
}

TEST(PaintBands, TheSplitUsesOnlyTheCoresThePaintMayRunOn)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // The lowest allowed core is looked up because core 0 may be outside the set, and pinning to
    // it would then fail.
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const PaintSplit confined = paintSplit(1032);
    // The full set is restored before the results are checked, so that later tests in this process
    // do not stay confined. paintSplit has to read the affinity on each call; a core count kept
    // from an earlier call would fail here.
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(confined.threads, 1u);
    EXPECT_EQ(confined.bands, 1u);
}
