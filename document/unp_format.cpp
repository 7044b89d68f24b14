/*
 * Writes strokes as text lines between pen-down and pen-up keywords, and reads such text back. The
 * writer puts out each event as it comes. The reader holds all strokes until the end of the input,
 * because one far coordinate anywhere changes the offset of every point; lines it cannot parse are
 * skipped.
 */
#include "document/unp_format.h"

#include "document/coordinate_checks.h"
#include "document/file_streams.h"
#include "document/number_text.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quillane {

bool UnpWriter::open(const std::wstring& path)
{
    openUtf8Output(out_, path);
    out_.appendBytes(".COORD X Y\n.SEGMENT ? ? ? \"\"\n");
    return outputReady(out_);
}

bool UnpWriter::close()
{
    return outputSaved(out_);
}

void UnpWriter::setPageBox(float x, float y, float width, float height)
{
    // The sums are checked rather than the arguments, since two finite floats can add up to
    // infinity. A box at x 10 with width 200 is written as 210.
    const float right = x + width;
    const float bottom = y + height;
    if (finiteCoordinate(*this, out_, right) && finiteCoordinate(*this, out_, bottom)) {
        out_.appendBytes(".PAGE_SIZE ");
        writePointLine(out_, right, bottom, FloatNotation::General);
    }
}

void UnpWriter::startStroke()
{
    out_.appendBytes(".PEN_DOWN\n");
}

void UnpWriter::addPoint(float x, float y)
{
    // Both values are checked before anything is written, so a bad y leaves no half line behind.
    if (finiteCoordinate(*this, out_, x) && finiteCoordinate(*this, out_, y))
        writePointLine(out_, x, y, FloatNotation::General);
}

void UnpWriter::endStroke()
{
    out_.appendBytes(".PEN_UP\n");
}

namespace {

// Beyond 2^24 a float no longer holds every integer.
constexpr double farCoordinate = 16777216.0;

bool startsWith(const std::string& line, std::string_view keyword)
{
    // Only the start has to match, so text after a keyword is allowed; a line shorter than the
    // keyword never matches.
    return line.compare(0, keyword.size(), keyword) == 0;
}

std::optional<std::pair<double, double>> readPoint(const std::string& line)
{
    std::istringstream in(line);
    // Keeps the point as the decimal sign whatever the global locale is. Text after the second
    // number is ignored.
    in.imbue(std::locale::classic());
    double x = 0.0, y = 0.0;
    if (!(in >> x >> y))
        return std::nullopt;
    return std::pair(x, y);
}

} // namespace

bool UnpReader::read(DocumentReceiver& receiver, const std::wstring& path)
{
    std::ifstream input;
    openInput(input, path);
    if (input.fail())
        return false;

    std::vector<std::vector<std::pair<double, double>>> strokes;
    std::optional<std::pair<double, double>> firstPoint;
    bool inStroke = false;
    bool farX = false, farY = false;
    std::string line;
    while (readTextLine(input, line)) {
        if (line.empty())
            continue;
        if (line.front() == '.') {
            if (startsWith(line, ".PEN_DOWN")) {
                // A second pen-down without a pen-up between them begins another stroke.
                strokes.emplace_back();
                inStroke = true;
            } else if (startsWith(line, ".PEN_UP")) {
                inStroke = false;
            }
            // ".PAGE_SIZE" and every other keyword give nothing to the page.
            continue;
        }
        if (!inStroke)
            continue;
        const auto point = readPoint(line);
        if (!point)
            continue;
        strokes.back().push_back(*point);
        if (!firstPoint)
            firstPoint = point;
        farX = farX || std::fabs(point->first) >= farCoordinate;
        farY = farY || std::fabs(point->second) >= farCoordinate;
    }
    // Reaching the end of the input does not set this bit, a read error does. The receiver has
    // been sent nothing yet, so a failed read leaves it untouched.
    if (input.bad())
        return false;

    // Far coordinates are shifted by the file's first point so that they stay
    // exact in floats; when the first stroke has no point, the first point of
    // a later stroke serves.
    const double offsetX = farX ? firstPoint->first : 0.0;
    // The axes shift separately. With a first x of 20000001, a later 20000004 arrives as 3, while
    // 20000001 itself has no exact float. The flags turn true only once a point was read, so
    // firstPoint is set when it is used.
    const double offsetY = farY ? firstPoint->second : 0.0;
    receiver.startPage();
    for (const auto& stroke : strokes) {
        receiver.startStroke();
        for (const auto& [x, y] : stroke)
            receiver.addPoint(static_cast<float>(x - offsetX), static_cast<float>(y - offsetY));
    }
    return true;
}

} // namespace quillane
