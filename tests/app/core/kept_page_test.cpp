/*
 * Checks how a painted page is reused when the view moves up or down. keptPageMove compares two
 * transforms and gives the shift in rows with the rows it uncovers, or says that the page must be
 * painted whole. moveRows shifts rows within one buffer. In both, a positive dy moves the picture
 * down.
 */
#include "app/core/kept_page.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace quillane;

TEST(KeptPage, RowsMoveInPlaceAsCopiedToAFreshImage)
{
    constexpr int kHeight = 12;
    constexpr int kStride = 48;
    constexpr int kRowBytes = 40;  // the padding after it stays
    for (const int dy : {1, -1, 3, -3, 7, -7, 11, -11}) {
        std::vector<unsigned char> image(static_cast<std::size_t>(kStride) * kHeight);
        // Rows start 48 * 7 = 336 apart, which is 80 modulo 256, so no two of the 12 rows are
        // alike and a row taken from the wrong place shows.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 7 + 1);
        std::vector<unsigned char> expected = image;
        for (int y = 0; y < kHeight; ++y) {
            // Rows without a source keep their old bytes: rows 0 to 2 for dy 3, rows 9 to 11 for
            // dy -3.
            const int from = y - dy;
            if (from < 0 || from >= kHeight)
                continue;
            for (int b = 0; b < kRowBytes; ++b)
                expected[static_cast<std::size_t>(y) * kStride + b] = image[static_cast<std::size_t>(from) * kStride + b];
        }
        moveRows(image.data(), kHeight, kStride, kRowBytes, dy);
        EXPECT_EQ(image, expected) << dy;
    }
}

TEST(KeptPage, AMoveUpOrDownUncoversTheRowsItBringsIn)
{
    ViewTransform then;
    then.offsetX = 100;
    then.offsetY = -40;
    // The uncovered rows end before last: a move up by 3 in a height of 20 uncovers rows 17, 18
    // and 19.
    const struct {
        int dy;
        int first;
        int last;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {-3, 17, 20}, {19, 0, 19}, {-19, 1, 20}};
    for (const auto& c : cases) {
        ViewTransform now = then;
        now.offsetY += c.dy;
        const KeptPageMove move = keptPageMove(then, now, 30, 20);
        ASSERT_FALSE(move.whole) << c.dy;
        EXPECT_EQ(move.dy, c.dy);
        EXPECT_EQ(move.firstUncovered, c.first) << c.dy;
        EXPECT_EQ(move.lastUncovered, c.last) << c.dy;
    }
}

TEST(KeptPage, AnyOtherChangePaintsThePageWhole)
{
    ViewTransform then;
    const auto whole = [&](auto change) {
        ViewTransform now = then;
        change(now);
        return keptPageMove(then, now, 30, 20).whole;
    };
    EXPECT_TRUE(whole([](ViewTransform& t) { t.zoom = 2; }));
    EXPECT_TRUE(whole([](ViewTransform& t) { t.margin = 9; }));
    EXPECT_TRUE(whole([](ViewTransform& t) { t.offsetX = 1; }));
    EXPECT_TRUE(whole([](ViewTransform& t) { t.offsetY = 20; }));
    EXPECT_TRUE(whole([](ViewTransform& t) { t.offsetY = -20; }));
    // The lowest int has no positive counterpart, so taking the size of this move by negation
    // would overflow.
    EXPECT_TRUE(whole([](ViewTransform& t) { t.offsetY = std::numeric_limits<int>::min(); }));
    EXPECT_TRUE(keptPageMove(then, then, 0, 20).whole);
    EXPECT_TRUE(keptPageMove(then, then, 30, 0).whole);
}
