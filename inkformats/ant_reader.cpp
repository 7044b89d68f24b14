/*
 * Turns the XML of a pen file into pages and strokes for the handler. A page element opens and
 * closes a page of ink, and an ink text is decoded from base64 into bytes that are read record by
 * record. Style and transform records append to lists, index records choose the current entry of
 * each list, and a stroke record is sent with whatever is chosen when it is reached, so the order
 * of records matters. A stroke holds two bit-coded channels, x before y. Lists and indexes start
 * afresh with each ink text.
 */
#include "ant_reader.h"

#include "stream_bit_reader.h"
#include "text_input.h"
#include "xml_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <streambuf>
#include <vector>

namespace qz {

namespace {

// Millimetres per ink unit.
constexpr double kScale = 0.012375;

// The bit widths of the magnitude classes of each difference-code group.
struct CodeGroup {
    // Only the first classes entries of widths count. The rest are zero, and a zero width would
    // make the shift in makeCodeBases negative.
    int classes;
    std::array<int, 9> widths;
};

// Each width includes one sign bit, so a class of width w covers 2^(w-1) magnitudes.
constexpr CodeGroup kCodeGroups[8] = {
    {9, {1, 2, 4, 6, 8, 12, 16, 24, 32}}, {9, {1, 1, 2, 4, 8, 12, 16, 24, 32}},
    {9, {1, 1, 1, 2, 4, 8, 14, 22, 32}},  {9, {2, 2, 3, 5, 8, 12, 16, 24, 32}},
    {8, {3, 4, 5, 8, 12, 16, 24, 32}},    {7, {4, 6, 8, 12, 16, 24, 32}},
    {6, {6, 8, 12, 16, 24, 32}},          {6, {7, 8, 12, 16, 24, 32}},
};

// Class k of a group holds the magnitudes from its base up to the next base.
using CodeBases = std::array<std::array<uint32_t, 9>, 8>;

// Adds up the class sizes from 1, since magnitude 0 has its own one-bit code. Group 0 has widths
// 1, 2, 4 and 6, which hold 1, 2, 8 and 32 magnitudes, so its bases run 1, 2, 4, 12, 44.
constexpr CodeBases makeCodeBases()
{
    CodeBases bases{};
    for (int g = 0; g < 8; ++g) {
        uint32_t base = 1;
        for (int k = 0; k < kCodeGroups[g].classes; ++k) {
            bases[g][k] = base;
            base += uint32_t{1} << (kCodeGroups[g].widths[k] - 1);
        }
    }
    return bases;
}

constexpr CodeBases kCodeBases = makeCodeBases();

// Starts as the identity, so a record needs to set only the members it carries. sendStroke passes
// a and d as scale, c and b as shear, e and f as translation.
struct AntTransform {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Widths are in millimetres. A style without fields is an opaque black pen of 0.3 mm.
struct AntStyle {
    float width1 = 0.3f;
    float width2 = 0.3f;
    int alpha = 255;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The bit reader's source: the decoded ink from one position on.
class ByteSpanBuffer : public std::streambuf {
public:
    ByteSpanBuffer(const unsigned char* begin, const unsigned char* end)
    {
        // setg wants plain char pointers, hence the casts. The buffer only reads, and the
        // inherited underflow reports the end of the input once the span is used up.
        char* first = reinterpret_cast<char*>(const_cast<unsigned char*>(begin));
        setg(first, first, first + (end - begin));
    }
    // Bytes taken from the span so far. readAntChannel moves its own position on by this much.
    size_t consumed() const { return static_cast<size_t>(gptr() - eback()); }
};

// Reads of the decoded ink. A read that wants bytes beyond the end fails;
// skips and moves stop at the end, so a position never passes it.
class InkBytes {
public:
    // Keeps a reference, so the vector must outlive this object.
    explicit InkBytes(const std::vector<unsigned char>& bytes) : bytes(bytes) {}

