#include "recognition/layout_values.h"

#include "document/number_text.h"

namespace quillane {

bool ActiveBox::addIfContained(const GuideBox& guideBox)
{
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
    if (in >> toAsc >> toDesc) {
        line.toAsc = toAsc;
        line.toDesc = toDesc;
    }
    return true;
}

bool readStrokePoints(std::wistream& in, Stroke& stroke)
{
    ClassicNumberScope scope(in);
    bool read = false;
    for (;;) {
        Point p;
        if (!(in >> p.x))
            return read;
        if (!(in >> p.y))
            return false;
        stroke.push_back(p);
        read = true;
    }
}

bool readTypeWeight(std::wistream& in, std::pair<std::wstring, double>& typeWeight)
{
    ClassicNumberScope scope(in);
    return in >> typeWeight.first >> typeWeight.second && typeWeight.second >= 0.0;
}

bool readPositiveFloat(std::wistream& in, float& value)
{
    ClassicNumberScope scope(in);
    return in >> value && value > 0.0f;
}

bool readInt(std::wistream& in, std::int32_t& value)
{
    ClassicNumberScope scope(in);
    return static_cast<bool>(in >> value);
}

bool readFlag(std::wistream&, bool& value)
{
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
