/*
 * Runs a table of small text files through the loader and compares each result, written out as one
 * line, with an expected line. Every row goes through the same parameterised test, and the crash
 * test runs over the same rows again, so a new row gains both checks. Further tests cover the
 * caller's default colour and the registration. Loading and describing are left to the shared
 * inktest helpers.
 */
#include "ink_load_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

namespace {

using inktest::TextCase;

class PlainTextReaders : public testing::TestWithParam<TextCase> {};

TEST_P(PlainTextReaders, LoadTheDocument)
{
    inktest::expectTextCase(GetParam());
}

const TextCase kCases[] = {
    {"two pages of one stroke each", "qnf",
     "StartPage\nAddStroke\n10 20\n11 21\nStartPage\nAddStroke\n30 40\n",
     "210x297: 10,20 11,21 | 210x297: 30,40"},
    {"strokes of one page, commands in any case", "qnf",
     "startpage\nADDSTROKE\n1 2\naddStroke\n3 4\n5 6\n", "210x297: 1,2 ; 3,4 5,6"},
    {"page box in 1/680 inch", "qnf", "SetPageBox 0 0 700 990\nStartPage\n", "26.1484x36.9805:"},
    {"page box with an offset", "qnf", "StartPage\nsetpagebox 10 20 670 660\n", "25.3984x25.3984:"},
    {"page box with a width of 0 is ignored", "qnf", "SetPageBox 0 0 0 990\nStartPage\n", "210x297:"},
    {"point coordinates truncated toward zero", "qnf", "StartPage\nAddStroke\n12.9 -3.7\n1.5e1 2\n",
     "210x297: 12,-3 15,2"},
    {"pen colour without and with alpha", "qnf",
     "StartPage\nSetPenColor 255 0 0\nAddStroke\n1 1\nAddStroke\nSetPenColor 255 0 0 128\n2 2\n",
     "210x297: 1,1 #FFFF0000 ; 2,2 #80FF0000"},
    {"pen colour with an unreadable alpha", "qnf", "StartPage\nSetPenColor 0 0 255 x\nAddStroke\n1 1\n",
     "210x297: 1,1 #FF0000FF"},
    {"pen width in 1/680 inch", "qnf", "StartPage\nSetPenWidth 68\nAddStroke\n1 1\n", "210x297: 1,1 w=2.53906"},
    {"points before the first stroke and strokes before the first page are dropped", "qnf",
     "0 0\nAddStroke\n1 2\nStartPage\n3 4\nAddStroke\n5 6\n", "210x297: 5,6"},
    {"unknown, comment and session lines are skipped", "qnf",
     "# comment\nAddSession\nStartPage\n\nSetGuideLines 1 2\nAddStroke\n7 8\n12 x\n", "210x297: 7,8"},
    {"byte order mark", "qnf", "\xEF\xBB\xBFStartPage\nAddStroke\n1 2\n", "210x297: 1,2"},
    {"no page: nothing to load", "qnf", "AddStroke\n1 2\n", "none"},

    {"one stroke of two points", "ink", "1 2 10 20 30 40", "210x297: 10,20 30,40"},
    {"strokes over several lines, truncated", "ink", "2\n1\n1.9 -1.9\n2\n3 4\n5 6\n", "210x297: 1,-1 ; 3,4 5,6"},
    {"no strokes gives one empty page", "ink", "0\n", "210x297:"},
    {"byte order mark", "ink", "\xEF\xBB\xBF" "1 1 7 8\n", "210x297: 7,8"},
    {"point count 0 fails", "ink", "1 0\n", "none"},
    {"negative stroke count fails", "ink", "-1\n", "none"},
    {"cut short fails", "ink", "2 1 5 5\n", "none"},
    {"empty file fails", "ink", "", "none"},
    {"counts far beyond the data stop at its end", "ink", "2147483647 2147483647 1 2\n", "none"},

    {"A4 page in 0.1 mm", "fpd", "2100 2970\n1\n2\n10 20\n30 40\n", "210x297: 10,20 30,40 s=0.100006"},
    {"page size of another page", "fpd", "1000.5 500 0\n", "100.051x50:"},
    {"width 0 fails", "fpd", "0 2970 0\n", "none"},
    {"point count 0 fails", "fpd", "2100 2970 1 0\n", "none"},
    {"byte order mark", "fpd", "\xEF\xBB\xBF" "2100 2970 0", "210x297:"},

    {"moveto stroke reads its points across lines", "ps",
     "%!PS-Adobe\n100 200 moveto\n110 210 lineto\n120 220 lineto\nstroke\n",
     "210x297: 100,200 110,210 120,220 s=0.100006"},
    {"NP stroke moves by pairs less 5", "ps", "100 200 NP\n6 7 5 5 4 3\n",
     "210x297: 100,200 101,202 101,202 100,200 s=0.100006"},
    {"NP numbers on its own line are not read", "ps", "100 200 NP 9 9\nstroke\n", "210x297: 100,200 s=0.100006"},
    {"pages ended by showpage", "ps",
     "10 20 moveto\n11 21 lineto\nstroke\nshowpage\n30 40 moveto\nstroke\n50 60 NP\n5 6\nshowpage\n",
     "210x297: 10,20 11,21 s=0.100006 | 210x297: 30,40 s=0.100006 ; 50,60 50,61 s=0.100006"},
    {"a repeated showpage adds no page", "ps", "10 20 moveto\nstroke\nshowpage\nshowpage\n",
     "210x297: 10,20 s=0.100006"},
    {"showpage right after the points", "ps", "10 20 moveto\n11 21 lineto\nshowpage\n",
     "210x297: 10,20 11,21 s=0.100006"},
    {"coordinates truncated toward zero", "ps", "10.9 -20.9 moveto\n1.5 2.5 l\nstroke\n",
     "210x297: 10,-20 1,2 s=0.100006"},
    {"other statements are ignored", "ps", "/NP { moveto } def\n1 2 lineto\n3 4 5 moveto\n", "none"},
    {"only showpage: no page", "ps", "showpage\nshowpage\n", "none"},
    {"byte order mark", "ps", "\xEF\xBB\xBF" "1 2 moveto\n", "210x297: 1,2 s=0.100006"},

    {"strokes between pen down and pen up", "unp",
     ".VERSION 1.0\n.X_DIM 1000\n.PEN_DOWN\n10 20\n11 21\n.PEN_UP\n.PEN_DOWN\n30 40\n.PEN_UP\n",
     "210x297: 10,20 11,21 ; 30,40"},
    {"a repeated pen up adds no copy", "unp", ".PEN_DOWN\n1 2\n.PEN_UP\n.PEN_UP\n", "210x297: 1,2"},
    {"points before the first pen down and after pen up are ignored", "unp",
     "5 5\n.PEN_DOWN\n1 2\n.PEN_UP\n6 6\n", "210x297: 1,2"},
    {"keywords that begin with pen down or pen up count", "unp", ".PEN_DOWN 12\n1 2\n.PEN_UPX\n3 4\n",
     "210x297: 1,2"},
    {"empty and unreadable lines are skipped", "unp", ".PEN_DOWN\n\n1.9 -2.9\nx y\n7\n.COMMENT 1 2\n.PEN_UP\n",
     "210x297: 1,-2"},
    {"an open stroke is kept at a new pen down", "unp", ".PEN_DOWN\n1 2\n.PEN_DOWN\n3 4\n.PEN_UP\n",
     "210x297: 1,2 ; 3,4"},
    {"an open stroke is kept at the end of the file", "unp", ".PEN_DOWN\n1 2\n3 4", "210x297: 1,2 3,4"},
    {"always one page", "unp", "", "210x297:"},
    {"byte order mark", "unp", "\xEF\xBB\xBF.PEN_DOWN\n1 2\n", "210x297: 1,2"},
};

// The prefix Table keeps this suite apart from the plain tests below, which share its name but not
// its fixture class; GoogleTest does not let one suite mix the two.
INSTANTIATE_TEST_SUITE_P(Table, PlainTextReaders, testing::ValuesIn(kCases));

TEST(PlainTextReaders, DamagedFilesNeverCrash)
{
    // Each row's input is cut at every length and loaded. No result is compared: the test passes
    // if no load crashes.
    for (const TextCase& c : kCases)
        inktest::loadEveryPrefix(c.extension, c.input);
}

TEST(PlainTextReaders, DefaultColourComesFromTheCaller)
{
    // 1, 2, 3 are the red, green and blue handed to the loader and come back as #FF010203, with
    // full alpha; 160 in the next check is 0xA0. Neither input sets a colour of its own, so the
    // default shows.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("ink", "1 1 3 4", 1, 2, 3).get()), "210x297: 3,4 #FF010203");
    EXPECT_EQ(inktest::describe(inktest::loadBytes("unp", ".PEN_DOWN\n3 4\n", 0, 0, 160).get()),
              "210x297: 3,4 #FF0000A0");
}

TEST(PlainTextReaders, RegisteredInTheirPlacesWithTheirLabels)
{
    // notes has its place among the text formats here, though no row of the table above loads one.
    inktest::expectRegisteredInOrder({
        {L"qnf", L"Quillane Files"},        {L"ink", L"Dravelin SDK INK Files"},
        {L"fpd", L"Full Page Files"},       {L"notes", L"Dravelin Notes Files"},
        {L"ps", L"IBM Crosspad PS Files"}, {L"unp", L"Dravelin Unipen Files"},
    });
}

} // namespace
