/*
 * Feeds small XML texts to the SVG, dppML, iRex and Anoto readers and compares a one-line
 * description of the loaded document with the expected one. Most checks are rows in four tables
 * that share a single parameterized test; small functions wrap each row's strokes in the elements
 * its format needs. Separate tests cover what a row cannot express: the time zone, streams passed
 * in by a caller, input cut at every length and the order of the registered readers. Two of those
 * tests pick rows from the tables by index.
 */
#include "ink_load_fixture.h"

#include "inkformats/anoto_xml_reader.h"
#include "inkformats/document_builder.h"
#include "inkformats/dppml_reader.h"
#include "inkformats/ink_loader.h"
#include "inkformats/irx_reader.h"
#include "inkformats/svg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace {

using inktest::TextCase;

// 1/680 inch per point unit, as the pen readers send it.
const std::string kPenScale = " s=0.0373535";

// Adds nothing to the base class; it gives the four tables below one suite to be instantiated in.
class XmlInkReaders : public testing::TestWithParam<TextCase> {};

TEST_P(XmlInkReaders, LoadTheDocument)
{
    inktest::expectTextCase(GetParam());
}

std::string svg(const std::string& body)
{
    // Sizes are in 1/85 inch: 595 * 25.4 / 85 is 177.8 mm, shown as 177.801. The PageAddress
    // element is what opens the page, so it has to come before the paths in the body.
    return "<?xml version=\"1.0\"?><svg width=\"595\" height=\"842\">"
           "<Anoto:Activate PageAddress=\"1.2.3.4\"/>" +
           body + "</svg>";
}

std::string svgPath(const std::string& attributes)
{
    // The id comes first on purpose: a d attribute that stands before the id is ignored.
    return "<path id=\"stroke1\" " + attributes + "/>";
}

