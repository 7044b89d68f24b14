// The events through which a format reader reports ink. Plug-ins are compiled
// separately against this header, so the order of the virtual operations is a
// binary interface: never reorder, insert or remove one.
#pragma once

#include <cstdint>
#include <string>

namespace qz {

class DocumentHandler {
public:
    virtual ~DocumentHandler() = default;

    virtual void startPage() {}
    virtual void setPageSize(double /*width*/, double /*height*/) {}
    virtual void setPageAddressString(const std::string& /*address*/) {}
    virtual void setPageAddress(int /*a*/, int /*b*/, int /*c*/, int /*d*/) {}
    virtual void startInk() {}
    virtual void startStroke() {}
    virtual void setStartTime(int64_t /*milliseconds*/) {}
    virtual void setResolution(double /*pointsPerInch*/) {}
    virtual void setTimeRate(int /*pointsPerSecond*/) {}
    virtual void setMaxPressure(int /*maxPressure*/) {}
    virtual void setColor(int /*alpha*/, int /*red*/, int /*green*/, int /*blue*/) {}
    virtual void setPenWidth(double /*millimetres*/) {}
    virtual void setScale(double /*scaleX*/, double /*scaleY*/) {}
    virtual void setShear(double /*scaleXY*/, double /*scaleYX*/) {}
    virtual void setTranslation(double /*x*/, double /*y*/) {}
    virtual void addPoint(int /*x*/, int /*y*/, int /*t*/, int /*p*/) {}
    virtual void endStroke() {}
    virtual void endInk() {}
    virtual void endPage() {}
};

} // namespace qz
