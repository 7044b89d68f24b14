// The segmentation part of a page: the script lines recorded after
// "StartSegmentation" and the input units rebuilt from them.
#pragma once

#include "document/float_geometry.h"
#include "document/script.h"
#include "document/stroke_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

class Painter;

// A group of strokes the recognizer treats as one unit of a type, with an
// optional guide box.
class InputUnit {
public:
    std::wstring type;
    FloatBox box;
    StrokeList strokes;
    std::vector<std::uint32_t> strokeIndices;  // each stroke's place in the unit
    bool closed = true;  // false once the unit got a type, a stroke or a box
};

class ScriptInk {
public:
    Script script;

    void swap(ScriptInk& other) noexcept;

    // The units follow the script again. They are worked out when next asked
    // for: a recognition run reads the script alone, and the units copy
    // every stroke.
    void rebuild() { unitsMade_ = false; }
    const std::vector<InputUnit>& units() const;
    // Union of the units' guide boxes and stroke boxes.
    FloatBox boundingBox() const;

    // The segmentation becomes the given lines, each "AddActiveBox" line turned
    // into "AddStroke2" lines of the strokes whose centroid lies in its box.
    void assign(Script lines, const StrokeList& strokes);
    void setScript(const ScriptInk& other);
    // The type of unit index; empty for an index outside the units.
    std::wstring unitType(int index) const;

    void draw(Painter& painter, int currentIndex) const;
    // Box of the part of the units' strokes that the range covers (units as
    // lists, positions rounded outward to whole points), kept within the units.
    FloatBox rangeBox(const StrokeListRange& range) const;

private:
    mutable std::vector<InputUnit> units_;
    mutable bool unitsMade_ = true;  // no script, no units
};

} // namespace quillane
