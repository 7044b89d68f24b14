// The texts of the main window's title and status bar.
#pragma once

#include "app/core/time_line.h"
#include "document/float_geometry.h"

#include <cstddef>
#include <string>

namespace quillane {

// "name* - Quillane" while modified, else "name - Quillane".
std::wstring frameTitle(const std::wstring& name, bool modified);

// Field 1: the cursor position in page coordinates, "(%.4f, %.4f)".
std::wstring cursorPositionText(Point p);
// Field 2: "File %d/%d" while the index is within the list, else " ".
std::wstring fileStatusText(int fileIndex, int fileCount);
// Field 3: "Zoom %.4f".
std::wstring zoomStatusText(double zoom);
// Field 4: "Page %d/%d" of the 0-based current page.
std::wstring pageStatusText(std::size_t currentPage, std::size_t pageCount);
// Field 5: "ActiveBox %d/%d", "Stroke %d/%d" or "InputUnit %d/%d".
std::wstring timeLineStatusText(FrameTab tab, int position, int length);

} // namespace quillane
