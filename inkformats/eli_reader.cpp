/*
 * Splits the input into records of a type byte, a length code and a body, and converts two kinds
 * of point record to one coordinate system. EliRecording collects the points in a curve fitter, so
 * a stroke reaches the handler only when a pen record or the end of the input flushes it. Pen
 * records also separate the pages. Records of other types or lengths are skipped by their length.
 */
#include "inkformats/eli_reader.h"

#include <cmath>

#include "inkformats/reader_support.h"
#include "inklib/curve_fitter.h"

namespace qz {

namespace {

constexpr int recordDistances = 'A';
constexpr int recordCoordinates = 'a';
constexpr int recordPen = 0xF1;
constexpr int codeNewPage = 0x80;

// Points are kept in 1/254 inch on an A4 sheet.
constexpr double areaWidth = 2100;
constexpr double areaHeight = 2970;

// The fitter's output goes out as the points of one stroke.
class HandlerSink : public CurveSink {
public:
    explicit HandlerSink(DocumentHandler& handler) : handler_(handler) {}
    void start(double x, double y, double /*w*/) override
    {
        handler_.startStroke();
        add(x, y, 0);
    }
    void add(double x, double y, double /*w*/) override
    {
        handler_.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
    }

private:
    DocumentHandler& handler_;
};

// Larger codes trade precision for range: 65 gives 6, 130 gives 72, and the largest, 255, gives
// 4572.
int decodeLength(int code)
{
    if (code < 64)
        return code;
    if (code < 128)
        return (code - 64) * 6;
    return (code - 128) * 36;
}

int readUInt16BE(std::istream& input)
{
    const int high = input.get();
    const int low = input.get();
    // At the end of the input get returns -1, which the masks turn into 255, so the result looks
    // valid. Callers must test input.fail() before using it.
    return (high & 0xFF) * 256 + (low & 0xFF);
}

bool insideArea(double x, double y)
{
    return x >= 0 && x <= areaWidth && y >= 0 && y <= areaHeight;
}

// count_ is the number of points waiting in the fitter, penDown_ says whether the next point
// extends them, and pageHasStroke_ whether the page has a finished stroke.
class EliRecording {
public:
    explicit EliRecording(DocumentHandler& handler) : handler_(handler)
    {
        fitter_.setSmoothing(1.0);
        fitter_.setPrecision(1.0);
    }

    void addPoint(double x, double y)
    {
        // A point off the sheet is left out without ending the stroke, so its neighbours are
        // joined.
        if (!insideArea(x, y))
            return;
        if (penDown_) {
            // The sample count serves as the time: unit steps.
            fitter_.addSample(x, y, count_, 1.0);
            count_ += 1;
            return;
        }
        if (count_ > 0)
            flush();
        fitter_.begin(x, y, 0, 1.0);
        // The first point has time 0, so the next sample gets time 1.
        count_ = 1;
        penDown_ = true;
    }

    void penRecord(int code)
    {
        // Any pen code lifts the pen. This comes before the page change so that the stroke lands
        // on the page it was drawn on.
        if (penDown_) {
            if (count_ > 0)
                flush();
            penDown_ = false;
            pageHasStroke_ = true;
        }
        if (code != codeNewPage)
            return;
        // A page without strokes gets no end event.
        if (pageHasStroke_) {
            if (count_ > 0)
                flush();
            handler_.endInk();
            handler_.endPage();
        }
        handler_.startPage();
        handler_.startInk();
        handler_.setPageSize(210, 297);
        pageHasStroke_ = false;
    }

    // A last stroke without its pen-up record is still the user's ink: it is
    // sent, and its page ended, like one that has it.
    void finish()
    {
        if (!pageHasStroke_ && count_ <= 0)
            return;
        if (count_ > 0)
            flush();
        handler_.endPage();
    }

private:
    void flush()
    {
        HandlerSink sink(handler_);
        fitter_.emit(sink);
        // The matching startStroke comes from the sink's start, called while the fitter emits.
        handler_.endStroke();
        count_ = 0;
    }

    DocumentHandler& handler_;
    CurveFitter fitter_;
    double count_ = 0;
    bool penDown_ = false;
    bool pageHasStroke_ = false;
};

} // namespace

bool EliReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(254);
    EliRecording recording(handler);
    for (;;) {
        const int type = input.get();
        // The length counts the type and length bytes too, so 6 means four bytes of body.
        const int length = decodeLength(input.get() & 0xFF);
        if (input.fail())
            break;
        if (type == recordDistances && length == 6) {
            const double o = readUInt16BE(input) - 1600.0;
            const double u = readUInt16BE(input) - 1600.0;
            if (input.fail())
                break;
            // The pen lies where the circles of radius o and u round the two
            // fixed points 3200 units apart cross.
            const double x = (o * o - u * u) / 6400;
            // The fixed points lie at x = -1600 and 1600. With o = u = 2000, x is 0 and w is
            // 1440000, so y is 1200 and the point sent is about (1050, 153.4).
            const double w = o * o - (x + 1600) * (x + 1600);
            // Distances too short to meet make w negative. Zero avoids the root of a negative
            // number, and the resulting -50 lies off the sheet, so addPoint drops the point.
            const double y = w >= 0 ? std::sqrt(w) : 0;
            recording.addPoint(x / 5.9 + 1050, y / 5.9 - 50);
        } else if (type == recordCoordinates && length == 6) {
            const auto s1 = static_cast<int16_t>(readUInt16BE(input));
            const auto s2 = static_cast<int16_t>(readUInt16BE(input));
            if (input.fail())
                break;
            // A pair of zeros is not taken as a point. Otherwise 2640 units across or 1320 down
            // make one inch, which is 254 points.
            if (s1 != 0 || s2 != 0)
                recording.addPoint(s1 * 254.0 / 2640 + 1030, s2 * 254.0 / 1320 + 150);
        } else if (type == recordPen && length == 3) {
            const int code = input.get();
            if (input.fail())
                break;
            recording.penRecord(code);
        } else if (length > 2) {
            // Two bytes of the record have already been read; lengths up to 2 have no body to
            // skip.
            input.ignore(length - 2);
        }
    }
    recording.finish();
    return input.eof();
}

} // namespace qz