    // Unsigned little-endian base 128; group i lands at bit 7 * i modulo 32.
    bool varint(uint32_t& value)
    {
        // The bytes AC 02 give 0x2C + (2 << 7) = 300. When the bytes run out before a group
        // without the high bit, value keeps its old content and the position stays at the end.
        uint32_t v = 0;
        unsigned shift = 0;
        while (at < bytes.size()) {
            const unsigned char b = bytes[at++];
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            // Wrapping keeps the shift below 32, where it is defined, however long the run of
            // groups: after 28 comes 3.
            shift = (shift + 7) & 31;
            if ((b & 0x80) == 0) {
                value = v;
                return true;
            }
        }
        return false;
    }

    bool skipVarint()
    {
        uint32_t ignored = 0;
        return varint(ignored);
    }

    bool float32(float& value)
    {
        // The subtraction cannot wrap, because the position never passes the end.
        if (bytes.size() - at < 4)
            return false;
        // Assembled from the last byte down, which reads little-endian order on a host of either
        // byte order.
        uint32_t bits = 0;
        for (int i = 3; i >= 0; --i)
            bits = bits << 8 | bytes[at + static_cast<size_t>(i)];
        at += 4;
        value = std::bit_cast<float>(bits);
        return true;
    }

    // The comparison is made in 64 bits before narrowing, so an oversized length lands on the end
    // and the next read fails there.
    void skip(uint64_t count) { at += static_cast<size_t>(std::min<uint64_t>(count, bytes.size() - at)); }
    void moveTo(uint64_t position) { at = static_cast<size_t>(std::min<uint64_t>(position, bytes.size())); }
    size_t position() const { return at; }
    size_t remaining() const { return bytes.size() - at; }
    bool atEnd() const { return at >= bytes.size(); }
    const unsigned char* here() const { return bytes.data() + at; }
    const unsigned char* end() const { return bytes.data() + bytes.size(); }
    // Has no bounds check, unlike skip: the caller must know that count bytes are left.
    void advance(size_t count) { at += count; }

private:
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
};

// A refused channel costs only its stroke, and reading goes on at the next record. A truncated one
// ends the whole ink.
enum class ChannelResult { ok, refused, truncated };

// One channel of n values: a mode byte, then bits up to a byte boundary.
ChannelResult readAntChannel(InkBytes& in, uint32_t n, std::vector<int32_t>& values)
{
    if (in.atEnd())
        return ChannelResult::truncated;
    const unsigned char mode = *in.here();
    in.advance(1);
    // The top two bits choose the coding: 0x80 is the prefix code with magnitude classes, 0x00 the
    // fixed width, and the other two patterns are refused.
    const int kind = mode & 0xC0;
    if (kind == 0x40 || kind == 0xC0)
        return ChannelResult::refused;
    // Every value takes at least one bit: a count beyond that is cut-off ink.
    if (n > uint64_t{8} * in.remaining())
        return ChannelResult::truncated;
    ByteSpanBuffer span(in.here(), in.end());
    StreamBitReader bits(&span);
    values.clear();
    // Differences and values wrap in 32 bits.
    uint32_t difference = 0;
    uint32_t value = 0;
    if (kind == 0x80) {
        // Three bits select among exactly eight groups, so the index needs no check.
        const CodeGroup& group = kCodeGroups[mode & 7];
        const auto& bases = kCodeBases[mode & 7];
        for (uint32_t i = 0; i < n && bits.isActive(); ++i) {
            uint32_t v = 0;
            // A 0 bit alone is a zero. Otherwise k further 1 bits and a closing 0 name class k.
            if (bits.readBit() != 0) {
                int k = 0;
                while (bits.readBit() != 0) {
                    if (++k >= group.classes)
                        return ChannelResult::refused;
                }
                // The lowest bit is the sign and the bits above it the offset from the base. In
                // group 0, class 1 has base 2 and width 2, so u = 3 gives 2 + 1 = 3, negated to
                // -3.
                const uint32_t u = bits.readBits(group.widths[static_cast<size_t>(k)]);
                v = bases[static_cast<size_t>(k)] + (u >> 1);
                if (u & 1)
                    v = 0u - v;
            }
            // The coded numbers are second differences, hence two running sums: 5, 1, -2 make the
            // differences 5, 6, 4 and the values 5, 11, 15.
            difference += v;
            value += difference;
            values.push_back(static_cast<int32_t>(value));
        }
    } else {
        // Five bits cannot express 32, so a width of 0 stands for it.
        const int width = (mode & 31) == 0 ? 32 : mode & 31;
        const uint32_t signBit = uint32_t{1} << (width - 1);
        const bool differences = (mode & 0x20) != 0;
        for (uint32_t i = 0; i < n && bits.isActive(); ++i) {
            const uint32_t u = bits.readBits(width);
            // Sign and magnitude, not two's complement: with width 4 the sign bit is 8, and u = 11
            // gives 8 - 11 = -3.
            const uint32_t v = (u & signBit) != 0 ? signBit - u : u;
            if (differences) {
                difference += v;
                value += difference;
            } else {
                value = v;
            }
            values.push_back(static_cast<int32_t>(value));
        }
    }
    // Tested again after the loop because the reader may have run dry during the last value, which
    // would then have been stored from missing bits.
    if (!bits.isActive())
        return ChannelResult::truncated;
    // Leaves the caller's position behind this channel, where the next one starts.
    in.advance(span.consumed());
    return ChannelResult::ok;
}

// Receives the XML events and keeps the decoding state. Strokes go straight to the handler as they
// are read.
class AntParser : public XmlParser {
public:
    AntParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override
    {
        // Only the name of the latest start tag is kept, and any end tag clears it. Text that
        // follows a closed child element therefore belongs to no element and is ignored.
        element = name;
        if (name == "page") {
            handler.startPage();
            handler.startInk();
        }
    }

