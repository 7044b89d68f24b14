/*
 * Writes an ink with its text and units as a UNIPEN file. Both public functions pass their ink to
 * one template, which differs between them only in the stroke accessors and the way a point is
 * printed. Everything that can be refused is checked before the save begins; then come the
 * encoding, the sample's text, the strokes and last the units.
 */
#include "gt_unipen.h"

#include "gt_segment.h"
#include "inklib/safe_save/safe_save.h"

#include <cstring>
#include <ostream>

namespace {

bool breaksLine(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

// Every text goes on one line of the file.
bool writable(const char* encoding, const char* text, uint32_t unitCount, const GtUnit* units)
{
    // The format is read line by line, so a line break inside a text would make its remainder a
    // line of its own.
    if (breaksLine(encoding) || breaksLine(text) || (unitCount > 0 && !units))
        return false;
    for (uint32_t u = 0; u < unitCount; ++u) {
        const GtUnit& unit = units[u];
        if (breaksLine(unit.label) || (unit.rangeCount > 0 && (!unit.beginStrokes || !unit.endStrokes)))
            return false;
    }
    return true;
}

// Each unit becomes one line: its kind, its ranges, a question mark in the quality field and the
// quoted label. Ranges 0 to 2 and 4 to 5 are written as 0-2,4-5 with the stroke numbers just as
// the unit holds them.
void writeUnits(std::ostream& out, uint32_t unitCount, const GtUnit* units)
{
    for (uint32_t u = 0; u < unitCount; ++u) {
        const GtUnit& unit = units[u];
        out << ".SEGMENT ";
        if (unit.kind == gtUnitUnknown)
            out << "? ";
        else
            out << gtUnitKindName(unit.kind) << ' ';
        for (uint32_t r = 0; r < unit.rangeCount; ++r)
            out << (r > 0 ? "," : "") << static_cast<int>(unit.beginStrokes[r]) << '-'
                << static_cast<int>(unit.endStrokes[r]);
        if (unit.rangeCount > 0)
            out << ' ';
        out << "? ";
        if (unit.label)
            out << '"' << unit.label << "\"\n";
        else
            out << '\n';
    }
}

// These overloads give both ink types the same accessors, so that the template can be written
// once; the short ink takes signed stroke numbers.
const GtShortPoint* strokeBegin(const GtShortInk* ink, uint32_t i)
{
    return gtShortInkStrokeBegin(ink, static_cast<int32_t>(i));
}

const GtShortPoint* strokeEnd(const GtShortInk* ink, uint32_t i)
{
    return gtShortInkStrokeEnd(ink, static_cast<int32_t>(i));
}

const GtFloatPoint* strokeBegin(const GtFloatInk* ink, uint32_t i)
{
    return gtInkStrokeBegin(ink, i);
}

const GtFloatPoint* strokeEnd(const GtFloatInk* ink, uint32_t i)
{
    return gtInkStrokeEnd(ink, i);
}

// writePoint (stream, point) prints one point line. The file is replaced
// only by a whole new one, through the shared save routine.
template <class Ink, class WritePoint>
bool writeUnipen(const Ink* ink, const char* path, const char* encoding, const char* text, uint32_t unitCount,
                 const GtUnit* units, uint32_t strokeCount, WritePoint writePoint)
{
    // Refused input returns before the save routine is called, so an existing file stays as it is.
    if (!path || !writable(encoding, text, unitCount, units))
        return false;
    return qz::saveFile(path, [&](std::ostream& out) {
               if (encoding && *encoding)
                   out << ".ENCODING " << encoding << '\n';
               out << ".COORD X Y\n";
               // Written even when there is no text: the simple reader takes the first segment
               // line as the sample's text, and without this line it would take the first unit for
               // it.
               out << ".SEGMENT ? ? ? \"" << (text ? text : "") << "\"\n";
               for (uint32_t i = 0; i < strokeCount; ++i) {
                   const auto* first = strokeBegin(ink, i);
                   const auto* end = strokeEnd(ink, i);
                   if (first == end)
                       continue;
                   out << ".PEN_DOWN\n";
                   for (const auto* p = first; p < end; ++p)
                       writePoint(out, *p);
                   out << ".PEN_UP\n";
               }
               // The units follow the strokes because the readers parse a unit line against the
               // strokes read so far.
               writeUnits(out, units ? unitCount : 0, units);
               // Tells the save routine that the content is complete; whether the file was really
               // saved comes from the saved field.
               return true;
           })
        .saved;
}

} // namespace

bool gtWriteUnipenShort(GtContext*, const GtShortInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units)
{
    if (!ink)
        return false;
    return writeUnipen(ink, path, encoding, text, unitCount, units, static_cast<uint32_t>(ink->strokeCount),
                       [](std::ostream& out, const GtShortPoint& p) {
                           // Widened so that the coordinates are printed as numbers whatever small
                           // integer type the point uses.
                           out << static_cast<long>(p.x) << ' ' << static_cast<long>(p.y) << '\n';
                       });
}

bool gtWriteUnipenFloat(GtContext*, const GtFloatInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units)
{
    if (!ink)
        return false;
    return writeUnipen(ink, path, encoding, text, unitCount, units, ink->strokeCount,
                       [](std::ostream& out, const GtFloatPoint& p) {
                           // The file holds whole numbers only, so the fractions of a float ink
                           // are lost when it is read back.
                           out << static_cast<int>(gtRoundHalfAway(p.x)) << ' '
                               << static_cast<long>(gtRoundHalfAway(p.y)) << '\n';
                       });
}
