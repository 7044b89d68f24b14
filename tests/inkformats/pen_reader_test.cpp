/*
 * Checks the events that the pen reader sends for XML documents in two layouts: strokes written
 * inline in version 1.0, and strokes inside zlib-compressed, base64-coded layers in version 2.0.
 * Small helpers write the XML, readFile runs the reader, and the tables compare the accepted flag
 * and the joined events. Area geometry and paper size affect the ink that follows them, so the
 * order of the pieces in a case matters. The closing tests take the same documents through the
 * loader and cut them at each length.
 */
#include <string>

#include <gtest/gtest.h>

#include "inkformats/pen_reader.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"
#include "zlib_fixture.h"

namespace {

using qztest::joinEvents;
using qztest::pointEvents;

qztest::ReadResult readFile(const std::string& text)
{
    return qztest::readJoined<qz::PenReader>(text);
}

const std::string start = "setResolution 680";
// 700 by 990 units of 1/85 inch: 700 / 85 * 25.4 = 209.176 mm. Version 1.0 pages have this size
// whatever a Paper element says.
const std::string defaultPage = "startPage, setPageSize 209.176 295.835, startInk";
const std::string pageEnd = "endInk, endPage";

// The page content goes in after the address, and the tags are closed here, so an error to be
// placed after the page has to be appended to the result.
std::string inlineDocument(const std::string& pageContent)
{
    return "<?xml version=\"1.0\"?>\n<Doc version=\"1.0\">\n<Page>\n<Address>1.2.3.4</Address>\n" + pageContent +
           "</Page>\n</Doc>\n";
}

const std::string drawingArea = "<AreaInfo name=\"drawing\" left=\"10\" top=\"20\" width=\"100\" height=\"50\"/>\n";

// The start time joins both elements: 5 seconds and 20 milliseconds give the 5020 expected in the
// events.
std::string stroke(const std::string& x, const std::string& y, const std::string& area = "drawing")
{
    return "<Area name=\"" + area + "\"><Stroke><StartS>5</StartS><StartMS>20</StartMS><X>" + x + "</X><Y>" + y +
           "</Y><F>0 0</F></Stroke></Area>\n";
}

TEST(PenReader, InlineStrokes)
{
    struct Case {
        const char* what;
        std::string content;
        std::string strokes;
    };
    const std::string timed = "startStroke, setStartTime 5020, ";
    // A unit is 1/85 inch, or 8 steps of the 680 per inch. The area's offset is added first: x =
    // (10 + 1) * 8 = 88 and y = (20 + 3) * 8 = 184. Truncation comes last: (20 + 0.9) * 8 = 167.2
    // becomes 167, while cutting 0.9 beforehand would give 160. The x values set the number of
    // points; surplus y values are dropped and missing ones repeat the last. The final row has no
    // Stroke element and still yields a stroke, so it is the Area that makes one.
    const Case cases[] = {
        {"an area's offset in 1/680 inch", drawingArea + stroke("1 2", "3 4"),
         timed + pointEvents("88,184 96,192") + ", endStroke"},
        {"Paper elements change nothing", "<Paper width=\"1000\" height=\"2000\"/>\n" + drawingArea + stroke("1", "3"),
         timed + pointEvents("88,184") + ", endStroke"},
        {"dummy areas are ink too", "<AreaInfo name=\"dummy\" left=\"1\" top=\"1\"/>" + stroke("1", "1", "dummy"),
         timed + pointEvents("16,16") + ", endStroke"},
        {"an area without geometry", stroke("1", "1", "dummy"), timed + pointEvents("8,8") + ", endStroke"},
        {"other areas are not ink", "<AreaInfo name=\"notes\" left=\"1\" top=\"1\"/>" + stroke("1", "1", "notes"), ""},
        {"more y values than x values", drawingArea + stroke("1", "3 4 5"), timed + pointEvents("88,184") + ", endStroke"},
        {"fewer y values keep the last", drawingArea + stroke("1 2 3", "3"),
         timed + pointEvents("88,184 96,184 104,184") + ", endStroke"},
        {"fractions truncate after scaling", drawingArea + stroke("1.5 -20.5", "0.9 -30"),
         timed + pointEvents("92,167 -84,-80") + ", endStroke"},
        {"geometry comes from the last AreaInfo of the name",
         drawingArea + "<AreaInfo name=\"drawing\" left=\"0\" top=\"0\"/>" + stroke("1", "1"),
         timed + pointEvents("8,8") + ", endStroke"},
        {"text after a nested element belongs to none",
         drawingArea + "<Area name=\"drawing\"><X>1<F/>2</X><Y>3</Y></Area>",
         "startStroke, setStartTime 0, " + pointEvents("88,184") + ", endStroke"},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(inlineDocument(c.content));
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, joinEvents({start, defaultPage, c.strokes, pageEnd})) << c.what;
    }
}

