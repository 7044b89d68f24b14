// One small file of every format the reader registry reads, with two pages
// of strokes where the format keeps pages: (10.5, 20.25)-(30, 40) and (50, 60)
// on the first, (70, 80)-(90, 100) on the second.
#pragma once

#include "inkformats/pen_tablet_fixtures.h"
#include "inkformats/stf_encoder.h"
#include "notes_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace quillane::testing {

// Both notes samples are named in.notes, so writing the whole list into one folder at once would
// leave only the later of the two.
struct Source {
    const char* name;
    const char* file;  // name with the format's extension
    // May hold zero bytes, as the binary formats need. Content built from a plain literal would
    // end at its first zero.
    std::string bytes;
};

// Points in tenths of a millimetre, as the "notes" writer stores them.
inline StrokeSetup tenths(std::vector<std::pair<int, int>> points)
{
    // The scale turns the stored tenths back into millimetres: a stored 10 stands for 1 mm, which
    // the import reports as 10 tenths. Without the scale the same 10 would arrive as 100.
    StrokeSetup stroke;
    stroke.points = std::move(points);
    stroke.sx = stroke.sy = 0.1;
    return stroke;
}

// The first point gets 3 as its last argument and the later ones get 0, so the order of the points
// matters. An empty list gives a stroke with a time and no points.
inline qztest::StfStroke stfStroke(std::vector<std::pair<int, int>> points)
{
    qztest::StfStroke stroke;
    stroke.time = 10;
    for (std::size_t i = 0; i < points.size(); ++i)
        stroke.points.push_back(qztest::stfAbsolute(points[i].first, points[i].second, i == 0 ? 3 : 0));
    return stroke;
}

// The entries don't all hold the same ink, so a test can't expect one page count or one set of
// coordinates. Several use 10 20 in place of 10.5 20.25, digimemo runs from 100 200 to 500 600,
// and dppml has a single point on its second page. The entries unp, digimemo, dnt, anoto svg, irex
// and trakson hold no second page.
inline std::vector<Source> formatSources()
{
    // Comes before each stroke, whose point count and points follow it. The page's stroke count
    // stands before its first style line, 2 and then 1 in the sample below, and has to change
    // together with the strokes.
    const std::string notesStyle = "4278190256 3 3 0\n";
    // Closes each page; the stroke count of the next page follows directly.
    const std::string notesPageEnd = "2 1\n0\n70\n0\n0\n";
    return {
        {"qnf", "in.qnf",
         "StartPage\nSetPageBox 0 0 2100 2970\nAddActiveBox 10 10 100 50\nAddStroke\n10.5 20.25\n30 40\nAddStroke\n"
         "50 60\nStartPage\nAddStroke\n70 80\n90 100\n"},
        {"ink script", "in.ink",
         "START_PAGE \"1\" STROKE 2 10.5 20.25 30 40 STROKE 1 50 60 START_PAGE \"2\" STROKE 2 70 80 90 100"},
        {"text notes", "in.notes",
         "2100 2970\n3\n2\n2\n" + notesStyle + "2\n10 20\n30 40\n" + notesStyle + "1\n50 60\n" + notesPageEnd + "1\n"
             + notesStyle + "2\n70 80\n90 100\n" + notesPageEnd},
        {"notes container", "in.notes", notesContainer({{{}, {tenths({{10, 20}, {30, 40}}), tenths({{50, 60}})}}, {{}, {tenths({{70, 80}, {90, 100}})}}})},
        {"pnt", "in.pnt", qztest::pntFile({{8000, 10000, {{20, 0, 0, 0, {{10, 20}, {30, 40}}}, {20, 0, 0, 0, {{50, 60}}}}},
                                           {8000, 10000, {{20, 0, 0, 0, {{70, 80}, {90, 100}}}}}})},
        {"unp", "in.unp", ".COORD X Y\n.PEN_DOWN\n10.5 20.25\n30 40\n.PEN_UP\n.PEN_DOWN\n50 60\n.PEN_UP\n"},
        {"crosspad ps", "in.ps", "10 20 moveto\n30 40 lineto\nstroke\n50 60 moveto\nstroke\nshowpage\n70 80 moveto\n"
                                 "90 100 lineto\nstroke\n"},
        {"digimemo", "in.dhw", qztest::dhwHeader(8500, 11000) + qztest::dhwStroke(0x81, {{100, 200}, {300, 400}})
                                   + qztest::dhwStroke(0x81, {{500, 600}})},
        {"pgc", "in.pgc", qztest::stfBlock({stfStroke({{10, 20}, {30, 40}}), stfStroke({{50, 60}})})
                              + qztest::stfBlock({stfStroke({{70, 80}, {90, 100}})})},
        {"dnt", "in.dnt", qztest::dntFile({}, qztest::dntRecord(0xA1, 10, 20) + qztest::dntRecord(0xA1, 30, 40)
                                                  + qztest::dntRecord(0xE0, 0, 0) + qztest::dntRecord(0xA1, 50, 60))},
        {"anoto svg", "in.svg", "<?xml version=\"1.0\"?><svg width=\"595\" height=\"842\">"
                                "<Anoto:Activate PageAddress=\"1.2.3.4\"/><path id=\"stroke1\" d=\"M 10 20 L 30 40\"/>"
                                "<path id=\"stroke2\" d=\"M 50 60\"/></svg>"},
        {"dppml", "in.xml", "<?xml version=\"1.0\"?><dppML version=\"1\"><page><ink:trace>10 20 0 ,20,20,10</ink:trace>"
                            "<ink:trace>50 60 0</ink:trace></page><page><ink:trace>70 80 0</ink:trace></page></dppML>"},
        {"irex", "in.irx", "<notes><screen><dpi>160</dpi></screen><pages><page><width>1000</width><height>1200</height>"
                           "<strokes><stroke>10 20 0 30 40 0</stroke><stroke>50 60 0</stroke></strokes></page></pages>"
                           "</notes>"},
        {"trakson", "in.trak", R"({"format": "trakson", "version": 1, "channels": [{"name": "X"}, {"name": "Y"}],)"
                               R"( "strokes": [{"X": [10.5, 30], "Y": [20.25, 40]}, {"X": [50], "Y": [60]}]})"},
    };
}

} // namespace quillane::testing
