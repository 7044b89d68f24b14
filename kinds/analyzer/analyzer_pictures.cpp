// The analyzer tree's pixel art, one picture per kind of node.
#include "kinds/analyzer/analyzer_pictures.h"

namespace quillane {

namespace {

// XPM data: the header gives 16 columns, 16 rows, 2 colours and 1 character per pixel, so two
// colour lines and sixteen rows of sixteen characters must follow. The array reaches its users as
// a bare pointer without a length, so the header has to match the strings. "None" is transparent.
// The lower wave is the upper one moved 3 columns right and 7 rows down.
const char* const strokesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "     .          ",
    "    . .   .     ",
    "   .  .  .      ",
    "  .  .  .       ",
    " .    ..        ",
    "                ",
    "                ",
    "        .       ",
    "       . .   .  ",
    "      .  .  .   ",
    "     .  .  .    ",
    "    .    ..     ",
    "                ",
    "                "
};

// The upper wave of strokesPicture moved 2 columns right and 3 rows down, so that the single
// stroke sits nearer the middle.
const char* const strokePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       .        ",
    "      . .   .   ",
    "     .  .  .    ",
    "    .  .  .     ",
    "   .    ..      ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// Each line is three pixels high: two rows of ticks at every third column, standing on a solid
// row. The solid rows are 12 and 9 pixels long, which gives the block a ragged right edge.
const char* const textLinesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    " .  .  .  .     ",
    " .  .  .  .     ",
    " ............   ",
    "                ",
    "                ",
    "                ",
    " .  .  .        ",
    " .  .  .        ",
    " .........      ",
    "                ",
    "                ",
    "                "
};

// The same tick pattern with five ticks, at columns 1, 4, 7, 10 and 13 counted from 0, over a
// solid row of 13 pixels.
const char* const textLinePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    " .  .  .  .  .  ",
    " .  .  .  .  .  ",
    " .............  ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// A blank row parts each text line from its underline; without it the two solid rows would merge
// into one thick bar. The underlines also run past the text, 13 pixels against 12 and 12 against
// 10.
const char* const underlinesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    " .  .  .  .     ",
    " .  .  .  .     ",
    " ............   ",
    "                ",
    " .............  ",
    "                ",
    "                ",
    " .  .  .  .     ",
    " .  .  .  .     ",
    " ..........     ",
    "                ",
    " ............   ",
    "                ",
    "                "
};

// The ticks and solid row of textLinePicture moved one row up, with an underline of 14 pixels
// after a blank row.
const char* const underlinePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    " .  .  .  .  .  ",
    " .  .  .  .  .  ",
    " .............  ",
    "                ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// A box, an arrow and an oval, drawn as outlines: their insides are the transparent character, so
// the tree's background shows through.
const char* const shapesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    " ......         ",
    " .    .     .   ",
    " .    .      .  ",
    " .    .  ...... ",
    " .    .      .  ",
    " ......     .   ",
    "                ",
    "                ",
    "     ....       ",
    "   ..    ..     ",
    "  .        .    ",
    "   ..    ..     ",
    "     ....       ",
    "                ",
    "                "
};

// A square of 10 by 10 pixels with a margin of 3 on each side, which adds up to the 16 of the
// header.
const char* const shapePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "   ..........   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   .        .   ",
    "   ..........   ",
    "                ",
    "                ",
    "                "
};

// Two grids of 7 by 7 pixels, each with three lines both ways and so four cells. The first ends at
// row and column 7 and the second starts at 8, so they meet only corner to corner.
const char* const tablesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    " .......        ",
    " .  .  .        ",
    " .  .  .        ",
    " .......        ",
    " .  .  .        ",
    " .  .  .        ",
    " .......        ",
    "        ....... ",
    "        .  .  . ",
    "        .  .  . ",
    "        ....... ",
    "        .  .  . ",
    "        .  .  . ",
    "        ....... ",
    "                "
};

// Neighbouring cells share their border, so lines stand 3 pixels apart: five upright and four
// level ones make four columns and three rows.
const char* const tablePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "  ............. ",
    "  .  .  .  .  . ",
    "  .  .  .  .  . ",
    "  ............. ",
    "  .  .  .  .  . ",
    "  .  .  .  .  . ",
    "  ............. ",
    "  .  .  .  .  . ",
    "  .  .  .  .  . ",
    "  ............. ",
    "                ",
    "                ",
    "                "
};