    void attribute(const std::string& name, const std::string& value) override
    {
        if (element != "page")
            return;
        if (name == "width") {
            // The width is only stored. The page size goes out when the height arrives, with the
            // width known by then.
            readLeadingNumber(value, pageWidth);
        } else if (name == "height" && readLeadingNumber(value, pageHeight)) {
            handler.setPageSize(kScale * pageWidth, kScale * pageHeight);
        }
    }

    void endElement(const std::string& name) override
    {
        if (name == "page") {
            handler.endInk();
            handler.endPage();
        }
        element.clear();
    }

    void characters(const std::string& text) override
    {
        if (element != "ink" && element != "Ink")
            return;
        std::vector<unsigned char> bytes;
        // Text that cannot be decoded becomes an empty ink, which ends at its first read without
        // sending a stroke.
        if (!decodeBase64(base64Characters(text), bytes))
            bytes.clear();
        decodeAntInk(bytes);
    }

private:
    // Drops a "base64:" prefix, a "&#x0;" suffix and every character outside
    // the base64 alphabet.
    static std::vector<char> base64Characters(const std::string& text)
    {
        static const std::string prefix = "base64:";
        static const std::string suffix = "&#x0;";
        size_t begin = 0;
        size_t end = text.size();
        // The prefix has 7 characters, so it is dropped only when something follows it.
        if (text.size() >= 8 && text.compare(0, prefix.size(), prefix) == 0)
            begin = prefix.size();
        // The suffix has 5 characters. Requiring that many after begin keeps the subtraction from
        // wrapping and the match from reaching into the prefix.
        if (end - begin > 4 && text.compare(end - suffix.size(), suffix.size(), suffix) == 0)
            end -= suffix.size();
        std::vector<char> kept;
        for (size_t i = begin; i < end; ++i) {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                c == '/' || c == '=')
                kept.push_back(c);
        }
        return kept;
    }

