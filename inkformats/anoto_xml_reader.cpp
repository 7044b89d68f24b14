/*
 * Turns a pen page's XML into DocumentHandler calls while the parser streams through it, so no
 * document is built here. Page and Stroke elements open and close the handler's parts, and their
 * attributes fill in the address, colour, width, start time and points. startElement remembers the
 * element's name and attribute chooses by it, so an element has to be announced before its
 * attributes. Colours, start times and points that cannot be read are reported through setError,
 * while an unreadable line width is passed over.
 */
#include "anoto_xml_reader.h"

#include "reader_support.h"
#include "text_input.h"
#include "xml_parser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>

namespace qz {

namespace {

// The fields of the scanf pattern "%d%*c%d%*c%d%d:%d:%d.%d", scanned by hand
// so that numbers too long for an int clamp instead of being undefined.
class StartTimeScanner {
public:
    // Keeps a reference, so the string must outlive the scanner. The position is not reset between
    // scans, so each text needs a scanner of its own.
    explicit StartTimeScanner(const std::string& text) : text(text) {}

    // How many of the seven numbers were read before the pattern broke.
    int scan(int (&fields)[7])
    {
        int count = 0;
        // What must follow each number: '*' takes any one character, 0 takes nothing, and anything
        // else must match exactly. In "2004-05-06 07:08:09.250" both dashes are taken by '*', the
        // blank before 07 is skipped by readInt, and all seven numbers are read.
        const char after[7] = {'*', '*', 0, ':', ':', '.', 0};
        for (int i = 0; i < 7; ++i) {
            if (!readInt(fields[i]))
                return count;
            ++count;
            if (after[i] == '*') {
                if (at >= text.size())
                    return count;
                ++at;
            } else if (after[i] != 0) {
                if (at >= text.size() || text[at] != after[i])
                    return count;
                ++at;
            }
        }
        return count;
    }

private:
    // Skips leading white space and accepts a sign. On failure value stays untouched, and at moves
    // past the number only on success.
    bool readInt(int& value)
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        size_t i = at;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        int64_t magnitude = 0;
        // The cap of 2^32 lies beyond the int range for either sign, so the clamp below still
        // yields the nearest limit, and another digit cannot overflow 64 bits. All digits are
        // consumed even once the cap is reached.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t{1} << 32);
        const int64_t signedValue = negative ? -magnitude : magnitude;
        value = static_cast<int>(std::clamp<int64_t>(signedValue, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
        at = i;
        return true;
    }

    const std::string& text;
    size_t at = 0;
};

// Local calendar time; false when the calendar cannot represent it.
bool localSeconds(int64_t year, int64_t month, int day, int hour, int minute, int second, std::time_t& result)
{
    std::tm when{};
    // tm counts years from 1900 and months from 0, so May 2004 becomes 104 and 4. The subtractions
    // are done in 64 bits because they could overflow an int near its lower limit.
    const int64_t tmYear = year - 1900;
    const int64_t tmMonth = month - 1;
    if (tmYear < std::numeric_limits<int>::min() || tmYear > std::numeric_limits<int>::max() ||
        tmMonth < std::numeric_limits<int>::min())
        return false;
    when.tm_year = static_cast<int>(tmYear);
    when.tm_mon = static_cast<int>(tmMonth);
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    // A negative value leaves it to mktime to find out whether daylight saving time applies on
    // that date.
    when.tm_isdst = -1;
    // -1 is also the valid time one second before the epoch, so errno, cleared first, tells a
    // failure from that result. Fields outside their usual range are normalised by mktime: month
    // 13 becomes January of the next year.
    errno = 0;
    result = std::mktime(&when);
    return !(result == static_cast<std::time_t>(-1) && errno != 0);
}

class AnotoXmlParser : public XmlParser {
public:
    AnotoXmlParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override
    {
        // Stays set until the next element starts; endElement does not clear it.
        element = name;
        if (name == "Page") {
            handler.startPage();
            handler.startInk();
            handler.setResolution(680);
            handler.setMaxPressure(127);
        } else if (name == "Stroke") {
            handler.startStroke();
        }
    }

