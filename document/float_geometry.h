// The application's ink geometry in 32-bit floats: points, strokes and boxes
// in page units, independent of the ink library's fixed-point model.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillane {

class DocumentReceiver;
class Painter;
enum class FloatNotation;

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const Point&) const = default;
};

inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// Squared distances, all returned as double.
double pointDistanceSquared(Point a, Point b);
double pointSegmentDistance(Point p, Point a, Point b);
double segmentSegmentDistance(Point p0, Point p1, Point q0, Point q1);

Point interpolatePoints(Point a, Point b, double t);

// An integer rectangle (device pixels or whole page units).
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const IntRect&) const = default;
};

// Axis-aligned box; unset while its width or height is negative. A set box
// covers its bounds inclusively.
class FloatBox {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = -1.0f;
    float height = -1.0f;

    FloatBox() = default;
    FloatBox(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    FloatBox(Point a, Point b) : x(a.x), y(a.y), width(b.x - a.x), height(b.y - a.y) {}

    bool operator==(const FloatBox&) const = default;

    void reset() { *this = FloatBox(); }
    bool isUnset() const { return width < 0.0f || height < 0.0f; }
    Point centre() const;

    void unite(Point p);
    void unite(const FloatBox& other);
    void inflate(float left, float top, float right, float bottom);

    // Inline: a segmentation asks it of every stroke for every box.
    bool contains(Point p) const
    {
        return !isUnset() && x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
    }
    bool contains(const FloatBox& other) const;
    bool contains(const IntRect& r) const;

    void translate(Point d);
    void scale(float s);
    void scaleAbout(float s, Point centre);
    IntRect toIntRect() const;
};

void uniteBoxes(FloatBox& box, const FloatBox& other);

// A set box becomes unset; an unset box stays as it is.
void resetIfSet(FloatBox& box);

// An ordered run of points; may be empty.
class Stroke : public std::vector<Point> {
public:
    using std::vector<Point>::vector;
    Stroke() = default;
    // Points first to last inclusive of source; last -1 means its last point.
    // Indices are kept within the source.
    Stroke(const Stroke& source, int first, int last);

    void addPoint(Point p) { push_back(p); }
    void translate(Point d);
    void scale(Point origin, float sx, float sy);
    void scaleAbout(float s, Point offset);
    // n points evenly spaced along the stroke; a stroke that cannot be spread
    // over n points (n < 2, or no length) stays as it is.
    void resample(int n);

    FloatBox boundingBox() const;
    FloatBox boundingBoxOfPart(int first, int last) const;
    // Length-weighted mean of the segment midpoints; none for an empty stroke.
    std::optional<Point> centroid() const;
    double distanceSquaredTo(Point p, double bound) const;
    bool isSinglePosition() const;
    // An empty stroke is never inside a box.
    bool isInside(const FloatBox& box) const;

    void sendTo(DocumentReceiver& receiver) const;

    // Drawing uses the painter's current pen.
    void draw(Painter& painter, bool markSinglePoint) const;
    // The polyline between two fractional point positions, kept within the
    // stroke.
    void drawPart(Painter& painter, float start, float end) const;
    void drawPoints(Painter& painter) const;
};

double strokeLength(const Stroke& stroke);
// Length of the segment ending at point i; 0 when there is no such segment.
float segmentLength(const Stroke& stroke, int i);

void drawPointMarkers(const std::vector<Point>& points, Painter& painter, int first, int last);

// Text form: "x y" per point; a stroke is its point count, then each point on
// a line of its own. Writers to a stream take the stream's notation for
// floats (putNumber). Readers leave their target unchanged and set the
// stream's fail state when the text does not hold what it announces.
void appendStrokeText(std::string& text, const Stroke& stroke, FloatNotation notation);
template <class CharT, class Traits>
void writePoint(std::basic_ostream<CharT, Traits>& out, Point p);
template <class CharT, class Traits>
void readPoint(std::basic_istream<CharT, Traits>& in, Point& p);
template <class CharT, class Traits>
void writeStroke(std::basic_ostream<CharT, Traits>& out, const Stroke& stroke);
template <class CharT, class Traits>
void readStroke(std::basic_istream<CharT, Traits>& in, Stroke& stroke);

} // namespace quillane