// Coordinates are multiplied by 8, which turns 85 units per inch into the 680 of kPenScale, so M
// 10 20 gives 80,160. In a force list each pair gives the last point index it covers: 1:40 3:60
// sets points 0 and 1 to 40 and points 2 and 3 to 60. The default width equals a stroke-width of
// 2: 2 * 25.4 / 85 = 0.5976 mm. New rows belong at the end, because the prefix test uses rows 4
// and 12.
const TextCase kSvgCases[] = {
    {"style colour and width, relative and absolute moves", "svg",
     svg(svgPath("style=\"fill:none;stroke:#FF8000;stroke-width:3\" d=\"M 10 20 l 1 1 L 5 5\"")),
     "177.801x251.609: 80,160 88,168 40,40 #FFFF8000 w=0.894531" + kPenScale},
    {"default colour and width", "svg", svg(svgPath("d=\"M 1.9 -1.9\"")),
     "177.801x251.609: 15,-15 #FF0000A0 w=0.597656" + kPenScale},
    {"colour and width carry over to the next path; lower-case digits", "svg",
     svg(svgPath("style=\"stroke:#00ff00;stroke-width:1\" d=\"M 1 1\"") + svgPath("d=\"M 2 2\"")),
     "177.801x251.609: 8,8 #FF00FF00 w=0.296875" + kPenScale + " ; 16,16 #FF00FF00 w=0.296875" + kPenScale},
    {"a colour without digits is black; a width of 0 is ignored", "svg",
     svg(svgPath("style=\"stroke:#;stroke-width:0\" d=\"M 1 1\"")), "177.801x251.609: 8,8 w=0.597656" + kPenScale},
    {"forces repeat up to their index, later points get 1", "svg",
     svg(svgPath("Anoto:force=\"1:40 3:60\" d=\"M 1 1 L 2 2 L 3 3 L 4 4 L 5 5\"")),
     "177.801x251.609: 8,8,0,40 16,16,1,40 24,24,2,60 32,32,3,60 40,40 #FF0000A0 w=0.597656" + kPenScale +
         " r=75 mp=127 st=0"},
    {"forces stop at the first falling index", "svg",
     svg(svgPath("Anoto:force=\"2:40 1:50\" d=\"M 1 1 L 2 2 L 3 3 L 4 4\"")),
     "177.801x251.609: 8,8,0,40 16,16,1,40 24,24,2,40 32,32 #FF0000A0 w=0.597656" + kPenScale +
         " r=75 mp=127 st=0"},
    {"forces stop at a value above 127", "svg", svg(svgPath("Anoto:force=\"0:7 1:128\" d=\"M 1 1 L 2 2\"")),
     "177.801x251.609: 8,8,0,7 16,16 #FF0000A0 w=0.597656" + kPenScale + " r=75 mp=127 st=0"},
    {"a force index far beyond the text covers every point", "svg",
     svg(svgPath("Anoto:force=\"2147483647:90\" d=\"M 1 1 L 2 2\"")),
     "177.801x251.609: 8,8,0,90 16,16,1,90 #FF0000A0 w=0.597656" + kPenScale + " r=75 mp=127 st=0"},
    {"forces without a valid pair leave no pressure", "svg", svg(svgPath("Anoto:force=\"1-40\" d=\"M 1 1\"")),
     "177.801x251.609: 8,8 #FF0000A0 w=0.597656" + kPenScale},
    {"forces belong to their own path only", "svg",
     svg(svgPath("Anoto:force=\"0:40\" d=\"M 1 1\"") + svgPath("d=\"M 2 2\"")),
     "177.801x251.609: 8,8,0,40 #FF0000A0 w=0.597656" + kPenScale + " r=75 mp=127 st=0 ; 16,16 #FF0000A0 w=0.597656" +
         kPenScale},
    {"a d before the id and paths of other ids are ignored", "svg",
     svg("<path d=\"M 1 1\" id=\"stroke2\"/><path id=\"line\" d=\"M 2 2\"/>" + svgPath("d=\"M 3 3\"")),
     "177.801x251.609: 24,24 #FF0000A0 w=0.597656" + kPenScale},
    {"numbers joined by commas end the path", "svg", svg(svgPath("d=\"M 1 1 L 2,2\"") + svgPath("d=\"M10,20\"")),
     "177.801x251.609: 8,8 #FF0000A0 w=0.597656" + kPenScale},
    {"a page at each PageAddress; paths before the first have no page", "svg",
     "<svg>" + svgPath("d=\"M 9 9\"") + "<Anoto:Activate PageAddress=\"1\"/>" + svgPath("d=\"M 1 1\"") +
         "<Anoto:Activate PageAddress=\"2\"/>" + svgPath("d=\"M 2 2\"") + "</svg>",
     "210x297: 8,8 #FF0000A0 w=0.597656" + kPenScale + " | 210x297: 16,16 #FF0000A0 w=0.597656" + kPenScale},
    {"page sizes only from the svg element, above 0", "svg",
     "<svg width=\"0\" height=\"85\"><g width=\"850\"/><Anoto:Activate PageAddress=\"1\"/></svg>", "210x25.3984:"},
    {"no page address: no page", "svg", "<svg>" + svgPath("d=\"M 1 1\"") + "</svg>", "none"},
    {"XML that does not parse", "svg", svg(svgPath("d=M")), "none"},
};
// The first argument becomes part of the test names and must differ from that of the other three
// tables.
INSTANTIATE_TEST_SUITE_P(Svg, XmlInkReaders, testing::ValuesIn(kSvgCases));

std::string dppml(const std::string& pages)
{
    // The spelling dppML matters: a root element named dppml leaves the text to the Anoto reader.
    return "<?xml version=\"1.0\"?><dppML version=\"1\">" + pages + "</dppML>";
}

