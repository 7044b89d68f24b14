// The eraser's pieces, and the commands that insert and delete pages.
#include "app/edit/erase_ink.h"
#include "app/edit/page_commands.h"
#include "edit_test_support.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Checks what an eraser path takes from strokes, first on the bare function and then through the
// editor with its undo history, together with the page that is current after pages are inserted or
// deleted. The bare function returns a flag for each stroke and the pieces that remain of the
// touched ones; the editor puts those pieces in the old stroke's place.
TEST(EraseAlongPath, WhatTheEraserTakes)
{
    const struct {
        const char* name;
        StrokeList strokes;
        Stroke path;
        float radius;
        SelectionBits marks;
        // One list for each touched stroke: {} means that no stroke was touched, {{}} that one was
        // and nothing of it remains.
        std::vector<StrokeList> pieces;
    } cases[] = {
        {"a dot at the radius stays", {Stroke{{3, 4}}}, Stroke{{0, 0}}, 5, {false}, {}},
        {"a dot within it goes", {Stroke{{3, 3.9f}, {3, 3.9f}}}, Stroke{{0, 0}}, 5, {true}, {{}}},
        {"a dot near a path segment goes", {Stroke{{5, 1}}}, Stroke{{0, 0}, {10, 0}}, 2, {true}, {{}}},
        {"a segment at the radius goes", {Stroke{{-5, 5}, {5, 5}}}, Stroke{{0, 0}}, 5, {true}, {{}}},
        {"the middle segment of four points",
         {Stroke{{0, 0}, {10, 0}, {10, 10}, {20, 10}}},
         Stroke{{10, 5}},
         3,
         {true},
         {StrokeList{Stroke{{0, 0}, {10, 0}}, Stroke{{10, 10}, {20, 10}}}}},
        {"a long segment whose ends are far from the path",
         {Stroke{{0, -1000}, {0, 1000}}},
         Stroke{{0, 0}, {1, 0}},
         3,
         {false},
         {}},
        {"a stroke without points", {Stroke{}}, Stroke{{0, 0}}, 100, {false}, {}},
        {"no path", {Stroke{{0, 0}}}, Stroke{}, 100, {false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A dot needs a distance below the radius: {3, 4} is exactly 5 away and stays. A segment
        // exactly at the radius goes. Cuts take whole segments and add no points.
        const InkErasure erasure = eraseAlongPath(c.strokes, c.path, c.radius);
        EXPECT_EQ(erasure.marks, c.marks);
        EXPECT_EQ(erasure.pieces, c.pieces);
        EXPECT_EQ(erasure.touchedStrokes.size(), c.pieces.size());
    }
}

TEST(EraseInk, PiecesReplaceTheStrokeInPlaceAndUndoBringsItBack)
{
    qztest::EditFixture f;
    f.target.addStroke({{0, 100}, {5, 100}});
    f.target.addStroke({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    f.target.addStroke({{50, 50}});
    const StrokeList before = f.target.page().strokes;
    EXPECT_FALSE(f.editor.ink().eraseInk(Stroke{{500, 500}}, 2));  // nothing touched, nothing kept
    ASSERT_TRUE(f.editor.ink().eraseInk(Stroke{{10, 5}}, 3));
    // The strokes on either side show the position: the two pieces take index 1 and 2, and the dot
    // moves from 2 to 3.
    EXPECT_EQ(f.target.page().strokes, (StrokeList{Stroke{{0, 100}, {5, 100}}, Stroke{{0, 0}, {10, 0}},
                                                   Stroke{{10, 10}, {20, 10}}, Stroke{{50, 50}}}));
    f.processor.Undo();
    EXPECT_EQ(f.target.page().strokes, before);
}

TEST(PageCommands, InsertAndDeleteKeepTheRightPageCurrent)
{
    qztest::EditFixture f(3);
    f.target.show(FrameTab::InkEdition, 1);
    f.target.page(1).name = "second";
    ASSERT_TRUE(f.editor.insertNewPage());
    EXPECT_EQ(f.target.document().pageCount(), 4u);
    EXPECT_EQ(f.target.currentPageIndex(), 2u);
    f.processor.Undo();
    EXPECT_EQ(f.target.document().pageCount(), 3u);
    EXPECT_EQ(f.target.currentPageIndex(), 1u);
    // The name proves that undo took out the inserted page and not the one before it.
    EXPECT_EQ(f.target.page(1).name, "second");

    // The last page: the new last page becomes current; undo puts it back.
    f.target.show(FrameTab::InkEdition, 2);
    // Gives the page content, so that undo has more to restore than an empty page.
    f.target.addStroke({{1, 1}}, 2);
    ASSERT_TRUE(f.editor.deletePage());
    EXPECT_EQ(f.target.document().pageCount(), 2u);
    EXPECT_EQ(f.target.currentPageIndex(), 1u);
    f.processor.Undo();
    EXPECT_EQ(f.target.currentPageIndex(), 2u);
    EXPECT_EQ(f.target.page(2).strokes, (StrokeList{Stroke{{1, 1}}}));
    EXPECT_TRUE(f.target.modified);
}

} // namespace
