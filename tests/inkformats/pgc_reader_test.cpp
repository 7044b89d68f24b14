/*
 * Builds files from encoded stroke blocks and reads them in two ways: into a document, to check
 * page and stroke values, and into an event log, to count what was sent. Each block becomes a
 * page, even one without strokes, and bytes that belong to no block are passed over. No file used
 * here is refused; damage shows up only as fewer pages or points.
 */
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_log.h"
#include "inkformats/document_builder.h"
#include "inkformats/pgc_reader.h"
#include "fixed_point.h"
#include "stf_encoder.h"

namespace {

using qztest::EventLog;
using qztest::StfStroke;
using qztest::stfAbsolute;
using qztest::stfBlock;
using Events = std::vector<std::string>;

StfStroke strokeOf(int x, int y)
{
    StfStroke s;
    s.time = 10;
    s.points = {stfAbsolute(x, y, 3), stfAbsolute(x + 1, y + 1, 0)};
    return s;
}

TEST(PgcReader, EveryBlockIsAPage)
{
    const std::string file = stfBlock({strokeOf(1, 2)}) + stfBlock({strokeOf(3, 4), strokeOf(5, 6)}) + stfBlock({});
    qz::DocumentBuilder builder(0, 0, 0);
    ASSERT_TRUE(qztest::readBytes<qz::PgcReader>(file, builder));
    ASSERT_EQ(builder.document.pageCount(), 3);
    for (const qz::InkPage& page : builder.document.pages) {
        EXPECT_EQ(page.width, qz::toFixed24_8(732 * 25.4 / 85)); // 218.74 mm
        EXPECT_EQ(page.height, qz::toFixed24_8(1022 * 25.4 / 85));
        EXPECT_EQ(page.address, (std::array<uint16_t, 4>{}));
    }
    EXPECT_EQ(builder.document.pages[0].strokes.strokeCount(), 1);
    EXPECT_EQ(builder.document.pages[1].strokes.strokeCount(), 2);
    EXPECT_EQ(builder.document.pages[2].strokes.strokeCount(), 0);
    const qz::InkStroke& stroke = builder.document.pages[1].strokes[1];
    EXPECT_EQ(stroke.points.size(), 2u);
    EXPECT_EQ(stroke.points[1].x, 6);
    // Both strokes of the block carry time 10; the second starts at 20 because the times add up.
    EXPECT_EQ(stroke.startTime, 20);
    // This is 25.4 / 680 mm per unit in 16.16 fixed point: 0.0373529 * 65536 is about 2447.96,
    // rounded to 2448.
    EXPECT_EQ(stroke.scaleX, 2448); // 680 units per inch
    EXPECT_EQ(stroke.translationX, qz::toFixed24_8(-9.6));
    EXPECT_EQ(stroke.timeRate, 75);
}

TEST(PgcReader, AcceptsWhatItReadsToTheEnd)
{
    const std::string block = stfBlock({strokeOf(1, 2), strokeOf(3, 4)});
    // Two blocks of two strokes with two points each give the 8 points of the garbage case.
    const struct {
        const char* name;
        std::string file;
        size_t pages;
        size_t points;
    } cases[] = {
        {"empty", "", 0, 0},
        {"no preamble", "just some bytes", 0, 0},
        {"garbage between blocks", block + "noise" + block, 2, 8},
        {"block without its end byte", stfBlock({strokeOf(1, 2)}, 75, false), 1, 2},
        // The second stroke keeps its first point (63 bits); the second is cut.
        {"cut in the middle of a stroke", block.substr(0, block.size() - 3), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_TRUE(qztest::readBytes<qz::PgcReader>(c.file, log));
        // The resolution comes first even for an empty file.
        EXPECT_EQ(log.events.front(), "setResolution 680");
        EXPECT_EQ(log.only("endPage").size(), c.pages);
        EXPECT_EQ(log.only("addPoint").size(), c.points);
        // A stroke that is cut short is still closed.
        EXPECT_EQ(log.only("startStroke").size(), log.only("endStroke").size());
    }
}

} // namespace
