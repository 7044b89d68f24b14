// The strokes of a page, an input unit or a recognition result, with the edits,
// moves and queries that the edit commands and recognizers apply to them.
#pragma once

#include "document/float_geometry.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace quillane {

// Bit i stands for stroke i; bits beyond either end count as clear.
using SelectionBits = std::vector<bool>;

// Points (firstStroke, firstPoint) to (lastStroke, lastPoint), both included.
struct StrokeRange {
    int firstStroke = 0;
    int firstPoint = 0;
    int lastStroke = 0;
    int lastPoint = 0;

    bool contains(int stroke, int point) const;
};

// A run over several stroke lists whose ends may lie between two points: the
// position p stands for point floor(p) plus that fraction of the next segment.
struct StrokeListRange {
    int firstList = 0;
    int firstStroke = 0;
    float firstPoint = 0.0f;
    int lastList = 0;
    int lastStroke = 0;
    float lastPoint = 0.0f;

    StrokeRange toStrokeRange() const;
};

class StrokeList : public std::vector<Stroke> {
public:
    using std::vector<Stroke>::vector;
    using std::vector<Stroke>::insert;
    using std::vector<Stroke>::erase;

    StrokeList() = default;
    // n empty strokes.
    explicit StrokeList(int n);

    // Edits by index; callers keep the indices within the list.
    void append(const Stroke& stroke) { push_back(stroke); }
    void insert(int index, const Stroke& stroke);
    void insert(int index, const_iterator first, const_iterator last);
    void erase(int index);
    // Removes the strokes first to last - 1.
    void erase(int first, int last);

    void translate(Point d);
    void scale(float s);
    // Each returns whether anything moved.
    bool translateFrom(int first, Point d);
    bool translateSelected(const SelectionBits& bits, Point d);
    bool scaleSelected(const SelectionBits& bits, Point origin, float sx, float sy);
    // Straightens the mean slant of the steep segments of the selected strokes,
    // keeping the selection centred where it was.
    void unskew(const SelectionBits& bits);

    // Eraser: each selected stroke (highest index first) is replaced by its
    // piece list, one list per set bit in index order; restoreSelected undoes
    // it with the strokes that were removed. Lists of the wrong length change
    // nothing.
    void replaceSelectedByPieces(const SelectionBits& bits, const std::vector<StrokeList>& pieces);
    void restoreSelected(const SelectionBits& bits, const std::vector<Stroke>& removed,
                         const std::vector<StrokeList>& pieces);

    int pointCount() const;
    FloatBox boundingBox() const;
    // Stroke and point indices are kept within the list.
    FloatBox boundingBoxOfRange(const StrokeRange& range) const;
    // Index of the nearest stroke strictly closer than maxDistance, the higher
    // index winning ties; -1 when none.
    int hitTest(Point p, double maxDistance) const;

    void sendTo(DocumentReceiver& receiver) const;

    // Selects a solid pen of width 1, (0, 0, 160) when emphasised, else
    // (120, 120, 160), then draws the strokes.
    void draw(Painter& painter, bool emphasised, bool markSinglePoints) const;
    void drawStrokes(Painter& painter, bool markSinglePoints) const;
};

// Draws, in the painter's current pen, the parts of the list's strokes that
// the range covers; listIndex is this list's place among the range's lists.
// Point positions are kept within each stroke.
void drawStrokesInRange(const StrokeList& list, Painter& painter, const StrokeListRange& range, int listIndex);

// Text form: the stroke count, then each stroke (writeStroke) after a line
// feed. The reader changes the list only when the whole text was read.
void appendStrokeListText(std::string& text, const StrokeList& list, FloatNotation notation);
template <class CharT, class Traits>
void writeStrokeList(std::basic_ostream<CharT, Traits>& out, const StrokeList& list);
template <class CharT, class Traits>
void readStrokeList(std::basic_istream<CharT, Traits>& in, StrokeList& list);

} // namespace quillane
