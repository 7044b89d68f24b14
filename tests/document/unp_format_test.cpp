#include "document/document_builder.h"
#include "document/unp_format.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillane;
using quillane::testing::RecordingReceiver;

TEST(UnpReader, EventsOfFiles)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {"startPage"}},
        {"one stroke", ".PEN_DOWN\n10 20\n30 40\n.PEN_UP\n",
         {"startPage", "startStroke", "addPoint 10 20", "addPoint 30 40"}},
        {"points outside strokes are ignored", "1 1\n.PEN_DOWN\n2 2\n.PEN_UP\n3 3\n",
         {"startPage", "startStroke", "addPoint 2 2"}},
        {"pen-down twice gives an empty first stroke", ".PEN_DOWN\n.PEN_DOWN\n5 6\n",
         {"startPage", "startStroke", "startStroke", "addPoint 5 6"}},
        {"keywords are prefixes, matched with their case",
         ".PEN_DOWNWARD\n1 2\n.pen_up\n3 4\n.PEN_UPPER\n5 6\n.PEN_DOWN x\n7 8\n",
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 3 4", "startStroke", "addPoint 7 8"}},
        {"header, page size and other dot lines give nothing",
         ".COORD X Y\n.SEGMENT ? ? ? \"\"\n.PAGE_SIZE 2100 2970\n.PEN_DOWN\n.X_DIM 100\n1.5 -2.25\n.PEN_UP\n",
         {"startPage", "startStroke", "addPoint 1.5 -2.25"}},
        {"malformed lines in a stroke are skipped", ".PEN_DOWN\nabc\n1\n\n  \n1 2 3\n4,5 6\n1e2 -3e-1\n",
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 100 -0.3"}},
        {"CRLF line ends", ".PEN_DOWN\r\n10 20\r\n.PEN_UP\r\n.PEN_DOWN\r\n\r\n30 40\r\n",
         {"startPage", "startStroke", "addPoint 10 20", "startStroke", "addPoint 30 40"}},
        {"bytes that are not UTF-8 do not disturb the lines", "\xff\xfe.x\n.PEN_DOWN\n1 2 \xc3\n\x80\n",
         {"startPage", "startStroke", "addPoint 1 2"}},
        {"far coordinates are shifted by the first point",
         ".PEN_DOWN\n20000000 5\n30000000 7\n.PEN_DOWN\n20000001 -1\n",
         {"startPage", "startStroke", "addPoint 0 5", "addPoint 1e+07 7", "startStroke", "addPoint 1 -1"}},
        {"each axis is shifted on its own", ".PEN_DOWN\n3 -16777216\n4 -16777215\n",
         {"startPage", "startStroke", "addPoint 3 0", "addPoint 4 1"}},
        {"just below the far limit nothing is shifted", ".PEN_DOWN\n16777215 -16777215\n",
         {"startPage", "startStroke", "addPoint 1.67772e+07 -1.67772e+07"}},
        {"an empty first stroke: the file's first point is the offset",
         ".PEN_DOWN\n.PEN_UP\n.PEN_DOWN\n30000000 1\n30000002 2\n",
         {"startPage", "startStroke", "startStroke", "addPoint 0 1", "addPoint 2 2"}},
        {"a last line without line feed", ".PEN_DOWN\n8 9", {"startPage", "startStroke", "addPoint 8 9"}},
    };
    qztest::TempFolder folder;
    UnpReader reader;
    for (const Case& c : cases) {
        RecordingReceiver receiver;
        EXPECT_TRUE(reader.read(receiver, folder.write("case.unp", c.text))) << c.name;
        EXPECT_EQ(receiver.events, c.events) << c.name;
    }
}

TEST(UnpReader, NumbersIgnoreTheGlobalLocale)
{
    quillane::testing::GlobalCommaLocale comma;
    qztest::TempFolder folder;
    RecordingReceiver receiver;
    ASSERT_TRUE(UnpReader().read(receiver, folder.write("case.unp", ".PEN_DOWN\n1.5 2000\n")));
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"startPage", "startStroke", "addPoint 1.5 2000"}));
}

TEST(UnpReader, UnreadablePathsGiveFalseAndNoEvent)
{
    qztest::TempFolder folder;
    const std::string dir = folder.path().string();
    UnpReader reader;
    for (const std::wstring& path : {std::wstring(dir.begin(), dir.end()) + L"/missing.unp",
                                     std::wstring(dir.begin(), dir.end()), std::wstring(L"a\0b.unp", 7)}) {
        RecordingReceiver receiver;
        EXPECT_FALSE(reader.read(receiver, path));
        EXPECT_TRUE(receiver.events.empty());
    }
}

TEST(UnpReader, EverythingLandsOnOnePage)
{
    qztest::TempFolder folder;
    DocumentBuilder builder;
    ASSERT_TRUE(UnpReader().read(
        builder, folder.write("two.unp", ".PAGE_SIZE 100 100\n.PEN_DOWN\n1 2\n3 4\n.PEN_UP\n.PAGE_SIZE 200 200\n"
                                         ".PEN_DOWN\n.PEN_UP\n.PEN_DOWN\n150 160\n.PEN_UP\n")));
    Document& document = builder.finish();
    ASSERT_EQ(document.pageCount(), 1u);
    const Page& page = document.page(0);
    EXPECT_EQ(page.strokes, (StrokeList{Stroke{{1, 2}, {3, 4}}, Stroke{{150, 160}}}));
    // The box is fitted to the strokes, not taken from the page-size lines.
    EXPECT_EQ(page.box, FloatBox(1, 2, 149, 158));
}
