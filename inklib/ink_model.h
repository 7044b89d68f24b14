// The in-memory ink model: points in device units, strokes carrying their
// transform to millimetres, inks, pages and documents. All values are integers;
// real-valued attributes are fixed point (see fixed_point.h).
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace qz {

class ByteReader;
class ByteWriter;
class InkResampler;
class Renderer;

// An extra affine map of page points used when drawing strokes that are being
// dragged: (a*X + c*Y + e, d*X + b*Y + f).
struct AffineMap {
    double a = 1.0;
    double b = 1.0;
    double c = 0.0;
    double d = 0.0;
    double e = 0.0;
    double f = 0.0;
};

struct InkPoint {
    int16_t x = 0;
    int16_t y = 0;
    int16_t t = 0;
    int16_t p = 1;

    // Four uint16, no caller inside the library.
    void write(ByteWriter& writer) const;
    void read(ByteReader& reader);
};
static_assert(sizeof(InkPoint) == 8, "point arrays are handed out with a stride of 8");

// A transformed position on the page, in millimetres.
struct MmPoint {
    double x = 0;
    double y = 0;
};

struct BoundingBox;
struct InkRange;

class InkStroke {
public:
    std::vector<InkPoint> points;
    int64_t startTime = 0;
    int32_t scaleX = 65536;  // 16.16
    int32_t scaleY = 65536;  // 16.16
    int32_t scaleXY = 0;     // 16.16, weight of y in X
    int32_t scaleYX = 0;     // 16.16, weight of x in Y
    int32_t translationX = 0; // 24.8 mm
    int32_t translationY = 0; // 24.8 mm
    int16_t timeRate = 75;
    int16_t maxPressure = 1;
    int16_t thickness = 128; // 8.8 mm
    uint8_t alpha = 255;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    InkStroke() = default;
    // Points first..last of source (last < 0: to the end), starting at the
    // time of its first point.
    InkStroke(const InkStroke& source, int first, int last);
    InkStroke(const InkStroke&) = default;
    InkStroke(InkStroke&&) noexcept = default;
    InkStroke& operator=(const InkStroke&) = default;
    InkStroke& operator=(InkStroke&&) noexcept = default;

    void addPoint(const InkPoint& point);
    void clear() { points.clear(); }
    void removePoint(int index);
    int pointCount() const { return static_cast<int>(points.size()); }

    void setScale(double sx, double sy);
    void setScaleXY(double xy, double yx);
    void setTranslation(double tx, double ty);
    void setThickness(double mm);

    double getScaleX() const;
    double getScaleY() const;
    double getScaleXY() const;
    double getScaleYX() const;
    double getTranslationX() const;
    double getTranslationY() const;
    double getThickness() const;

    // The stroke transform: raw device units to millimetres.
    double transformX(double x, double y) const;
    double transformY(double x, double y) const;

    bool hasPressure() const;
    bool hasTimes() const;

    // Operations on the transform, pressure, boxes and distances
    // (ink_operations.cpp, ink_distance.cpp).
    MmPoint position(int index) const;
    // Arguments that would make the transform NaN (a NaN; for scale and
    // rotate also an infinity) leave the stroke unchanged.
    void translate(double dx, double dy);
    void scale(double cx, double cy, double sx, double sy);
    void rotate(double cx, double cy, double angle);
    void rotateTowards(double cx, double cy, double fromX, double fromY, double toX, double toY);
    void rotate90(int direction, double pageWidth, double pageHeight);
    void simulatePressure(double factor);
    BoundingBox computeBoundingBox(int first, int last) const;
    double squaredDistanceToPoint(double x, double y, int point) const;
    double squaredDistanceToSegment(double x, double y, int i) const;
    double squaredDistance(double x, double y) const;
    bool touchesSegment(const MmPoint& a, const MmPoint& b, double limit) const;

    // The transformed points into the resampler's output: smoothed by its
    // fitter (an empty stroke keeps the previous output), or as they are.
    void resample(InkResampler& resampler) const;
    void rescale(InkResampler& resampler) const;

    // Drawing through a renderer (renderer_strokes.cpp). Points first..last
    // (last < 0: the last point); the renderer keeps the stroke's colour and
    // width afterwards. The highlight is a halo two pixels wider than the
    // stroke, in its own colour (nothing when a is 0); selected is the halo
    // with the stroke on top. Colour arguments are cut to 8 bits.
    void render(int firstPoint, int lastPoint, Renderer& renderer) const;
    void renderHighlighted(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g, int b) const;
    void renderSelected(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g, int b) const;
    void renderTransformed(int firstPoint, int lastPoint, Renderer& renderer, const AffineMap& map) const;
    void renderHighlightedTransformed(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g,
                                      int b, const AffineMap& map) const;
    void renderSelectedTransformed(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g, int b,
                                   const AffineMap& map) const;

    // Binary records (binary_format.cpp).
    void write(ByteWriter& writer, bool compressed) const;
    void read(ByteReader& reader);
};

class Ink {
public:
    std::vector<InkStroke> strokes;

    void addStroke(const InkStroke& stroke) { strokes.push_back(stroke); }
    void append(const Ink& other);
    void removeStroke(int index);
    void removeLast();
    void replaceStroke(int index, const Ink& other);
    void clear() { strokes.clear(); }

    // Operations (ink_operations.cpp, ink_distance.cpp).
    void rotate90(int direction, double pageWidth, double pageHeight);
    BoundingBox computeBoundingBox(const InkRange* range) const;
    int findNearestStroke(double x, double y, double maxDistance) const;

    // Every stroke whole, or the part a range gives (renderer_strokes.cpp).
    void render(const InkRange* range, Renderer& renderer) const;

    // Calls f(stroke, firstPoint, lastPoint) for every stroke whole (0, -1)
    // or, with a range, for each stroke part it gives, in order; stroke
    // indices are limited to the ink.
    template <typename F>
    void forEachPart(const InkRange* range, F&& f) const;

    int strokeCount() const { return static_cast<int>(strokes.size()); }
    InkStroke& operator[](int i) { return strokes[static_cast<size_t>(i)]; }
    const InkStroke& operator[](int i) const { return strokes[static_cast<size_t>(i)]; }

    void write(ByteWriter& writer, bool compressed) const;
    void read(ByteReader& reader);
};

class InkPage {
public:
    // Must stay the first member: a page pointer is also its Ink pointer.
    Ink strokes;
    int32_t width = 53760;  // 24.8 mm (210)
    int32_t height = 76032; // 24.8 mm (297)
    std::array<uint16_t, 4> address{};

    void setSize(double w, double h);
    double getWidth() const;
    double getHeight() const;

    Ink& ink() { return strokes; }
    const Ink& ink() const { return strokes; }

    // Operations (ink_operations.cpp, ink_eraser.cpp).
    void rotate90(int direction);
    bool erase(const InkStroke& eraser);

    void write(ByteWriter& writer, bool compressed) const;
    void read(ByteReader& reader);
};
static_assert(std::is_standard_layout_v<InkPage>,
              "a page must be pointer-interconvertible with its Ink");

class InkDocument {
public:
    std::vector<InkPage> pages;

    void addPage(const InkPage& page);
    void insertPage(const InkPage& page, int index);
    void removePage(int index);
    void clear() { pages.clear(); }
    int pageCount() const { return static_cast<int>(pages.size()); }

    void write(ByteWriter& writer, bool compressed) const;
    void read(ByteReader& reader);
};

struct InkRange {
    int32_t firstStroke = 0;
    int32_t firstPoint = 0;
    int32_t lastStroke = -1;
    int32_t lastPoint = -1;
};

struct BoundingBox {
    double xMin = DBL_MAX;
    double yMin = DBL_MAX;
    double xMax = -DBL_MAX;
    double yMax = -DBL_MAX;

    BoundingBox() = default;
    BoundingBox(double x0, double y0, double x1, double y1) : xMin(x0), yMin(y0), xMax(x1), yMax(y1) {}

    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    void clear() { *this = BoundingBox(); }
    void add(double x, double y);
    void add(const BoundingBox& box);
    bool contains(double x, double y) const;
    bool contains(const BoundingBox& box) const;
    void inflate(double left, double top, double right, double bottom);
    void scale(double cx, double cy, double sx, double sy);
    void translate(double dx, double dy);

    bool containsAnyPointOf(const InkStroke& stroke) const;
};

template <typename F>
void Ink::forEachPart(const InkRange* range, F&& f) const
{
    if (range == nullptr) {
        for (const InkStroke& stroke : strokes)
            f(stroke, 0, -1);
        return;
    }
    const int firstStroke = range->firstStroke < 0 ? 0 : range->firstStroke;
    int lastStroke = range->lastStroke;
    if (lastStroke < 0 || lastStroke >= strokeCount())
        lastStroke = strokeCount() - 1;
    for (int s = firstStroke; s <= lastStroke; ++s)
        f((*this)[s], s == firstStroke ? range->firstPoint : 0, s == lastStroke ? range->lastPoint : -1);
}

} // namespace qz
