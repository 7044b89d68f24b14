// The page sheet: the page as a white (or image) sheet with a black frame, a
// soft shadow to the right and below, optional ruled guide lines and an
// optional highlight frame, all plain box drawing.
#include "renderer.h"

#include <cmath>

namespace qz {

bool Renderer::drawPageSheet(double pageWidth, double pageHeight, int frameWidth, int shadowWidth, int highlight,
                             const ImageView* image)
{
    int64_t sheet[4];
    if (!pagePixelBox(0.0, 0.0, pageWidth, pageHeight, sheet))
        return false;
    const int64_t x0 = sheet[0], y0 = sheet[1], x1 = sheet[2], y1 = sheet[3];
    if (x0 >= target_.width || x1 < 0 || y0 >= target_.height || y1 < 0)
        return false;
    const int64_t c = frameWidth;
    const int64_t d = shadowWidth;

    saveColour();
    if (c > 0) {
        setColor(255, 0, 0, 0);
        fillPixelBox(x0 - c, y0 - c, x1 + c, y0 - 1);
        fillPixelBox(x0 - c, y0, x0 - 1, y1);
        fillPixelBox(x1 + 1, y0, x1 + c, y1);
        fillPixelBox(x0 - c, y1 + 1, x1 + c, y1 + c);
    }
    if (d > 0) {
        setColor(64, 0, 0, 0);
        fillPixelBox(x1 + c + 1, y0 - c + d, x1 + c + d, y1 + c);
        fillPixelBox(x0 - c + d, y1 + c + 1, x1 + c + d, y1 + c + d);
    }
    if (image && !image->empty()) {
        drawImage(0.0, 0.0, pageWidth, pageHeight, *image);
    } else {
        setColor(255, 255, 255, 255);
        fillPixelBox(x0, y0, x1, y1);
    }
    if (guideLines_) {
        setColor(guideLineColour_[0], guideLineColour_[1], guideLineColour_[2], guideLineColour_[3]);
        const double step = static_cast<double>((y1 - y0) + 2 * c) / (guideLineCount_ + 2.0);
        const int64_t inset = static_cast<int64_t>(std::trunc(step));
        for (int i = 2; i <= guideLineCount_; ++i) {
            const int64_t y = y0 - c + static_cast<int64_t>(std::trunc(i * step + 0.5));
            fillPixelBox(x0 - c + inset, y, x1 + c - inset, y + 1);
        }
    }
    if ((highlight & 0xFF) != 0) {
        setColor(128, 255, 240, 0);
        drawPixelBox(x0 - c - 1, y0 - c - 1, x1 + c + 1, y1 + c + 1);
    }
    restoreColour();
    return true;
}

} // namespace qz
