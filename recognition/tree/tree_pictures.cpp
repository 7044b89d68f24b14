// The result trees' pixel art: a result, lists and single entries of
// candidates and segments, an information mark, and the two corrections.
#include "recognition/tree/tree_pictures.h"

namespace quillane::pictures {

// Holds the icons of the result trees as XPM data compiled into the program. In each array the
// first string gives width, height, number of colours and characters per pixel, the next strings
// define one colour each, and the remaining sixteen are the pixel rows. This array thus has 1 + 4
// + 16 = 21 strings. A reader relies on those counts, because the header declares the arrays
// without a size; a missing row or colour would make it read past the end. The header must stay
// included here: its extern declarations give these const arrays external linkage, without which
// other sources could not link to them.
const char* const resultRootPicture[] = {
    "16 16 4 1",
    "  c None",
    ". c #3A4A7A",
    "w c #FFFFFF",
    "b c #2040C0",
    "                ",
    " ............   ",
    " .wwwwwwwwww.   ",
    " .wwwwwwwwww..  ",
    " .wwbwwwwwww.w. ",
    " .wwbbwwwwww.ww.",
    " .wwwbwwbwww....",
    " .wwwbbwbwwwwww.",
    " .wwwwbbwwwwwww.",
    " .wwwwwbwwwwwww.",
    " .wwwwwwwwwwwww.",
    " .wwbbbbbbbbwww.",
    " .wwwwwwwwwwwww.",
    " .wwwwwwwwwwwww.",
    " ...............",
    "                "
};

// Four entries, three rows apart: a dark row, a light row and a blank one. Three colours make 1 +
// 3 + 16 = 20 strings.
const char* const candidatesPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #2F6F2F",
    "g c #7FC07F",
    "                ",
    "                ",
    " ..  .......... ",
    " gg  gggggggggg ",
    "                ",
    " ..  .......... ",
    " gg  gggggggggg ",
    "                ",
    " ..  .......... ",
    " gg  gggggggggg ",
    "                ",
    " ..  .......... ",
    " gg  gggggggggg ",
    "                ",
    "                ",
    "                "
};

// A single entry in the colours of the list above, with its dark part two rows high. Change the
// two palettes together to keep list and entry recognisable as a pair.
const char* const candidatePicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #2F6F2F",
    "g c #7FC07F",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    " ..  .......... ",
    " ..  .......... ",
    " gg  gggggggggg ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

// One slanted stroke, two pixels wide, that moves one pixel left per row, from column 11 in row 3
// to column 3 in row 11, counting from 0.
const char* const segmentPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #0000A0",
    "                ",
    "                ",
    "                ",
    "           ..   ",
    "          ..    ",
    "         ..     ",
    "        ..      ",
    "       ..       ",
    "      ..        ",
    "     ..         ",
    "    ..          ",
    "   ..           ",
    "                ",
    "                ",
    "                ",
    "                "
};

// The long middle stroke has the same pixels as the single segment's; a shorter one on either side
// turns it into a group.
const char* const segmentsPicture[] = {
    "16 16 2 1",
    "  c None",
    ". c #0000A0",
    "                ",
    "                ",
    "                ",
    "    ..     ..   ",
    "   ..     ..    ",
    "  ..     ..     ",
    " ..     ..      ",
    "       ..  ..   ",
    "      ..  ..    ",
    "     ..  ..     ",
    "    ..  ..      ",
    "   ..  ..       ",
    "       ..       ",
    "                ",
    "                ",
    "                "
};

// The letter is painted in opaque white, not left transparent, so it stays white on a coloured or
// highlighted row. Blanks, defined as None, let the background through.
const char* const itemInfoPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #1060C0",
    "w c #FFFFFF",
    "                ",
    "     ......     ",
    "   ..........   ",
    "  .....ww.....  ",
    "  .....ww.....  ",
    " .............. ",
    " ....wwww...... ",
    " ......ww...... ",
    " ......ww...... ",
    " ......ww...... ",
    "  .....ww.....  ",
    "  ...wwwwww...  ",
    "   ..........   ",
    "     ......     ",
    "                ",
    "                "
};

// Upright black strokes with a red line scribbled across them. The 2D tree registers this picture
// as "ScratchOut".
const char* const scratchOutPicture[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "r c #D02020",
    "                ",
    "                ",
    "                ",
    "   .   .   .    ",
    "   .   .   .    ",
    "  r.r r.r r.r   ",
    " r .r r .r r.r  ",
    "r  . rr  .r  .r ",
    "r  . r   .r  .r ",
    "   r.    r.   r ",
    "   .r    .r     ",
    "   .     .      ",
    "                ",
    "                ",
    "                ",
    "                "
};

// A tilted eraser with a pink body and a white end, which the 2D tree registers as "Erased". The
// white is a colour of its own here, so the header says 4 colours and the array has 21 strings;
// dropping the "w" line without lowering that count would make the first pixel row be read as a
// colour.
const char* const erasedPicture[] = {
    "16 16 4 1",
    "  c None",
    ". c #505050",
    "p c #F0A0B0",
    "w c #FFFFFF",
    "                ",
    "                ",
    "         ....   ",
    "        .pppp.  ",
    "       .pppppp. ",
    "      .pppppp.. ",
    "     .pppppp.w. ",
    "    .pppppp.ww. ",
    "   .wwwwww.ww.  ",
    "  .wwwwww.ww.   ",
    "  .wwwwww.w.    ",
    "   .wwwww..     ",
    "    ......      ",
    "                ",
    "                ",
    "                "
};

} // namespace quillane::pictures