// The one picture here without a transparent colour: "b" paints a light background over the full
// square, so it shows as a tile on a dark or selected row. "m" is a middle tone that softens the
// edges of the dark sign.
const char* const paragraphPicture[] = {
    "16 16 3 1",
    ". c #0C0E0B",
    "b c #F2F4F1",
    "m c #545553",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbb....mbbbbb",
    "bbbbb..mb..mbbbb",
    "bbbbb..mbbbbbbbb",
    "bbbbbb...mbbbbbb",
    "bbbbb..m..mbbbbb",
    "bbbb..mbb..mbbbb",
    "bbbb..mbb..mbbbb",
    "bbbbb..m..mbbbbb",
    "bbbbbb...mbbbbbb",
    "bbbbbbbb..mbbbbb",
    "bbbb..mb..mbbbbb",
    "bbbbb....mbbbbbb",
    "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb"
};

// "." and "g" are both black here, so only spacing tells them apart: solid runs frame three cells
// down the diagonal, and single pixels with gaps hint at the rest of the grid. The framed cells
// are 5 pixels wide and share corners at 5 and 9.
const char* const cellsPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "g c #000000",
    "                ",
    " ..... g g g g  ",
    " .   .          ",
    " .   .   g   g  ",
    " .   .          ",
    " ......... g g  ",
    "     .   .      ",
    " g   .   .   g  ",
    "     .   .      ",
    " g g .........  ",
    "         .   .  ",
    " g   g   .   .  ",
    "         .   .  ",
    " g g g g .....  ",
    "                ",
    "                "
};

// Keeps only the middle cell of cellsPicture framed, at the same rows and columns 5 to 9; the
// dotted grid covers the rest.
const char* const cellPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "g c #000000",
    "                ",
    " g g g g g g g  ",
    "                ",
    " g   g   g   g  ",
    "                ",
    " g g ..... g g  ",
    "     .   .      ",
    " g   .   .   g  ",
    "     .   .      ",
    " g g ..... g g  ",
    "                ",
    " g   g   g   g  ",
    "                ",
    " g g g g g g g  ",
    "                ",
    "                "
};

// Four lines of 14 pixels at rows 2, 6, 10 and 14, counted from 0, leaving three blank rows
// between neighbours.
const char* const linesPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    " .............. ",
    "                "
};

// Sixteen rows have no middle one, so the line takes row 8, with eight blank rows above and seven
// below.
const char* const linePicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// Each bullet is two pixels square, and its line runs level with the lower of its two rows. The
// entries repeat every 5 rows.
const char* const listPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "  ..            ",
    "  ..  ......... ",
    "                ",
    "                ",
    "                ",
    "  ..            ",
    "  ..  ......... ",
    "                ",
    "                ",
    "                ",
    "  ..            ",
    "  ..  ......... ",
    "                ",
    "                "
};

// Colour characters hold only within their own array: "g" is grey here but black in the cell
// pictures. The grey frame reaches both side edges and surrounds a black text line.
const char* const textInsideGraphicsPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "g c #AAAAAA",
    "                ",
    "                ",
    "gggggggggggggggg",
    "g              g",
    "g              g",
    "g              g",
    "g              g",
    "g  .  .  .  .  g",
    "g  .  .  .  .  g",
    "g  ..........  g",
    "g              g",
    "g              g",
    "g              g",
    "gggggggggggggggg",
    "                ",
    "                "
};

// The full-width black line takes the row where the upper half of the ticks would be, so it seems
// to strike across the top of the grey text.
const char* const correctionPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "g c #AAAAAA",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "................",
    " g  g  g  g  g  ",
    " gggggggggggggg ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// Pixel for pixel the pattern of correctionPicture with black and grey exchanged. Colour alone
// tells the two kinds apart, so a change to one palette must keep that contrast.
const char* const erasedPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "g c #AAAAAA",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "gggggggggggggggg",
    " .  .  .  .  .  ",
    " .............. ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

} // namespace

// The table is built on the first call and shared by later ones. Its entries hold pointers to
// names and pixel data, not copies; that works because the string literals and the arrays above
// last as long as the program.
const std::vector<KindPicture>& analyzerKindPictures()
{
    static const std::vector<KindPicture> pictures{
        {"Strokes", strokesPicture},
        {"Stroke", strokePicture},
        {"TextLines", textLinesPicture},
        {"TextLine", textLinePicture},
        {"Underlines", underlinesPicture},
        {"Underline", underlinePicture},
        {"Shapes", shapesPicture},
        {"Shape", shapePicture},
        {"Tables", tablesPicture},
        {"Table", tablePicture},
        {"Paragraph", paragraphPicture},
        {"Cells", cellsPicture},
        {"Cell", cellPicture},
        {"Lines", linesPicture},
        {"Line", linePicture},
        {"List", listPicture},
        {"TextInsideGraphics", textInsideGraphicsPicture},
        {"Correction", correctionPicture},
        {"Erased", erasedPicture},
    };
    return pictures;
}

} // namespace quillane
