// The info texts of the music result tree, from the engine's values,
// including values outside the word lists.
#include "kinds/music/music_tree_texts.h"

#include <gtest/gtest.h>

using namespace quillane;

// Checks the words that the music tree's text functions build from the engine's numbers, calling
// each function directly without an engine. In this test the symbols sit at or near the ends of
// their classes: 0 to 2 give fermatas, 3 to 7 articulations, 8 to 12 ornaments and 13 to 15
// technical marks. A symbol outside the list replaces the whole text, while a bad placement
// replaces only its own word.
TEST(MusicTreeTexts, Decorations)
{
    struct Case {
        std::int32_t symbol;
        std::int32_t placement;
        const wchar_t* text;
    };
    // Fermatas say upright or inverted where the other classes say above or below, for the same
    // placements 0 and 1.
    const Case cases[]{
        {0, 0, L"fermata type=normal placement=upright"},
        {2, 1, L"fermata type=square placement=inverted"},
        {3, 1, L"articulation type=accent placement=below"},
        {7, 0, L"articulation type=strong-accent placement=above"},
        {8, 0, L"ornament type=mordent placement=above"},
        {12, 1, L"ornament type=turn placement=below"},
        {13, 0, L"technical type=up-bow placement=above"},
        {15, 1, L"technical type=down-bow placement=below"},
        {16, 0, L"unknown articulation mark symbol"},
        {-1, 0, L"unknown articulation mark symbol"},
        {4, -1, L"articulation type=staccato placement=unknown"},
        {1, 2, L"fermata type=angled placement=unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decorationText(c.symbol, c.placement), c.text) << c.symbol << " " << c.placement;
}

TEST(MusicTreeTexts, BarlinesPitchesBeamsAndTimeModifications)
{
    // The value 1 does not by itself put the bar on the left: with style 3 it does, with style 4
    // the bar stays on the right.
    EXPECT_EQ(barlineText(3, 1), L"barline location=left style=light-heavy");
    EXPECT_EQ(barlineText(4, 1), L"barline location=right style=heavy-light");
    EXPECT_EQ(barlineText(3, 2), L"barline location=right style=light-heavy");
    EXPECT_EQ(barlineText(9, 0), L"barline location=right style=unknown");

    // Steps count from A as 1, so 3 is C and 7 is G. An alter of 0 is left out of the text.
    EXPECT_EQ(pitchText(3, 5, 0), L"pitch: step=C octave=5");
    EXPECT_EQ(pitchText(7, 4, -1), L"pitch: step=G octave=4 alter=-1");
    EXPECT_EQ(pitchText(1, 3, 2), L"pitch: step=A octave=3 alter=2");
    EXPECT_EQ(pitchText(8, 4, 0), L"pitch: step=? octave=4");

    // Beam values are numbered from 1.
    EXPECT_EQ(beamValueText(0, 0), L"beam number=1 type=begin");
    EXPECT_EQ(beamValueText(1, 4), L"beam number=2 type=backward-hook");
    EXPECT_EQ(beamValueText(2, 5), L"beam number=3 type=unknown");
    EXPECT_EQ(beamText(true, 1, 2, 1), L"type=begin placement=below leftCount=2 rightCount=1");
    EXPECT_EQ(beamText(false, 0, 1, 3), L"type=end placement=above leftCount=1 rightCount=3");

    // The leading space belongs to the result. Type 5 is the eighth here, though the 16th is 4
    // among the note types below: the two lists are numbered differently and their indices cannot
    // be exchanged.
    EXPECT_EQ(timeModificationText(5, 3, 2, 0), L" actual=3 normal=2 normalType=eighth normalDot=0");
    EXPECT_EQ(timeModificationText(1, 3, 2, 1), L" actual=3 normal=2 normalType=unknown normalDot=1");
}

TEST(MusicTreeTexts, WordsOutsideTheirListsAreUnknown)
{
    // Index 4 is the last clef sign and 5 the first one past the end.
    EXPECT_EQ(musicTreeWord(musicClefSignWords(), 4), L"percussion");
    EXPECT_EQ(musicTreeWord(musicClefSignWords(), 5), L"unknown");
    EXPECT_EQ(musicTreeWord(musicNoteTypeWords(), -1), L"unknown");
    EXPECT_EQ(musicTreeWord(musicNoteTypeWords(), 4), L"16th");
    EXPECT_EQ(musicTreeWord(musicNormalTypeWords(), 8), L"64th");
    EXPECT_EQ(musicTreeWord(musicTupletBracketWords(), 1), L"start-above");
    EXPECT_EQ(musicTreeWord(musicRepeatDirectionWords(), 2), L"backward");
}