    // Records up to the end of the ink, or up to the first one cut off.
    void decodeAntInk(const std::vector<unsigned char>& bytes)
    {
        // Indexes count the entries of one ink only, so nothing may carry over from the text
        // before.
        transforms.clear();
        styles.clear();
        transformIndex = 0;
        styleIndex = 0;
        InkBytes in(bytes);
        if (!in.skipVarint() || !in.skipVarint())
            return;
        uint32_t tag = 0;
        while (in.varint(tag)) {
            if (!readRecord(in, tag))
                return;
        }
    }

    // Returns false when the ink is cut off inside the record, which ends decodeAntInk's loop.
    bool readRecord(InkBytes& in, uint32_t tag)
    {
        uint32_t v = 0;
        switch (tag) {
        case 0:
            return readPageSize(in);
        case 2: {
            uint32_t length = 0;
            if (!in.varint(length))
                return false;
            const size_t start = in.position();
            // Each style brings its own length and takes at least one byte, so the loop ends even
            // when length exceeds what is left.
            while (in.position() - start < length && !in.atEnd())
                readAntStyle(in);
            return true;
        }
        case 3:
            readAntStyle(in);
            return true;
        case 9:
            // The index may name an entry that does not exist. sendStroke checks the range when it
            // uses it.
            return in.varint(styleIndex);
        case 10:
            return readStroke(in);
        case 15:
            return in.skipVarint();
        case 23:
            return in.varint(transformIndex);
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return readTransform(in, tag);
        default:
            // An unknown tag is taken to be followed by a byte length and is stepped over whole.
            if (!in.varint(v))
                return false;
            in.skip(v);
            return true;
        }
    }

    bool readPageSize(InkBytes& in)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        if (!in.skipVarint() || !in.skipVarint() || !in.varint(width) || !in.varint(height))
            return false;
        const auto w = static_cast<int32_t>(width);
        const auto h = static_cast<int32_t>(height);
        // Read as signed, so 0xFFFFFFFF is -1 and leaves the page size alone. A width of 16000
        // units gives 198 mm.
        if (w > 0 && h > 0)
            handler.setPageSize(w * kScale, h * kScale);
        return true;
    }

    bool readTransform(InkBytes& in, uint32_t tag)
    {
        AntTransform t;
        bool read = false;
        switch (tag) {
        case 16:
            read = in.float32(t.a) && in.float32(t.b) && in.float32(t.c) && in.float32(t.d) && in.float32(t.e) &&
                   in.float32(t.f);
            break;
        case 17:
            read = in.float32(t.a);
            // One factor serves both axes.
            t.d = t.a;
            break;
        case 18:
            read = in.float32(t.a) && in.float32(t.d);
            break;
        case 19: {
            uint32_t hundredths = 0;
            read = in.varint(hundredths);
            // The angle is in hundredths of a degree: 9000 gives pi / 2, hence a = 0 and b = 1 up
            // to rounding.
            const double r = hundredths * std::numbers::pi / 18000;
            t.a = static_cast<float>(std::cos(r));
            t.b = static_cast<float>(std::sin(r));
            t.c = -t.b;
            t.d = t.a;
            break;
        }
        case 20:
            read = in.float32(t.e) && in.float32(t.f);
            break;
        case 21:
            read = in.float32(t.a) && in.float32(t.d) && in.float32(t.e) && in.float32(t.f);
            break;
        default:
            break;
        }
        // Only a complete transform is stored. Its place in the list is the number that a tag 23
        // record refers to.
        if (read)
            transforms.push_back(t);
        return read;
    }

    // A style's fields run for its length, or to the end of the ink.
    void readAntStyle(InkBytes& in)
    {
        AntStyle style;
        uint32_t length = 0;
        if (in.varint(length)) {
            const size_t start = in.position();
            uint32_t tag = 0;
            while (in.position() - start < length && in.varint(tag)) {
                if (!readStyleField(in, tag, style))
                    break;
            }
        }
        // Stored even when its fields were cut short, so that the styles after it keep their
        // index.
        styles.push_back(style);
    }