// Steps are added to the exact position, which is then cut to whole units and multiplied by 8. In
// the first row x goes 100.7, 102.2, 103.7 and so gives 800, 816, 824; cutting before adding would
// lose the fractions. The third number of the start is the start time, and those of the steps add
// up to the point times 10 and 20. Negative values are cut toward zero: -1.5 gives -8. Row 0 is
// also used by the stream test and the prefix test.
const TextCase kDppmlCases[] = {
    {"start point and steps", "xml",
     dppml("<page><ink:trace>100.7 50.2 1000 ,1.5,2.5,10 ,1.5,2.5,10</ink:trace></page>"),
     "210x297: 800,400 816,416,10,1 824,440,20,1" + kPenScale + " r=75 mp=1 st=1000"},
    {"whole units times 8; steps over line ends", "xml",
     dppml("<page><ink:trace>-1.5 2 0\n;-1;0;1\n</ink:trace></page>"), "210x297: -8,16 -16,16" + kPenScale},
    {"two pages, strokes in each", "xml",
     dppml("<page><ink:trace>1 1 0</ink:trace><ink:trace>2 2 0</ink:trace></page>"
           "<page><ink:trace>3 3 0</ink:trace></page>"),
     "210x297: 8,8" + kPenScale + " ; 16,16" + kPenScale + " | 210x297: 24,24" + kPenScale},
    {"text after a trace closes still counts until the next start tag", "xml",
     dppml("<page><ink:trace>1 1 0</ink:trace>4 4 0<x/>5 5 0</page>"),
     "210x297: 8,8" + kPenScale + " ; 32,32" + kPenScale},
    {"a trace that does not start with three numbers is skipped", "xml",
     dppml("<page><ink:trace>1 x 0</ink:trace><ink:trace>2 2 0</ink:trace></page>"),
     "210x297: 16,16" + kPenScale},
    {"a dppML element without pages", "xml", dppml(""), "none"},
    {"an unmatched page end adds no copy of the page", "xml",
     dppml("<page><ink:trace>1 1 0</ink:trace></page></page>"), "210x297: 8,8" + kPenScale},
    // Both "xml" readers on one text: dppML reads it when it has a dppML
    // element, the Anoto reader when it has none.
    {"read as dppML when there is a dppML element", "xml",
     dppml("<page><ink:trace>1 1 0</ink:trace></page><Page><Stroke Points=\"X125Y125F1000\"/></Page>"),
     "210x297: 8,8" + kPenScale},
    {"read as Anoto XML when there is none", "xml",
     "<dppml><page><ink:trace>1 1 0</ink:trace></page><Page><Stroke Points=\"X125Y125F1000\"/></Page></dppml>",
     "210x297: 1,1" + kPenScale + " r=75 mp=127 st=0"},
};
INSTANTIATE_TEST_SUITE_P(Dppml, XmlInkReaders, testing::ValuesIn(kDppmlCases));

std::string notes(const std::string& pages, const std::string& dpi = "160")
{
    // The default of 160 is also what the reader falls back on, so a row that tests the dpi
    // element has to pass another value.
    return "<notes><screen><dpi>" + dpi + "</dpi></screen><pages>" + pages + "</pages></notes>";
}

std::string irxPage(const std::string& strokes)
{
    // At 160 dots per inch, 1000 x 1200 pixels are 158.75 x 190.5 mm.
    return "<page><width>1000</width><height>1200</height><strokes>" + strokes + "</strokes></page>";
}

// Points stay in pixels and the scale carries the zoom: 25.4 / 160 is about 0.15875 mm per pixel,
// and a zoom of 200 halves it. The pen width ignores the zoom: 3 pixels are 0.476 mm at a zoom of
// 200. In the last row the tags y, z and q close strokes, page and pages, so the tag named pages
// closes notes and the final one finds nothing open. Its pages give no size and get 210 x 297. The
// prefix test uses rows 0 and 8.
const TextCase kIrxCases[] = {
    {"colour, pen size and zoom of a stroke", "irx",
     notes(irxPage("<stroke color=\"#FF8000\" pensize=\"3\" zoom=\"200\">10 20 0 30 40 0</stroke>")),
     "158.75x190.5: 10,20 30,40 #FFFF8000 w=0.476562 s=0.0793762"},
    {"defaults", "irx", notes(irxPage("<stroke>1 2 3</stroke>")), "158.75x190.5: 1,2 #FF0000A0 w=0.316406 s=0.158752"},
    {"zoom carries over within a strokes element and resets in the next", "irx",
     notes(irxPage("<stroke zoom=\"200\">1 1 0</stroke><stroke>2 2 0</stroke>") +
           irxPage("<stroke>3 3 0</stroke>")),
     "158.75x190.5: 1,1 #FF0000A0 w=0.316406 s=0.0793762 ; 2,2 #FF0000A0 w=0.316406 s=0.0793762 | "
     "158.75x190.5: 3,3 #FF0000A0 w=0.316406 s=0.158752"},
    {"a zoom of 0 or less means 100; a short colour is ignored", "irx",
     notes(irxPage("<stroke zoom=\"-5\" color=\"#FF00\">1 1 0</stroke>")),
     "158.75x190.5: 1,1 #FF0000A0 w=0.316406 s=0.158752"},
    {"screen resolution from the file", "irx", notes(irxPage("<stroke>1 1 0</stroke>"), "254"),
     "100x120: 1,1 #FF0000A0 w=0.199219 s=0.100006"},
    {"an unreadable resolution keeps 160", "irx", notes(irxPage("<stroke>1 1 0</stroke>"), "high"),
     "158.75x190.5: 1,1 #FF0000A0 w=0.316406 s=0.158752"},
    {"points stop at a number outside 16 bits", "irx", notes(irxPage("<stroke>1 1 0 40000 2 0</stroke>")),
     "158.75x190.5: 1,1 #FF0000A0 w=0.316406 s=0.158752"},
    {"elements outside the path are not read", "irx",
     "<pages><page><strokes><stroke>1 1 0</stroke></strokes></page></pages>", "none"},
    // End tags are not matched by the parser: each closes the innermost
    // element, and one with nothing open changes nothing.
    {"end tags with other names close the innermost element", "irx",
     "</x></notes-and-a-long-name><notes><pages><page><strokes><stroke>1 1 0</stroke></strokes>"
     "</a-name-longer-than-the-whole-path>"
     "<page><strokes><stroke>2 2 0</stroke></y></z></q></pages></notes>",
     "210x297: 1,1 #FF0000A0 w=0.316406 s=0.158752 | 210x297: 2,2 #FF0000A0 w=0.316406 s=0.158752"},
};
INSTANTIATE_TEST_SUITE_P(Irx, XmlInkReaders, testing::ValuesIn(kIrxCases));

