// Every prefix and every single-byte change of a small file of each format:
// the readers must stop without a fault, send no more points than the bytes
// can hold, and never end more strokes or pages than they began.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary_fixture.h"
#include "event_log.h"
#include "inkformats/dhw_reader.h"
#include "inkformats/dnd_reader.h"
#include "inkformats/dnt_reader.h"
#include "inkformats/ink_loader.h"
#include "inkformats/pgc_reader.h"
#include "inkformats/pgd_reader.h"
#include "inkformats/pnt_reader.h"
#include "pen_tablet_fixtures.h"
#include "stf_encoder.h"

namespace {

using namespace std::string_literals;
using qztest::EventLog;

std::string stfFixture()
{
    qztest::StfStroke a, b;
    a.points = {qztest::stfAbsolute(1000, 2000, 1, 0), qztest::stfTable(3, -1, 2), qztest::stfBytes(-1, 8, 0)};
    b.header = 0x38;
    b.skipped = 0x12;
    b.time = 99;
    b.points = {qztest::withRawStep(qztest::stfAbsolute(5, 6, 300), 16), qztest::stfAbsolute(7, 8, 0)};
    return qztest::stfBlock({a, b});
}

struct Format {
    const char* name;
    std::function<std::unique_ptr<qz::DocumentReader>()> reader;
    std::string file;
};

std::vector<Format> formats()
{
    const std::string stf = stfFixture();
    qztest::PntPage page;
    page.strokes = {qztest::PntStroke{20, 1, 2, 3, {{1, 2}, {3, 4}}, -1}};
    qztest::DndStroke dnd;
    dnd.points = {{1, 2}, {3, 4}};
    const std::string pgdTop = "\xA4\x05\x02"s + "1.2.3.4" + '\0' + '\x01' + "\x07\x03\x22"s + std::string(19, '\0') +
                               qztest::FixtureBytes().u64be(5).u32be(0xFF00FF00).u8(0).u8(9).u8(0x80).str() + '\x01' +
                               "\x0A\x03"s + static_cast<char>(stf.size()) + stf + '\x01' + '\x01';
    return {
        {"pgd", [] { return std::make_unique<qz::PgdReader>(); }, std::string(11, 'h') + pgdTop},
        {"pgc", [] { return std::make_unique<qz::PgcReader>(); }, stf + stf},
        {"pnt", [] { return std::make_unique<qz::PntReader>(); }, qztest::pntFile({page, page})},
        {"dhw", [] { return std::make_unique<qz::DhwReader>(); },
         qztest::dhwHeader(500, 500) + qztest::dhwStroke(0x83, {{1, 2}, {3, 4}, {5, 6}}) + "\x88\x00"s},
        {"dnd", [] { return std::make_unique<qz::DndReader>(); },
         qztest::dndHeader(1) + qztest::dndPage(2, 2, 2, "xy") + qztest::dndStroke(dnd) + qztest::dndStroke(dnd)},
        {"dnt", [] { return std::make_unique<qz::DntReader>(); },
         qztest::dntFile(qztest::DntHeader(), qztest::dntRecord(0xA1, 1, 2) + qztest::dntRecord(0xA1, 3, 4) +
                                                  qztest::dntRecord(0xE0, 0, 0))},
    };
}

void readDamaged(qz::DocumentReader& reader, const std::string& bytes)
{
    EventLog log;
    std::istringstream input(bytes);
    reader.read(log, L"damaged", input);
    // An STF point takes at least three bits.
    EXPECT_LE(log.only("addPoint").size(), bytes.size() * 8 / 3 + 1);
    EXPECT_LE(log.only("endStroke").size(), log.only("startStroke").size());
    EXPECT_LE(log.only("endPage").size(), log.only("startPage").size());
}

TEST(PenReaderDamage, EveryPrefixAndEveryChangedByte)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.name);
        const auto reader = format.reader();
        {
            EventLog log;
            std::istringstream input(format.file);
            ASSERT_TRUE(reader->read(log, L"whole", input));
            ASSERT_FALSE(log.only("addPoint").empty());
        }
        for (size_t n = 0; n < format.file.size(); ++n) {
            SCOPED_TRACE(n);
            readDamaged(*reader, format.file.substr(0, n));
            for (const char change : {'\xFF', '\x80', '\x01'}) {
                std::string changed = format.file;
                changed[n] = static_cast<char>(changed[n] ^ change);
                readDamaged(*reader, changed);
            }
        }
    }
}

TEST(PenReaderDamage, ReadersTakeTheirPlacesInTheLoader)
{
    qz::InkLoader loader;
    const struct {
        const wchar_t* extension;
        const wchar_t* description;
    } expected[] = {
        {L"pgd", L"Anoto PGD Files"},       {L"pgc", L"Anoto PGC Files"}, {L"pnt", L"Pegasus NoteTaker Files"},
        {L"dhw", L"ACECAD DigiMemo Files"}, {L"dnd", L"ACECAD e-Book Files"}, {L"dnt", L"DNT Files"},
    };
    int previous = -1;
    for (const auto& e : expected) {
        const std::vector<qz::DocumentReader*> found = loader.findReadersByExtension(e.extension);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_STREQ(found[0]->getDescription(), e.description);
        int index = 0;
        while (loader.reader(index) != found[0])
            ++index;
        EXPECT_GT(index, previous) << "the readers keep their fixed order";
        previous = index;
    }
}

} // namespace
