// A grid of contiguous boxed fields, one character per box as on a printed
// form: each active box holds one guide box within its margins.
#pragma once

#include "document/float_geometry.h"
#include "recognition/layout_values.h"

#include <vector>

namespace quillane {

// Counts, then sizes in page units.
struct BoxedFieldsGrid {
    int columns = 8;
    int rows = 2;
    int guideWidth = 50;
    int guideHeight = 100;
    int marginWidth = 10;
    int marginHeight = 10;
    int spacingWidth = 0;
    int spacingHeight = 0;
    int x = 0;
    int y = 0;
};

// Row by row from the top, left to right: rows x columns boxes, each spaced
// from its neighbours by twice the spacing and from the grid's position by
// one spacing.
std::vector<ActiveBox> boxedFields(const BoxedFieldsGrid& grid);

// The preview stretches the grid, without its position, over the panel in
// each direction independently.
struct PreviewScale {
    float x = 1.0f;
    float y = 1.0f;
};
PreviewScale previewScale(const BoxedFieldsGrid& grid, int panelWidth, int panelHeight);
// A box of the grid on the preview, drawn from the panel's corner.
IntRect previewRect(const BoxedFieldsGrid& grid, const LayoutBox& box, PreviewScale scale);

} // namespace quillane