    void endElement(const std::string& name) override
    {
        if (name == "Page") {
            handler.endPage();
            handler.endInk();
        } else if (name == "Stroke") {
            handler.endStroke();
        }
    }

    void attribute(const std::string& name, const std::string& value) override
    {
        if (element == "Page") {
            if (name == "Address")
                handler.setPageAddressString(value);
        } else if (element == "Stroke") {
            if (name == "Color")
                readColor(value);
            else if (name == "LineWidth")
                readLineWidth(value);
            else if (name == "StartTime")
                readStartTime(value);
            else if (name == "Points")
                readPoints(name, value);
        }
    }

private:
    // A number whose six hexadecimal digits are blue, green and red; fewer
    // digits are leading zeros, so black is 0.
    void readColor(const std::string& value)
    {
        int32_t color = 0;
        if (!readLeadingNumber(value, color) || color < 0 || color > 0xFFFFFF) {
            setError("Reading color " + value + " failed");
            return;
        }
        // The range check has left at most 24 bits, so the top byte needs no mask. A value of 255
        // is passed on as (255, 255, 0, 0), which is pure red.
        handler.setColor(255, color & 255, (color >> 8) & 255, color >> 16);
    }

    void readLineWidth(const std::string& value)
    {
        int width = 0;
        if (readLeadingNumber(value, width))
            handler.setPenWidth(width * 0.3);
    }

    void readStartTime(const std::string& value)
    {
        // Both times are taken in the local zone, so its offset cancels out when it is the same on
        // both dates: "1970-01-01 00:00:01.250" gives 1250. The seventh number is added as whole
        // milliseconds.
        int fields[7] = {};
        if (StartTimeScanner(value).scan(fields) < 7) {
            setError("Failed to read start time " + value);
            return;
        }
        std::time_t when = 0;
        std::time_t epoch = 0;
        if (!localSeconds(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], when) ||
            !localSeconds(1970, 1, 1, 0, 0, 0, epoch)) {
            setError("Failed to read start time " + value);
            return;
        }
        const double seconds = std::difftime(when, epoch);
        handler.setStartTime(truncateTo<int64_t>(seconds * 1000 + fields[6]));
    }

    // "X<x>Y<y>F<f>" pieces separated by '|', in 1/125 of the page unit and
    // 1/1000 of the pressure unit.
    void readPoints(const std::string& name, const std::string& value)
    {
        // An empty value gives no pieces and no error, and a '|' at the end adds no piece, but an
        // empty piece between two separators fails at 'X'. Points added before a failing piece
        // remain with the handler.
        std::istringstream pieces(value);
        std::string piece;
        while (std::getline(pieces, piece, '|')) {
            std::istringstream text = classicLineStream(piece);
            int numbers[3] = {};
            const char letters[3] = {'X', 'Y', 'F'};
            for (int i = 0; i < 3; ++i) {
                char letter = 0;
                if (!(text >> letter) || letter != letters[i] || !(text >> numbers[i])) {
                    setError("Attribute " + name + " value " + value + " " + letters[i] + " was expected in " +
                             piece + " string");
                    return;
                }
            }
            // These are integer divisions that drop the fraction: "X1300Y250F63500" becomes the
            // point 10, 2 with pressure 63.
            handler.addPoint(numbers[0] / 125, numbers[1] / 125, 0, numbers[2] / 1000);
        }
    }

    DocumentHandler& handler;
    std::string element;
};

} // namespace

// Keeps nothing between calls; the content goes out through handler, and the answer is that of
// parseXmlInput.
bool AnotoXmlReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    return parseXmlInput<AnotoXmlParser>(input, handler);
}

} // namespace qz