    static bool readStyleField(InkBytes& in, uint32_t tag, AntStyle& style)
    {
        uint32_t v = 0;
        switch (tag) {
        case 27:
            in.skip(3);
            return true;
        case 87:
            in.skip(4);
            return true;
        case 67:
        case 71:
        case 72:
            return in.skipVarint();
        case 68:
            if (!in.varint(v))
                return false;
            // Red sits in the lowest byte: 0x0000FF is pure red.
            style.red = static_cast<int>(v & 255);
            style.green = static_cast<int>((v >> 8) & 255);
            style.blue = static_cast<int>((v >> 16) & 255);
            return true;
        case 69:
        case 70:
            if (!in.varint(v))
                return false;
            (tag == 69 ? style.width1 : style.width2) = static_cast<float>(v * kScale);
            return true;
        case 80:
            if (!in.varint(v))
                return false;
            // The field counts transparency: 0 becomes alpha 255 and 255 becomes 0. Only its low
            // eight bits matter.
            style.alpha = static_cast<int>(static_cast<uint8_t>(255u - v));
            return true;
        default:
            if (!in.varint(v))
                return false;
            in.skip(v);
            return true;
        }
    }

    bool readStroke(InkBytes& in)
    {
        uint32_t length = 0;
        uint32_t count = 0;
        if (!in.varint(length))
            return false;
        // The length counts from here, before the point count is read. The 64-bit sum cannot wrap.
        const uint64_t end = uint64_t{in.position()} + length;
        if (!in.varint(count))
            return false;
        ChannelResult result = readAntChannel(in, count, xs);
        // The y channel begins where x stopped, so it can be read only after x succeeded. When
        // both succeed, xs and ys hold count values each.
        if (result == ChannelResult::ok)
            result = readAntChannel(in, count, ys);
        if (result == ChannelResult::truncated)
            return false;
        if (result == ChannelResult::ok)
            sendStroke();
        // Goes to the declared end whatever the channels used, which skips data behind them and
        // recovers after a refused stroke.
        in.moveTo(end);
        return true;
    }

    void sendStroke()
    {
        handler.startStroke();
        // Without a matching style the handler's pen settings stay as they are.
        if (styleIndex < styles.size()) {
            const AntStyle& s = styles[styleIndex];
            // The mean of both widths, so 0.3 and 0.5 give 0.4. If either is not positive, 0.3 is
            // used instead.
            handler.setPenWidth(s.width1 > 0 && s.width2 > 0 ? (double{s.width1} + s.width2) * 0.5 : 0.3);
            handler.setColor(s.alpha, s.red, s.green, s.blue);
        }
        if (transformIndex < transforms.size()) {
            const AntTransform& t = transforms[transformIndex];
            // Points are sent in raw ink units, so the conversion to millimetres is folded into
            // scale and shear. The translation is passed on unscaled.
            handler.setScale(t.a * kScale, t.d * kScale);
            handler.setShear(t.c * kScale, t.b * kScale);
            handler.setTranslation(t.e, t.f);
        } else {
            // Set explicitly, because the stroke before may have left its own transform in the
            // handler.
            handler.setScale(kScale, kScale);
            handler.setShear(0, 0);
            handler.setTranslation(0, 0);
        }
        for (size_t k = 0; k < xs.size(); ++k)
            handler.addPoint(xs[k], ys[k], 0, 1);
        handler.endStroke();
    }

    DocumentHandler& handler;
    std::string element;
    std::vector<AntTransform> transforms;
    uint32_t transformIndex = 0;
    std::vector<AntStyle> styles;
    uint32_t styleIndex = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    // Kept as members so that their storage is reused from stroke to stroke.
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
};

} // namespace

bool AntReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    return parseXmlInput<AntParser>(input, handler);
}

} // namespace qz
