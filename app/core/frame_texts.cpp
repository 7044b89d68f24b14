/*
 * Formats values into the title and status texts, with no state of its own. Numbers with decimals
 * go through fixed4 and position/count pairs through countText, so each kind of field keeps one
 * format.
 */
#include "app/core/frame_texts.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace quillane {

namespace {

std::wstring fixed4(double v)
{
    // The classic locale: a decimal comma would make the fields ambiguous.
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(4) << v;
    return out.str();
}

// Prints the position as given; callers with a 0-based index add 1 first.
std::wstring countText(const wchar_t* word, long long position, long long count)
{
    return std::wstring(word) + std::to_wstring(position) + L"/" + std::to_wstring(count);
}

} // namespace

std::wstring frameTitle(const std::wstring& name, bool modified)
{
    return name + (modified ? L"* - Quillane" : L" - Quillane");
}

std::wstring cursorPositionText(Point p)
{
    return L"(" + fixed4(p.x) + L", " + fixed4(p.y) + L")";
}

std::wstring fileStatusText(int fileIndex, int fileCount)
{
    // Index 0 of 3 gives File 1/3, while an empty list, 0 of 0, gives the blank. Widening before
    // the addition avoids overflow.
    if (fileIndex < fileCount)
        return countText(L"File ", static_cast<long long>(fileIndex) + 1, fileCount);
    return L" ";
}

std::wstring zoomStatusText(double zoom)
{
    return L"Zoom " + fixed4(zoom);
}

std::wstring pageStatusText(std::size_t currentPage, std::size_t pageCount)
{
    return countText(L"Page ", static_cast<long long>(currentPage) + 1, static_cast<long long>(pageCount));
}

std::wstring timeLineStatusText(FrameTab tab, int position, int length)
{
    switch (tab) {
    // Unlike files and pages, the position is shown without adding 1, so 0 is shown as 0.
    case FrameTab::Layout: return countText(L"ActiveBox ", position, length);
    case FrameTab::InkEdition: return countText(L"Stroke ", position, length);
    case FrameTab::Recognition: return countText(L"InputUnit ", position, length);
    }
    return {};
}

} // namespace quillane
