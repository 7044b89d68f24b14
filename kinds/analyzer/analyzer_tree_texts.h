// The texts of the analyzer result tree's items, apart from the tree control.
// Drawing and the selection by stroke read what a node stands for back from
// these texts, so writing and reading them live side by side.
#pragma once

#include "document/stroke_list.h"
#include "engine/include/qz_engine.h"
#include "recognition/input_range.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// "Ink range: " and each range as "%d:%.0f-%.0f", joined by "," without
// blanks.
std::wstring analyzerInkRangeText(const std::vector<qzInkRangeF>& ranges);
// The ranges of "stroke:first-last" parts joined by ","; a part that does not
// read, or names a negative stroke, adds nothing.
void parseInkRangeText(std::wstring_view text, std::vector<InputRange>& ranges);
// Each input range spread over the strokes from its first end's to its last
// end's, whole strokes in between; strokes outside the list add nothing.
void expandInputRanges(const StrokeList& strokes, const std::vector<qzInputRange>& inputs,
                       std::vector<InputRange>& ranges);
// x and y of "... (x=1.00, y=2.00)"; 0 for what does not read.
struct PointText {
    double x = 0.0;
    double y = 0.0;
};
PointText parsePointText(std::wstring_view text);
// The number after the text's first "=", blanks around it ignored; 0 when
// none reads.
double valueAfterEquals(std::wstring_view text);
// The stroke number after "Stroke "; -1 when none reads.
int strokeNumberOfText(std::wstring_view text);

// The stroke groups in the order the tree lists them, with their words.
struct StrokeGroup {
    int type;
    const wchar_t* word;
};
const std::array<StrokeGroup, 7>& strokeGroups();
// The word with every letter after the first in lower case: the kind name of
// the group's picture ("TABLES" -> "Tables").
std::string strokeGroupKind(std::wstring_view word);

// Texts with numbers in the C locale.
std::wstring leftTopPointText(float x, float y);
std::wstring measureText(std::wstring_view name, float value);
std::wstring endPointText(std::wstring_view name, float x, float y);
std::wstring cellPositionText(const qzAnalyzerCell& cell);
// "Cell %d : Table %d".
std::wstring groupCellText(int cell, int table);
// The cell's and its table's parts of such a text: "Cell 2" and "Table 0".
struct CellReference {
    std::wstring cell;
    std::wstring table;
};
CellReference parseGroupCellText(std::wstring_view text);

} // namespace quillane
