/*
 * Draws recognition results through the painter, working from one bounding box united over all the
 * ink's stroke lists. drawResultFrameAndLabel leads: it takes that box, frames it, then draws an
 * image file or falls back to drawResultLabel; the overlay and the character boxes are drawn by
 * separate calls. Pen, font, text colour and alignment are set on the painter and mostly stay set
 * afterwards, so each function sets what it needs before it draws.
 */
#include "recognition/result_drawing.h"

#include "settings/settings.h"
#include "document/painter.h"
#include "document/file_streams.h"
#include "recognition/quillane_extension.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quillane {

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kDarkRed = 0x7F0000;
constexpr int kBoxGrey = 0x999999;

// The middle of the box's top edge: x 10, y 20 and width 30 give (25, 20).
Point labelAnchor(const FloatBox& box)
{
    return {box.x + box.width * 0.5f, box.y};
}

bool fileExists(const std::wstring& path)
{
    // A path that systemPath cannot turn into a name counts as missing. The error code overload
    // keeps exists from throwing, so a file system error reads as false too.
    const std::optional<std::string> name = systemPath(path);
    std::error_code ignored;
    return name && std::filesystem::exists(*name, ignored);
}

} // namespace

FloatBox strokeListsBoundingBox(const std::vector<StrokeList>& ink)
{
    FloatBox box;
    for (const StrokeList& list : ink)
        box.unite(list.boundingBox());
    return box;
}

void drawResultLabel(const std::wstring& text, const FloatBox& box, Painter& painter, bool highlighted)
{
    painter.setFont(static_cast<float>(getTreeFontSize()), recognitionTreeFontName());
    painter.setTextColour(highlighted ? kRed : kDarkRed);
    painter.horizontalAlignment = 1;
    painter.verticalAlignment = 2;
    painter.drawText(text, labelAnchor(box));
}

void drawInkRangeOverlay(Painter& painter, const std::vector<InputRange>& ranges, const std::vector<StrokeList>& ink)
{
    if (ink.empty())
        return;
    const StrokeList& strokes = ink.front();
    painter.setPen(kRed, 2, false);
    for (const InputRange& range : ranges) {
        // With three strokes in the first list, only the indices 0 to 2 pass.
        if (range.stroke < 0 || static_cast<std::size_t>(range.stroke) >= strokes.size())
            continue;
        drawStrokesInRange(strokes, painter, {0, range.stroke, range.from, 0, range.stroke, range.to}, 0);
    }
}

void drawCharacterBoxes(Painter& painter, const std::vector<CharacterBox>& boxes)
{
    const int previous = painter.penColour();
    painter.setPen(kBoxGrey, 1, false);
    for (const CharacterBox& box : boxes) {
        // A negative width or height skips the box, while zero still passes and draws a flat one.
        if (box.width >= 0.0f && box.height >= 0.0f)
            painter.drawBox(FloatBox(box.x, box.y, box.width, box.height));
    }
    // Only the colour comes back; width 1 and the solid style stay on the pen.
    painter.setPen(previous, 1, false);
}

void drawResultFrameAndLabel(Painter& painter, bool highlighted, const std::vector<StrokeList>& ink,
                             const std::wstring& label, const std::vector<std::wstring>& imageFiles,
                             long resultIndex)
{
    const FloatBox box = strokeListsBoundingBox(ink);
    // The frame is the darker of the two when highlighted, unlike the text.
    painter.setPen(highlighted ? kDarkRed : kRed, 1, true);
    // Without a point in the ink there is no frame, but the label or image below is still drawn.
    if (!box.isUnset())
        painter.drawBox(box);

    if (imageFiles.empty()) {
        painter.drawText(label, labelAnchor(box));
        return;
    }
    const bool listed = resultIndex >= 0 && static_cast<std::size_t>(resultIndex) < imageFiles.size();
    if (listed) {
        const std::wstring& file = imageFiles[static_cast<std::size_t>(resultIndex)];
        // Only a successful draw ends here; a missing file or a failed draw goes on to the label.
        if (fileExists(file) && painter.drawImageFile(file))
            return;
    }
    drawResultLabel(label, box, painter, highlighted);
}

} // namespace quillane
