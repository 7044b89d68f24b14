// The clipboard text of strokes, as another program may have left it: any
// text either reads as strokes or is refused. What reads is written again,
// and that text must read back to the same text.
#include "fuzz/fuzz_targets.h"

#include "app/core/clipboard_text.h"

#include <string_view>

namespace qzfuzz {

int clipboardStrokes(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<quillane::StrokeList> strokes = quillane::readStrokesClipboardText(text);
    if (!strokes)
        return 0;
    const std::string written = quillane::strokesClipboardText(*strokes);
    const std::optional<quillane::StrokeList> again = quillane::readStrokesClipboardText(written);
    require(again.has_value(), "written strokes do not read back");
    require(again->size() == strokes->size(), "written strokes read back as other strokes");
    require(quillane::strokesClipboardText(*again) == written, "written strokes read back with other numbers");
    return 0;
}

} // namespace qzfuzz
