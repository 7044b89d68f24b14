/*
 * Checks the two forms of a notes file through the loader: plain text with pages of strokes and
 * drawings, and a container of named chunks, one of which holds a stored ink document. Text cases
 * are put together from string pieces and compared with a one-line description of the loaded
 * document, where "none" stands for a refused file. Container cases write a sample document to
 * bytes, wrap it in chunks and expect its description back. The last test loads cut and altered
 * files of both forms without looking at the result.
 */
#include "ink_load_fixture.h"

#include "inklib/notes_document.h"

#include <gtest/gtest.h>

namespace {

using inktest::TextCase;

// A page of the text format: one stroke in the style the notes writers use
// (opaque blue 176, widths 3 and 3), then the given layout and drawing trailer.
const std::string kStroke = "4278190256 3 3 0\n2\n10 20\n30 40\n";
const std::string kTrailer = "2 1\n0\n70\n0\n0\n";
const std::string kPage = "1\n" + kStroke + kTrailer;
const std::string kPageDescription = "210x297: 10,20 30,40 #FF0000B0 w=0.300781 s=0.100006";

std::string textNotes(const std::string& pages, const std::string& header = "2100 2970\n")
{
    return header + "3\n" + pages;
}

// A page whose drawing block holds the given groups and texts.
std::string pageWithDrawing(const std::string& groups, const std::string& texts)
{
    return "1\n" + kStroke + "2 1\n0\n70\n" + groups + texts;
}

// Twelve shapes with the count in front, so 11 is the last valid index. The arrow ends in flag 1
// and the curlarrow in flag 0, which covers both accepted values. The table carries two lists,
// each with its own length: 2 with 5 6, then 3 with 1 2 3.
const std::string kEveryShape =
    "12\n"
    "drawing 1\n"
    "line 1 1 2 3 4\n"
    "triangle 1 1 2 3 4 5 6\n"
    "parallelogram 1 1 2 3 4 5 6 7 8\n"
    "rectangle 1 1 2 3 4 5 6 7 8\n"
    "diamond 1 1 2 3 4 5 6 7 8\n"
    "arrow 1 1 2 3 4 5 6 7 8 9 10 1\n"
    "curlarrow 1 1 2 3 4 5 6 7 8 9 10 11 12 13 0\n"
    "table 1 2 5 6 3 1 2 3\n"
    "arc 1 1 2 3 4 5 6 7\n"
    "ellipse 1 1 2 3 4 5\n"
    "circle 1 1 2 3\n";
// One stroke whose two points share a line. It belongs to the group, and the expected descriptions
// show none of it, since drawings are read past without adding ink.
const std::string kGroupStrokes = "1\n4278190256 3 3 0\n2\n1 1 2 2\n";

// The index after the shapes counts from 0 and must be below the shape count.
std::string oneGroup(const std::string& shapes, const std::string& index)
{
    return "1\n" + kGroupStrokes + shapes + index + "\n";
}

// A text item: no strokes, 7 numbers, then length, separator and bytes.
std::string oneText(const std::string& lengthSeparatorAndBytes)
{
    return "1\n0\n1 2 3 4 5 6 7\n" + lengthSeparatorAndBytes + "\n";
}

// The second page makes any misplaced read show: it must still parse.
std::string twoPages(const std::string& firstPage)
{
    return textNotes("2\n" + firstPage + kPage);
}

class NotesTextFormat : public testing::TestWithParam<TextCase> {};

TEST_P(NotesTextFormat, LoadsTheDocument)
{
    inktest::expectTextCase(GetParam());
}

// In the rows built with twoPages, the second description is what proves that the reader consumed
// exactly the first page's extra data. The text rows give a length of 3: after a blank or a line
// end that is the 3 bytes "x y", after a tab it is the 6 bytes "x y zz". Of the widths 7 and 4 the
// larger counts: 0.7 mm becomes 179 / 256 = 0.699219. The rows that expect "none" show that one
// bad value refuses the whole file, even where a good page follows or came before.
const TextCase kTextCases[] = {
    {"sizes on the first line", "notes", textNotes("1\n" + kPage), kPageDescription},
    {"version line v2.0", "notes", textNotes("1\n" + kPage, "v2.0\n2100 2970\n"), kPageDescription},
    {"version line v1.2", "notes", textNotes("1\n" + kPage, "v1.2\n2100\n2970\n"), kPageDescription},
    {"pages share the size; the larger width is used", "notes",
     textNotes("2\n1\n2164195328 7 4 0\n1\n-5 6\n" + kTrailer + "0\n" + kTrailer, "1000 500\n"),
     "100x50: -5,6 #80FF0000 w=0.699219 s=0.100006 | 100x50:"},
    {"stroke without points adds nothing", "notes", textNotes("1\n1\n4278190256 3 3 0\n0\n" + kTrailer),
     "210x297:"},
    {"third integer of a short record on the same line", "notes",
     twoPages("1\n" + kStroke + "2 1 5\n0\n70\n0\n0\n"), kPageDescription + " | " + kPageDescription},
    {"layout entries", "notes", twoPages("1\n" + kStroke + "2 1\n2\n1 2 3 4 5 6\n1 2 3 4 5 6 7\n70\n0\n0\n"),
     kPageDescription + " | " + kPageDescription},
    {"every shape keyword", "notes", twoPages(pageWithDrawing(oneGroup(kEveryShape, "11"), "0\n")),
     kPageDescription + " | " + kPageDescription},
    {"text after a blank", "notes", twoPages(pageWithDrawing("0\n", oneText("3 x y"))),
     kPageDescription + " | " + kPageDescription},
    {"text after a line end", "notes", twoPages(pageWithDrawing("0\n", oneText("3\nx y"))),
     kPageDescription + " | " + kPageDescription},
    {"text after a tab counts two bytes per character", "notes",
     twoPages(pageWithDrawing("0\n", oneText("3\tx y zz"))), kPageDescription + " | " + kPageDescription},

    {"group index equal to the shape count", "notes", twoPages(pageWithDrawing(oneGroup("1\ncircle 1 1 2 3\n", "1"), "0\n")),
     "none"},
    {"unknown shape keyword", "notes", twoPages(pageWithDrawing(oneGroup("1\nhexagon 1 1 2 3\n", "0"), "0\n")),
     "none"},
    {"arrow flag other than 0 or 1", "notes",
     twoPages(pageWithDrawing(oneGroup("1\narrow 1 1 2 3 4 5 6 7 8 9 10 2\n", "0"), "0\n")), "none"},
    {"table list shorter than 2", "notes", twoPages(pageWithDrawing(oneGroup("1\ntable 1 1 5 2 1 2\n", "0"), "0\n")),
     "none"},
    {"group without shapes", "notes", twoPages(pageWithDrawing(oneGroup("0\n", "0"), "0\n")), "none"},
    {"pen width of 0", "notes", textNotes("1\n1\n4278190256 0 3 0\n1\n1 1\n" + kTrailer), "none"},
    {"negative style integer", "notes", textNotes("1\n1\n4278190256 3 3 -1\n1\n1 1\n" + kTrailer), "none"},
    {"negative page count", "notes", textNotes("-1\n"), "none"},
    {"negative short-record integer", "notes", textNotes("1\n0\n2 -1\n0\n70\n0\n0\n"), "none"},
    {"unreadable first line", "notes", "A4 page\n3\n1\n" + kPage, "none"},
    {"counts far beyond the data stop at its end", "notes", textNotes("2147483647\n2147483647\n" + kStroke), "none"},
};

INSTANTIATE_TEST_SUITE_P(Table, NotesTextFormat, testing::ValuesIn(kTextCases));

// ---- container form --------------------------------------------------------

qz::InkDocument sampleDocument()
{
    // The first stroke gives each setting a value of its own, so two fields swapped in writing or
    // reading would change the description. Scales, shears and translations are exact binary
    // fractions and come back without rounding. The second page sets neither size nor address and
    // so checks the defaults.
    qz::InkDocument document;
    qz::InkPage first;
    first.setSize(100, 50);
    first.address = {1, 2, 3, 4};
    qz::InkStroke styled;
    styled.points = {{10, 20, 3, 7}, {-12, 18, 9, 1}, {5, 5, 10, 300}};
    styled.startTime = 1234567890123;
    styled.setScale(0.25, 0.5);
    styled.setScaleXY(0.125, -0.0625);
    styled.setTranslation(-3.5, 7.25);
    styled.timeRate = 133;
    styled.maxPressure = 1023;
    styled.thickness = 77;
    styled.alpha = 200;
    styled.red = 10;
    styled.green = 20;
    styled.blue = 30;
    first.strokes.addStroke(styled);
    first.strokes.addStroke(qz::InkStroke()); // no points
    document.addPage(first);
    qz::InkPage second;
    qz::InkStroke plain;
    plain.points = {{1, 2, 0, 1}};
    second.strokes.addStroke(plain);
    document.addPage(second);
    return document;
}

// The stroke without points does not appear. The colour reads alpha, red, green, blue: 200 10 20
// 30 is C80A141E. The second page's point shows just 1,2 because its other two values, 0 and 1,
// are the defaults.
const std::string kSampleDescription =
    "100x50: @1.2.3.4 10,20,3,7 -12,18,9,1 5,5,10,300 #C80A141E w=0.300781 s=0.25/0.5 sh=0.125/-0.0625 "
    "tr=-3.5/7.25 r=133 mp=1023 st=1234567890123 | 210x297: 1,2";

std::string documentBytes(const qz::InkDocument& document, bool compressed)
{
    qz::ByteWriter writer;
    document.write(writer, compressed);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

// Takes chunks in file order and leaves names and lengths to NotesDocument, so files with a false
// length have to be spelled out as text instead.
std::string container(const std::vector<std::pair<std::string, std::string>>& chunks)
{
    qz::NotesDocument notes;
    for (const auto& [name, data] : chunks)
        notes.chunks.push_back({name, std::vector<uint8_t>(data.begin(), data.end())});
    qz::ByteWriter writer;
    notes.write(writer);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

TEST(NotesContainer, ReplaysTheStoredDocument)
{
    const std::string packed = documentBytes(sampleDocument(), true);
    // The other chunk's data looks like the start of an ink chunk. A reader that searched for the
    // name, instead of skipping the chunk by its length, would stop at this decoy.
    const std::string other = "x\nQZ_INK_DOCUMENT\n3\n\n";
    EXPECT_EQ(inktest::describe(inktest::loadBytes("notes", container({{"QZ_INK_DOCUMENT", packed}})).get()),
              kSampleDescription);
    EXPECT_EQ(inktest::describe(
                  inktest::loadBytes("notes", container({{"OTHER", other}, {"QZ_INK_DOCUMENT", packed}})).get()),
              kSampleDescription);
    // Plain strokes have no shear; the rest comes back the same.
    const std::string plain = documentBytes(sampleDocument(), false);
    std::string expected = kSampleDescription;
    // The 17 characters are the length of the shear text including its leading blank; both must
    // change together if the sample's shear does.
    expected.replace(expected.find(" sh=0.125/-0.0625"), 17, "");
    EXPECT_EQ(inktest::describe(inktest::loadBytes("notes", container({{"QZ_INK_DOCUMENT", plain}})).get()), expected);
}

TEST(NotesContainer, LineEndsWrittenAsCrLf)
{
    const std::string packed = documentBytes(sampleDocument(), true);
    // The lengths count the data alone: 3 for abc, without the line end that follows. The packed
    // bytes are binary and go in unchanged.
    const std::string file = "v3.0\r\nOTHER\r\n3\r\nabc\r\nQZ_INK_DOCUMENT\r\n" + std::to_string(packed.size()) +
                             "\r\n" + packed + "\r\n";
    EXPECT_EQ(inktest::describe(inktest::loadBytes("notes", file).get()), kSampleDescription);
}

TEST(NotesContainer, RefusesWhatHoldsNoReadableDocument)
{
    // A good document is the base of most rows, so what fails is the chunk name, the length or the
    // damage done to the copy. QZ_INK checks that a mere beginning of the chunk name does not
    // match.
    const std::string packed = documentBytes(sampleDocument(), true);
    std::string badVersion = packed;
    badVersion[0] = 2;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"header only", "v3.0\n"},
        {"no ink chunk", container({{"OTHER", "abc"}, {"QZ_INK", packed}})},
        {"empty ink chunk", container({{"QZ_INK_DOCUMENT", ""}})},
        {"cut binary document", container({{"QZ_INK_DOCUMENT", packed.substr(0, 20)}})},
        {"bad version byte", container({{"QZ_INK_DOCUMENT", badVersion}})},
        {"length far beyond the data", "v3.0\nQZ_INK_DOCUMENT\n2147483647\n" + packed + "\n"},
        {"negative length", "v3.0\nQZ_INK_DOCUMENT\n-5\n" + packed + "\n"},
        {"unreadable length", "v3.0\nQZ_INK_DOCUMENT\nmany\n" + packed + "\n"},
        {"other chunk longer than the file", "v3.0\nOTHER\n2147483647\nabc\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inktest::describe(inktest::loadBytes("notes", c.file).get()), "none") << c.what;
}

TEST(NotesContainer, ChunksAfterTheDocumentAreNotLookedAt)
{
    const std::string packed = documentBytes(sampleDocument(), true);
    // The tail would be refused as a chunk, having no readable length, so success means that
    // reading ended with the ink chunk.
    const std::string file = container({{"QZ_INK_DOCUMENT", packed}}) + "junk\nnot a number\n";
    EXPECT_EQ(inktest::describe(inktest::loadBytes("notes", file).get()), kSampleDescription);
}

TEST(NotesReader, DamagedFilesNeverCrash)
{
    // Nothing is compared here, because a cut or altered file may still hold a readable document;
    // the test fails if a load crashes.
    for (const TextCase& c : kTextCases)
        inktest::loadEveryPrefix(c.extension, c.input);
    const std::string file = container({{"OTHER", "abc"}, {"QZ_INK_DOCUMENT", documentBytes(sampleDocument(), true)}});
    inktest::loadEveryPrefix("notes", file);
    for (size_t i = 0; i < file.size(); ++i) {
        // Flipping single bits reaches the chunk names, the length digits and the packed data
        // alike, one change per load.
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = file;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            inktest::loadBytes("notes", flipped);
        }
    }
}

} // namespace