// A negative length means the true size of the XML. 0 therefore stays free as a value to test, and
// other numbers let the attribute disagree with the data.
std::string layer(const std::string& xml, int length = -1)
{
    return "<Layers length=\"" + std::to_string(length < 0 ? static_cast<int>(xml.size()) : length) + "\">" +
           qztest::base64Encode(qztest::zlibCompress(xml)) + "</Layers>\n";
}

// The colour is a signed 32-bit number: -16776961 has the bits FF0000FF, which is opaque blue. The
// width is in 1/85 inch, so 2 becomes 2 * 25.4 / 85 = 0.597647 mm.
const std::string layerStroke = "<Layer><Area name=\"drawing\"><Stroke width=\"2\" color=\"-16776961\"><StartS>1</StartS>"
                                "<X>1 2</X><Y>3 4</Y></Stroke></Area></Layer>";
const std::string layerEvents = "startStroke, setStartTime 1000, setPenWidth 0.597647, setColor 255 0 0 255, " +
                                pointEvents("88,184 96,192") + ", endStroke";

TEST(PenReader, CompressedLayers)
{
    struct Case {
        const char* what;
        std::string pages;
        std::string events;
    };
    const std::string paper = "<Paper width=\"850\" height=\"1700\"/>";
    const std::string paperPage = "startPage, setPageSize 254 508, startInk";
    // In this version a Paper element begins a page and ends the one before it. The second page
    // names just a height of 850 and keeps the width of 850, hence 254 by 254, and the drawing
    // area's offset carries over as well. A layer that cannot be expanded is dropped alone: the
    // file is accepted and a good layer behind it is still read. The stroke before the XML error
    // has no Stroke element, so it takes time, width and colour from the stroke ahead of it.
    // Without any earlier style the width is 1 unit, 0.298824 mm, in opaque black.
    const Case cases[] = {
        {"a layer of one stroke", paper + drawingArea + layer(layerStroke),
         joinEvents({paperPage, layerEvents, pageEnd})},
        {"two pages with their own paper; a missing width is kept",
         paper + drawingArea + layer(layerStroke) + "<Paper height=\"850\"/>" + layer(layerStroke),
         joinEvents({paperPage, layerEvents, pageEnd, "startPage, setPageSize 254 254, startInk", layerEvents,
                     pageEnd})},
        {"a length above the expanded size", paper + drawingArea + layer(layerStroke, 100000),
         joinEvents({paperPage, layerEvents, pageEnd})},
        {"a length near 2^31 is held to what the stream can expand to",
         paper + drawingArea + layer(layerStroke, 2147483647), joinEvents({paperPage, layerEvents, pageEnd})},
        {"a length of 0 skips the layer", paper + drawingArea + layer(layerStroke, 0), joinEvents({paperPage, pageEnd})},
        {"a length below the expanded size", paper + drawingArea + layer(layerStroke, 20),
         joinEvents({paperPage, pageEnd})},
        {"a layer that is not base64", paper + drawingArea + "<Layers length=\"100\">abc</Layers>" +
                                            layer(layerStroke),
         joinEvents({paperPage, layerEvents, pageEnd})},
        {"a layer that is not zlib", paper + "<Layers length=\"100\">" + qztest::base64Encode("<Layer/>") + "</Layers>",
         joinEvents({paperPage, pageEnd})},
        {"a layer's XML error keeps what came before it",
         paper + drawingArea + layer(layerStroke + "<Area name=\"drawing\"><X>1</X><Y>2</Y><", 300),
         joinEvents({paperPage, layerEvents, "startStroke, setStartTime 1000, setPenWidth 0.597647, "
                                             "setColor 255 0 0 255, addPoint 88 176 0 1, endStroke",
                     pageEnd})},
        {"style defaults of a layer", paper + layer("<Area name=\"dummy\"><X>1</X><Y>1</Y></Area>"),
         joinEvents({paperPage, "startStroke, setStartTime 0, setPenWidth 0.298824, setColor 255 0 0 0",
                     pointEvents("8,8"), "endStroke", pageEnd})},
        {"inline strokes of a later version are not read", paper + drawingArea + stroke("1", "3"),
         joinEvents({paperPage, pageEnd})},
    };
    for (const Case& c : cases) {
        // The version attribute picks the layout; with 2.0 the inline strokes of the last row
        // leave an empty page.
        const qztest::ReadResult result = readFile("<Doc version=\"2.0\"><Page>" + c.pages + "</Page></Doc>");
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, joinEvents({start, c.events})) << c.what;
    }
}

