/*
 * Lays out a grid of equal boxes, each offered a guide box set in by the margins, and scales such
 * boxes to a preview panel. The layout and previewScale must count spacing alike, or the preview
 * would no longer fit the panel.
 */
#include "recognition/boxed_fields.h"

#include <algorithm>

namespace quillane {

std::vector<ActiveBox> boxedFields(const BoxedFieldsGrid& grid)
{
    const int width = grid.guideWidth + 2 * grid.marginWidth;
    const int height = grid.guideHeight + 2 * grid.marginHeight;
    std::vector<ActiveBox> boxes;
    // A negative count would turn into a huge size when cast, so it is raised to 0; the loops then
    // add no box.
    boxes.reserve(static_cast<std::size_t>(std::max(grid.rows, 0)) * static_cast<std::size_t>(std::max(grid.columns, 0)));
    int a = 0;
    for (int i = 0; i < grid.rows; ++i) {
        a += grid.spacingHeight;
        int o = 0;
        for (int j = 0; j < grid.columns; ++j) {
            o += grid.spacingWidth;
            ActiveBox box(static_cast<float>(grid.x + o), static_cast<float>(grid.y + a), static_cast<float>(width),
                          static_cast<float>(height));
            box.addIfContained(GuideBox(static_cast<float>(grid.x + o + grid.marginWidth),
                                        static_cast<float>(grid.y + a + grid.marginHeight),
                                        static_cast<float>(grid.guideWidth), static_cast<float>(grid.guideHeight)));
            boxes.push_back(std::move(box));
            // Spacing is added on both sides of a box, so neighbours lie two spacings apart. With
            // guide width 40, margin 5 and spacing 3, boxes are 50 wide and start at 3 and 59 from
            // grid.x.
            o += width + grid.spacingWidth;
        }
        a += height + grid.spacingHeight;
    }
    return boxes;
}

PreviewScale previewScale(const BoxedFieldsGrid& grid, int panelWidth, int panelHeight)
{
    // The same step as in boxedFields, 40 + 2 * (5 + 3) = 56 per column. Each axis gets its own
    // scale, so the preview may be stretched.
    const int totalWidth = grid.columns * (grid.guideWidth + 2 * (grid.marginWidth + grid.spacingWidth));
    const int totalHeight = grid.rows * (grid.guideHeight + 2 * (grid.marginHeight + grid.spacingHeight));
    // The dialog's ranges keep both totals at 1 or more.
    return {static_cast<float>(panelWidth) / static_cast<float>(std::max(totalWidth, 1)),
            static_cast<float>(panelHeight) / static_cast<float>(std::max(totalHeight, 1))};
}

IntRect previewRect(const BoxedFieldsGrid& grid, const LayoutBox& box, PreviewScale scale)
{
    // Taking off the grid's origin makes the preview independent of where the grid lies; the casts
    // cut fractions toward zero.
    return {static_cast<int>((box.x - static_cast<float>(grid.x)) * scale.x),
            static_cast<int>((box.y - static_cast<float>(grid.y)) * scale.y), static_cast<int>(box.width * scale.x),
            static_cast<int>(box.height * scale.y)};
}

} // namespace quillane
