// The application's document events: readers produce them, writers and the
// builder consume them. The order of the virtual operations is fixed because
// readers and writers are built against it.
#pragma once

#include "document/float_geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillane {

// Four numbers a reader may give with the start of a page.
using PageAddress = std::array<std::uint16_t, 4>;

class DocumentReceiver {
public:
    virtual ~DocumentReceiver() = default;
    virtual void startPage(const PageAddress& /*address*/) {}
    virtual void startPage() {}
    virtual void setPageBox(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual void startStroke() {}
    virtual void addPoint(float /*x*/, float /*y*/) {}
    virtual void endPage() {}
    virtual void endStroke() {}
    // One script line of the page: command, a blank and the arguments.
    virtual void addCommand(const std::wstring& /*line*/) {}
    // Points of the current stroke in a run, as addPoint one by one; readers
    // of many points give them so.
    virtual void addPoints(const Point* points, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            addPoint(points[i].x, points[i].y);
    }
};

} // namespace quillane