TEST(PenReader, OuterDocument)
{
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
        std::string events;
    };
    // A document without a version is treated like the later one, with pages at Paper elements. In
    // the last row the closing Page tag has gone by before the error, yet endInk and endPage are
    // missing, so that tag does not send them. Events sent before the error stay sent although the
    // file is refused.
    const Case cases[] = {
        {"no version: pages at Paper elements", "<Doc><Paper width=\"85\" height=\"170\"/></Doc>", true,
         joinEvents({start, "startPage, setPageSize 25.4 50.8, startInk", pageEnd})},
        {"no Doc element", "<Notes/>", true, start},
        {"no tags at all", "just text", true, start},
        {"a syntax error leaves the page open", inlineDocument(drawingArea + stroke("1", "3")) + "<!x>", false,
         joinEvents({start, defaultPage, "startStroke, setStartTime 5020", pointEvents("88,184"), "endStroke"})},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(c.text);
        EXPECT_EQ(result.accepted, c.accepted) << c.what;
        EXPECT_EQ(result.events, c.events) << c.what;
    }
}

TEST(PenReader, LoadsThroughTheLoader)
{
    const std::string text = "<Doc version=\"2.0\"><Page><Paper width=\"850\" height=\"1700\"/>" + drawingArea +
                             layer(layerStroke) + "</Page></Doc>";
    // The stroke's own blue of 255 wins over the 200 passed to the loader. The scale is 25.4 / 680
    // rounded to 2448 / 65536 = 0.0373535.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("pen", text, 0, 0, 200).get()),
              "254x508: 88,184 96,192 #FF0000FF w=0.597656 s=0.0373535 r=75 mp=1 st=1000");
    // Inline strokes carry no colour or width, so the 200 passed in shows up as blue C8 and no
    // width is printed. The height of 295.835 is held in 1/256 steps, hence 295.836.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("pen", inlineDocument(drawingArea + stroke("1", "3")), 0, 0, 200).get()),
              "209.176x295.836: 88,184 #FF0000C8 s=0.0373535 r=75 mp=1 st=5020");
}

TEST(PenReader, DamagedDocumentsAreHarmless)
{
    const std::string text = "<Doc version=\"2.0\"><Page><Paper width=\"100\" height=\"200\"/>" + drawingArea +
                             layer(layerStroke) + "</Page></Doc>";
    // The cuts fall in the tags, in the base64 text and, at the last step, nowhere, as n reaches
    // the full size. Results are ignored because some cut documents may be accepted. The inline
    // layout takes the loader's route below, so both layouts are covered.
    for (size_t n = 0; n <= text.size(); ++n)
        readFile(text.substr(0, n));
    inktest::loadEveryPrefix("pen", inlineDocument(drawingArea + stroke("1 2", "3 4")));
}

} // namespace