std::string anoto(const std::string& strokes, const std::string& address = "1.2.3.4")
{
    // The address becomes the part after @ in the description; one without four parts is shown as
    // 65535 four times.
    return "<?xml version=\"1.0\"?><Document><Page Address=\"" + address + "\">" + strokes +
           "</Page></Document>";
}

std::string anotoStroke(const std::string& attributes)
{
    // The attributes come before Points, so colour, width and start time are known when the points
    // are read.
    return "<Stroke " + attributes + " Points=\"X1000Y2000F50000|X1250Y2500F60000\"/>";
}

// 1000 / 125 = 8 and 2000 / 125 = 16; the force 50000 / 1000 gives 50. The second point follows in
// the same way, with time 1.
const std::string kAnotoPoints = "210x297: @1.2.3.4 8,16,0,50 10,20,1,60";
// Kept apart from the points because the description puts colour and width between the two. It is
// built from kPenScale and must stay below it: objects in one source file are initialized in the
// order of their definitions.
const std::string kAnotoStroke = kPenScale + " r=75 mp=127 st=0";

// Colours are decimal numbers whose six hex digits are read as blue, green, red. 16744448 is
// FF8000, so blue is FF, green 80 and red 00, shown as #FF0080FF. 255 is 0000FF and becomes pure
// red. 16777216 needs a seventh digit, and the whole file fails with it, whereas an unreadable
// line width is merely skipped. A width of 2 is 0.6 mm, shown as 0.601562 after rounding to 1/256.
// Rows 1 and 14 are used by index in the prefix test.
const TextCase kAnotoCases[] = {
    {"points in 1/125 unit, pressure in 1/1000", "xml", anoto(anotoStroke("")), kAnotoPoints + kAnotoStroke},
    {"colour digits are blue, green, red", "xml", anoto(anotoStroke("Color=\"16744448\"")),
     kAnotoPoints + " #FF0080FF" + kAnotoStroke},
    {"black", "xml", anoto(anotoStroke("Color=\"0\"")), kAnotoPoints + kAnotoStroke},
    {"a colour of fewer than six digits has leading zeros", "xml", anoto(anotoStroke("Color=\"255\"")),
     kAnotoPoints + " #FFFF0000" + kAnotoStroke},
    {"the largest colour", "xml", anoto(anotoStroke("Color=\"16777215\"")),
     kAnotoPoints + " #FFFFFFFF" + kAnotoStroke},
    {"a colour beyond six digits fails", "xml", anoto(anotoStroke("Color=\"16777216\"")), "none"},
    {"a negative colour fails", "xml", anoto(anotoStroke("Color=\"-1\"")), "none"},
    {"a colour that is no number fails", "xml", anoto(anotoStroke("Color=\"red\"")), "none"},
    {"line width in 0.3 mm", "xml", anoto(anotoStroke("LineWidth=\"2\"")), kAnotoPoints + " w=0.601562" + kAnotoStroke},
    {"an unreadable line width is skipped", "xml", anoto(anotoStroke("LineWidth=\"wide\"")),
     kAnotoPoints + kAnotoStroke},
    {"points truncated toward zero", "xml",
     anoto("<Stroke Points=\"X-1249Y249F999|X 250 Y 375 F 127000\"/>"),
     "210x297: @1.2.3.4 -9,1 2,3,1,127" + kAnotoStroke},
    {"a piece without X fails", "xml", anoto("<Stroke Points=\"X1Y1F1|Y1F1\"/>"), "none"},
    {"a piece without F fails", "xml", anoto("<Stroke Points=\"X1Y1\"/>"), "none"},
    {"an empty point list", "xml", anoto("<Stroke Points=\"\"/>"), "210x297: @1.2.3.4"},
    {"an unmatched stroke end adds no copy of the stroke", "xml", anoto(anotoStroke("") + "</Stroke>"),
     kAnotoPoints + kAnotoStroke},
    {"two pages of two strokes", "xml",
     "<Document><Page Address=\"1.1.1.1\"><Stroke Points=\"X125Y125F1000\"/><Stroke Points=\"X250Y250F1000\"/>"
     "</Page><Page Address=\"2.2.2.2\"><Stroke Points=\"X375Y375F1000\"/></Page></Document>",
     "210x297: @1.1.1.1 1,1" + kAnotoStroke + " ; 2,2" + kAnotoStroke + " | 210x297: @2.2.2.2 3,3" + kAnotoStroke},
    {"an address of three parts", "xml", anoto("", "1.2.3"), "210x297: @65535.65535.65535.65535"},
    {"a start time that does not scan fails", "xml", anoto(anotoStroke("StartTime=\"1970/01/01 00:00\"")), "none"},
    {"a file without pages", "xml", "<Document/>", "none"},
};
INSTANTIATE_TEST_SUITE_P(AnotoXml, XmlInkReaders, testing::ValuesIn(kAnotoCases));

