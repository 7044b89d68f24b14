#include "document/view_transform.h"

#include "document/number_text.h"

#include <algorithm>
#include <limits>

namespace quillane {

static int toDeviceCoordinate(float v, double zoom, int offset)
{
    const long long device = static_cast<long long>(saturatingTruncate(v * zoom + 0.5)) + offset;
    return static_cast<int>(std::clamp<long long>(device, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ViewTransform::toDeviceX(float x) const
{
    return toDeviceCoordinate(x, zoom, offsetX);
}

int ViewTransform::toDeviceY(float y) const
{
    return toDeviceCoordinate(y, zoom, offsetY);
}

DevicePoint ViewTransform::toDevicePoint(Point p) const
{
    return {toDeviceX(p.x), toDeviceY(p.y)};
}

IntRect ViewTransform::toDevice(const FloatBox& box) const
{
    const DevicePoint a = toDevicePoint({box.x, box.y});
    const DevicePoint b = toDevicePoint({box.x + box.width, box.y + box.height});
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const long long width = static_cast<long long>(std::max(a.x, b.x)) - left + 1;
    const long long height = static_cast<long long>(std::max(a.y, b.y)) - top + 1;
    return {left, top, static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max())),
            static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()))};
}

} // namespace quillane
