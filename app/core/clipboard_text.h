// The text form in which strokes go to and come from the clipboard: the
// stroke count and a line feed, then each stroke as its point count, each
// point as a line feed, x, a blank and y, and a line feed after the stroke.
// Any text that reads as those numbers separated by white space is accepted.
#pragma once

#include "document/stroke_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// Clipboard texts come from other programs: a longer one is refused unread,
// which keeps the strokes a paste builds within a bounded memory.
constexpr std::size_t kMaxClipboardStrokesText = 8u << 20;

// Coordinates as a standard stream writes a float by default (12.5, 1234.57,
// 1e+06).
std::string strokesClipboardText(const StrokeList& strokes);

// The strokes when every announced number reads; none for any other text
// (a negative count, a number missing or unreadable, a text too long).
std::optional<StrokeList> readStrokesClipboardText(std::string_view text);

} // namespace quillane