// Sets the machine's time zone while it lives.
class TimeZone {
public:
    // The zone belongs to the whole process, so no other thread should use local time while such
    // an object lives.
    explicit TimeZone(const char* zone)
    {
        // The value is copied at once, because setenv may make the pointer from getenv invalid.
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ before the next time conversion.
        tzset();
    }
    ~TimeZone()
    {
        // A variable that was not set is removed again; setting it to an empty text would not
        // restore the old state.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the old zone a second time, perhaps in the middle of another object's
    // life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // Empty when TZ was not set, which differs from TZ set to an empty text.
    std::optional<std::string> previous_;
};

// Start and epoch are both local times, so in a zone without daylight saving
// the start time is the same whatever the zone's offset.
TEST(AnotoXmlReader, StartTimesDoNotDependOnTheTimeZone)
{
    struct Case {
        const char* value;
        const char* startTime;
    };
    // The digits after the point are read as a whole number of milliseconds: .500 adds 500, but .5
    // adds just 5, hence 86400000 + 5. The last row lies one second before the epoch. In UTC that
    // is the time -1, which mktime also returns on failure, and here it must count as a valid
    // start.
    const Case cases[] = {
        {"1970/01/01 00:00:01.500", "1500"},
        {"1970-01-02 00:00:00.5", "86400005"},
        {"2020.07.01 12:00:00.250", "1593604800250"},
        {"1969/12/31 23:59:59.000", "-1000"},
    };
    // In this notation the sign is reversed: ABC-9 is nine hours east of UTC and XYZ+5 five hours
    // west. None of the three has a daylight saving rule.
    for (const char* zone : {"UTC0", "ABC-9", "XYZ+5"}) {
        // Made anew on each pass, so the previous zone is put back before the next is set.
        TimeZone timeZone(zone);
        for (const Case& c : cases) {
            const std::string file = anoto(anotoStroke("StartTime=\"" + std::string(c.value) + "\""));
            EXPECT_EQ(inktest::describe(inktest::loadBytes("xml", file).get()),
                      kAnotoPoints + kPenScale + " r=75 mp=127 st=" + c.startTime)
                << zone << " " << c.value;
        }
    }
}

// A caller's stream goes to the first "xml" reader only.
TEST(XmlInkReaders, XmlStreamsGoToTheDppmlReaderOnly)
{
    qz::InkLoader loader;
    // The upper-case form shows that the extension is matched without regard to case.
    for (const wchar_t* extension : {L"xml", L"XML"}) {
        qz::InkDocument document;
        std::istringstream anotoText(anoto(anotoStroke("")));
        // The text is valid for the Anoto reader and loads from a file; as a stream it fails
        // because the dppML reader finds no dppML element and no second reader is tried.
        EXPECT_FALSE(loader.loadFromIOStream(document, anotoText, extension, 0, 0, 0));
        std::istringstream dppmlText(kDppmlCases[0].input);
        ASSERT_TRUE(loader.loadFromIOStream(document, dppmlText, extension, 0, 0, 0));
        // The document has just been through the failed load, so this also shows that nothing of
        // it remains.
        EXPECT_EQ(inktest::describe(&document), kDppmlCases[0].expected);
    }
}

// Straight to the readers, without files or the loader: the sanitizers judge.
TEST(XmlInkReaders, EveryPrefixReadsSafely)
{
    // Each reader serves all its prefixes in turn, so state left by one broken text would meet the
    // next.
    qz::SvgReader svgReader;
    qz::DppmlReader dppmlReader;
    qz::IrxReader irxReader;
    qz::AnotoXmlReader anotoReader;
    // Chosen for their variety: forces, several pages, stray end tags, colours. The indexes count
    // rows, so a row inserted higher up in a table silently changes the input used here.
    const std::pair<qz::DocumentReader*, const TextCase*> inputs[] = {
        {&svgReader, &kSvgCases[4]},  {&svgReader, &kSvgCases[12]}, {&dppmlReader, &kDppmlCases[0]},
        {&irxReader, &kIrxCases[0]},  {&irxReader, &kIrxCases[8]},  {&anotoReader, &kAnotoCases[1]},
        {&anotoReader, &kAnotoCases[14]},
    };
    for (const auto& [reader, c] : inputs) {
        // Runs from the empty text up to the whole one, which is why the comparison is <=.
        for (size_t n = 0; n <= c->input.size(); ++n) {
            // A new builder for each prefix keeps pages left open by a cut text out of the next
            // read.
            qz::DocumentBuilder builder(0, 0, 0);
            std::istringstream input(c->input.substr(0, n));
            // The result is ignored, since a prefix may be accepted or refused.
            reader->read(builder, L"prefix", input);
        }
    }
}

TEST(ReaderRegistry, XmlAntAndFormProcessorReadersInTheirPlaces)
{
    // In registry order; other readers stand between them. The two "xml"
    // readers are tried in this order.
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L"svg", L"Anoto SVG Files"},
        {L"xml", L"dppML Files"},
        {L"irx", L"iRex Note Files"},
        {L"ant", L"EPOS ANT Files"},
        {L"xml", L"Anoto Xml Files"},
        {L"fpink", L"Form Processor Ink Files"},
    };
    QzInkLoader* loader = qzCreateInkLoader();
    ASSERT_NE(loader, nullptr);
    size_t next = 0;
    // Looks for the expected readers as a subsequence: next moves on at a match and other readers
    // are passed over. The bound on next keeps expected[next] inside the array once all have been
    // found.
    for (int i = 0; i < qzInkLoaderGetReaderCount(loader) && next < std::size(expected); ++i) {
        QzInkReader* reader = qzInkLoaderGetReader(loader, i);
        // Extension and description must both match, as the two xml readers differ in the
        // description alone.
        if (qzInkReaderGetExtension(reader) == expected[next].first &&
            qzInkReaderGetDescription(reader) == expected[next].second)
            ++next;
    }
    // Reaches six only if all were found in this order. It is not fatal, so the loader below is
    // destroyed even after a mismatch.
    EXPECT_EQ(next, std::size(expected));
    qzInkLoaderDestroy(loader);
}

} // namespace
