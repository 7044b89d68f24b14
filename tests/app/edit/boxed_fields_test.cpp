// The grid of boxed fields and its preview, without the dialog.
#include "recognition/boxed_fields.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

FloatBox guideOf(const ActiveBox& box)
{
    return box.guideBoxes.size() == 1 ? box.guideBoxes.front().box() : FloatBox();
}

} // namespace

TEST(BoxedFields, InitialGridHoldsSixteenBoxes)
{
    const std::vector<ActiveBox> boxes = boxedFields(BoxedFieldsGrid());
    ASSERT_EQ(boxes.size(), 16u);
    EXPECT_EQ(boxes[0].box(), FloatBox(0, 0, 70, 120));
    EXPECT_EQ(guideOf(boxes[0]), FloatBox(10, 10, 50, 100));
    EXPECT_EQ(boxes[1].box(), FloatBox(70, 0, 70, 120));
    // Row by row: the ninth opens the second row.
    EXPECT_EQ(boxes[8].box(), FloatBox(0, 120, 70, 120));
    EXPECT_EQ(boxes[15].box(), FloatBox(490, 120, 70, 120));
    for (const ActiveBox& box : boxes) {
        EXPECT_TRUE(box.guideLines.empty());
        EXPECT_EQ(box.viewFlags, LayoutViewFlags());
        EXPECT_EQ(box.guideBoxes.at(0).viewFlags, LayoutViewFlags());
    }
}

TEST(BoxedFields, SpacingAndPositionPlaceTheBoxes)
{
    struct Case {
        const char* name;
        BoxedFieldsGrid grid;
        std::size_t index;
        FloatBox box;
        FloatBox guide;
    };
    BoxedFieldsGrid spaced;
    spaced.spacingWidth = 3;
    spaced.spacingHeight = 4;
    spaced.x = 100;
    spaced.y = 200;
    BoxedFieldsGrid bare;
    bare.marginWidth = 0;
    bare.marginHeight = 0;
    bare.columns = 3;
    bare.rows = 1;
    const Case cases[] = {
        {"first", spaced, 0, {103, 204, 70, 120}, {113, 214, 50, 100}},
        // Neighbours lie twice the spacing apart.
        {"second", spaced, 1, {179, 204, 70, 120}, {189, 214, 50, 100}},
        {"second row", spaced, 8, {103, 332, 70, 120}, {113, 342, 50, 100}},
        // No margin: the guide box is the active box and is still its guide.
        {"no margin", bare, 2, {100, 0, 50, 100}, {100, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ActiveBox> boxes = boxedFields(c.grid);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.grid.rows * c.grid.columns));
        EXPECT_EQ(boxes[c.index].box(), c.box);
        EXPECT_EQ(guideOf(boxes[c.index]), c.guide);
    }
}

TEST(BoxedFields, PreviewStretchesTheGridWithoutItsPosition)
{
    BoxedFieldsGrid grid;
    grid.spacingWidth = 3;
    grid.spacingHeight = 4;
    grid.x = 100;
    grid.y = 200;
    // 8 x (50 + 2 x 13) and 2 x (100 + 2 x 14).
    const PreviewScale scale = previewScale(grid, 304, 128);
    EXPECT_FLOAT_EQ(scale.x, 304.0f / 608.0f);
    EXPECT_FLOAT_EQ(scale.y, 128.0f / 256.0f);
    const std::vector<ActiveBox> boxes = boxedFields(grid);
    // 79 x 0.5 truncates to 39.
    EXPECT_EQ(previewRect(grid, boxes[1], scale), (IntRect{39, 2, 35, 60}));
    // Products truncate: 89 x 0.5 gives 44.
    EXPECT_EQ(previewRect(grid, boxes[1].guideBoxes[0], scale), (IntRect{44, 7, 25, 50}));
}
