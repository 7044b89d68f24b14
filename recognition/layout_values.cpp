/*
 * Reads layout values from wide text streams and adds guide boxes and lines to an active box. The
 * readers that parse here fill locals first and hand values over once the required part has been
 * read, so a false result leaves the caller's value as it was.
 */
#include "recognition/layout_values.h"

#include "document/number_text.h"

namespace quillane {

bool ActiveBox::addIfContained(const GuideBox& guideBox)
{
    // Shared edges count as inside: in a box from 0 to 100, a guide box at x 60 may be 40 wide but
    // not 41. An unset one is added untested.
    if (!guideBox.isUnset()
        && !(x <= guideBox.x && guideBox.x + guideBox.width <= x + width && y <= guideBox.y
             && guideBox.y + guideBox.height <= y + height))
        return false;
    guideBoxes.push_back(guideBox);
    return true;
}

bool ActiveBox::addGuideLine(const GuideLine& guideLine)
{
    guideLines.push_back(guideLine);
    return true;
}

bool readGuideLine(std::wistream& in, GuideLine& line)
{
    ClassicNumberScope scope(in);
    unsigned long long count = 0;
    float firstBaseline = 0.0f, gap = 0.0f;
    if (!(in >> count >> firstBaseline >> gap))
        return false;
    line.count = count;
    line.firstBaseline = firstBaseline;
    line.gap = gap;
    float toMid = 0.0f, toAsc = 0.0f, toDesc = 0.0f;
    if (!(in >> toMid))
        return true;
    line.toMid = toMid;
    // These two count only as a pair: "3 100 50 20 30" sets toMid to 20 and leaves toAsc and
    // toDesc alone.
    if (in >> toAsc >> toDesc) {
        line.toAsc = toAsc;
        line.toDesc = toDesc;
    }
    return true;
}

Stroke readPointPairs(std::wistream& in)
{
    ClassicNumberScope scope(in);
    Stroke points;
    appendPointPairs(in, points);
    return points;
}

bool readStrokePoints(std::wistream& in, Stroke& stroke)
{
    ClassicNumberScope scope(in);
    Stroke read;
    for (;;) {
        Point p;
        // Stops at the end of the input and equally at text that is no number.
        if (!(in >> p.x))
            break;
        // An x without its y refuses the whole list: "1 2 3" adds no point.
        if (!(in >> p.y))
            return false;
        read.push_back(p);
    }
    if (read.empty())
        return false;
    stroke.insert(stroke.end(), read.begin(), read.end());
    return true;
}

bool readTypeWeight(std::wistream& in, std::pair<std::wstring, double>& typeWeight)
{
    ClassicNumberScope scope(in);
    std::pair<std::wstring, double> read;
    // Zero is a valid weight; the negated test also refuses NaN.
    if (!(in >> read.first >> read.second) || !(read.second >= 0.0))
        return false;
    typeWeight = std::move(read);
    return true;
}

bool readPositiveFloat(std::wistream& in, float& value)
{
    ClassicNumberScope scope(in);
    float read = 0.0f;
    if (!(in >> read) || !(read > 0.0f))
        return false;
    value = read;
    return true;
}

bool readInt(std::wistream& in, std::int32_t& value)
{
    ClassicNumberScope scope(in);
    std::int32_t read = 0;
    if (!(in >> read))
        return false;
    value = read;
    return true;
}

bool readFlag(std::wistream&, bool& value)
{
    // Nothing is read: the call itself sets the flag.
    value = true;
    return true;
}

bool readWord(std::wistream& in, std::wstring& word)
{
    std::wstring read;
    if (!(in >> read))
        return false;
    word = std::move(read);
    return true;
}

bool readWordValue(std::wistream& in, std::wstring& word)
{
    return readWord(in, word);
}

bool readRestOfLineValue(std::wistream& in, std::wstring& text)
{
    return readRestOfLine(in, text);
}

} // namespace quillane
