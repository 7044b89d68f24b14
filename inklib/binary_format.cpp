/*
 * Turns documents, pages, inks and strokes into nested byte records and back. Each level writes
 * its version byte and own fields, then hands the same writer to the level below; reading goes
 * down the same path. The encoding flag matters only at the stroke, whose version byte tells the
 * reader which decoder to use. In a packed stroke, flag bits announce which optional fields
 * follow, so writer and reader must keep the same order and the same Rice parameters. Failures
 * collect in the shared ByteReader, which the loops check before each further item.
 */
#include "binary_format.h"

#include "bit_stream.h"

#include <algorithm>

namespace qz {

namespace {

// A packed stroke with this rate stores a single 0 bit for it. The value is thus part of the
// format: changing it would change how existing records decode.
constexpr int16_t kDefaultTimeRate = 75;

// Rice codes carry no sign: the writer stores negative values of these fields as 0.
uint32_t notNegative(int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); }

// Finds the palette entry that equals the colour in all four components, or -1. Alpha counts too:
// 254, 41, 0, 139 is entry 3, while the same colour with alpha 255 is entry 2.
int paletteIndex(const InkStroke& s)
{
    for (size_t i = 0; i < kStrokePalette.size(); ++i) {
        const PaletteColour& c = kStrokePalette[i];
        if (c.alpha == s.alpha && c.red == s.red && c.green == s.green && c.blue == s.blue)
            return static_cast<int>(i);
    }
    return -1;
}

// Tells whether the times must be stored. Times 0, 1, 2 equal their indices and can be rebuilt by
// the reader; 0, 1, 3 cannot.
bool hasOwnTimes(const InkStroke& s)
{
    // The comparison is made in 64 bits, so index 32768 matches no int16 time and a stroke of more
    // than 32768 points always stores its times.
    for (size_t i = 0; i < s.points.size(); ++i)
        if (s.points[i].t != static_cast<int64_t>(i))
            return true;
    return false;
}

// Takes 39 bytes plus 8 per point, so a stroke of two points needs 55. The layout has no place for
// scaleXY and scaleYX, which readPlainStroke sets to 0.
void writePlainStroke(ByteWriter& w, const InkStroke& s)
{
    w.putByte(kPlainStrokeVersion);
    w.putUInt32(static_cast<uint32_t>(s.points.size()));
    for (const InkPoint& p : s.points)
        p.write(w);
    w.putUInt64(static_cast<uint64_t>(s.startTime));
    w.putUInt32(static_cast<uint32_t>(s.scaleX));
    w.putUInt32(static_cast<uint32_t>(s.scaleY));
    w.putUInt32(static_cast<uint32_t>(s.translationX));
    w.putUInt32(static_cast<uint32_t>(s.translationY));
    w.putUInt16(static_cast<uint16_t>(s.timeRate));
    w.putUInt16(static_cast<uint16_t>(s.maxPressure));
    w.putByte(s.alpha);
    w.putByte(s.red);
    w.putByte(s.green);
    w.putByte(s.blue);
    w.putUInt16(static_cast<uint16_t>(s.thickness));
}

void writePackedStroke(ByteWriter& w, const InkStroke& s)
{
    // The version goes out as a whole byte before the bit stream starts, so that InkStroke::read
    // can pick the decoder without a BitReader.
    w.putByte(kPackedStrokeVersion);
    BitWriter bits(w);

    const bool hasStartTime = s.startTime != 0;
    bits.putBit(hasStartTime);
    // putBits takes at most 32 bits, so the time is split, low half first.
    if (hasStartTime) {
        const auto start = static_cast<uint64_t>(s.startTime);
        bits.putBits(static_cast<uint32_t>(start), 32);
        bits.putBits(static_cast<uint32_t>(start >> 32), 32);
    }

    bits.putSignedRice(s.scaleX, 12);
    // With the flag at 0 the reader copies scaleX into scaleY and zeroes the rest, so the test
    // must cover every field that this shortcut would lose.
    const bool hasTransform = s.scaleY != s.scaleX || s.scaleXY != 0 || s.scaleYX != 0 ||
                              s.translationX != 0 || s.translationY != 0;
    bits.putBit(hasTransform);
    if (hasTransform) {
        bits.putSignedRice(s.scaleY, 12);
        bits.putSignedRice(s.scaleXY, 12);
        bits.putSignedRice(s.scaleYX, 12);
        bits.putSignedRice(s.translationX, 14);
        bits.putSignedRice(s.translationY, 14);
    }

    const bool hasRate = s.timeRate != kDefaultTimeRate;
    bits.putBit(hasRate);
    if (hasRate)
        bits.putRice(notNegative(s.timeRate), 6);

    // A maximum pressure of 1 means that no point pressures are stored at all. Other values are
    // stored less 1, for example 1024 as 1023, and the reader adds it back.
    const bool hasPressure = s.maxPressure != 1;
    bits.putBit(hasPressure);
    if (hasPressure)
        bits.putRice(notNegative(s.maxPressure - 1), 8);

    // A palette colour costs 3 bits with its flag, any other colour 33.
    const int palette = paletteIndex(s);
    bits.putBit(palette >= 0);
    if (palette >= 0) {
        bits.putBits(static_cast<uint32_t>(palette), 2);
    } else {
        bits.putBits(s.alpha, 8);
        bits.putBits(s.red, 8);
        bits.putBits(s.green, 8);
        bits.putBits(s.blue, 8);
    }

    bits.putRice(notNegative(s.thickness), 6);

    const bool hasTimes = hasOwnTimes(s);
    bits.putBit(hasTimes);

    const int count = s.pointCount();
    // With parameter 4 a count of 20 becomes 010100: one 0 bit for 20 >> 4, the marker 1, then the
    // low bits 0100.
    bits.putRice(static_cast<uint32_t>(count), 4);
    if (count >= 1) {
        // The first point is stored as absolute values, the base to which the later differences
        // are added.
        const InkPoint& first = s.points[0];
        bits.putSignedRice(first.x, 12);
        bits.putSignedRice(first.y, 12);
        if (hasTimes)
            bits.putRice(notNegative(first.t), 0);
        if (hasPressure)
            bits.putRice(notNegative(first.p), 8);
    }
    // Channels follow one another whole, all x differences before all y differences. A single
    // point has no differences, so not even the channel's 3-bit parameter is written.
    if (count >= 2) {
        const InkPoint* points = s.points.data();
        bits.writeDeltaChannel(points, count, &InkPoint::x);
        bits.writeDeltaChannel(points, count, &InkPoint::y);
        if (hasTimes)
            bits.writeDeltaChannel(points, count, &InkPoint::t);
        if (hasPressure)
            bits.writeDeltaChannel(points, count, &InkPoint::p);
    }
    // Completes the last byte here and leaves the destructor's own flush nothing to do.
    bits.flush();
}

void readPlainStroke(ByteReader& r, InkStroke& s)
{
    s.points.clear();
    const auto count = static_cast<int32_t>(r.readUInt32());
    // The announced count is not trusted for the allocation. A point takes 8 bytes, so with 80
    // bytes remaining at most 11 places are reserved whatever the count says.
    if (count > 0)
        s.points.reserve(static_cast<size_t>(std::min(count, r.remaining() / 8 + 1)));
    // A negative count reads no points. If the data ends inside a point, that point is still
    // appended before the loop stops.
    for (int32_t i = 0; i < count && r.isOk(); ++i) {
        InkPoint p;
        p.read(r);
        s.points.push_back(p);
    }
    s.startTime = static_cast<int64_t>(r.readUInt64());
    s.scaleX = static_cast<int32_t>(r.readUInt32());
    s.scaleY = static_cast<int32_t>(r.readUInt32());
    s.translationX = static_cast<int32_t>(r.readUInt32());
    s.translationY = static_cast<int32_t>(r.readUInt32());
    s.timeRate = static_cast<int16_t>(r.readUInt16());
    s.maxPressure = static_cast<int16_t>(r.readUInt16());
    s.alpha = r.readByte();
    s.red = r.readByte();
    s.green = r.readByte();
    s.blue = r.readByte();
    s.thickness = static_cast<int16_t>(r.readUInt16());
    s.scaleXY = 0;
    s.scaleYX = 0;
}

// Mirrors writePackedStroke field by field. Attributes are stored straight into the stroke, so an
// error found later leaves them changed.
void readPackedStroke(ByteReader& r, InkStroke& s)
{
    BitReader bits(r);

    if (bits.getBit()) {
        const uint64_t low = bits.getBits(32);
        const uint64_t high = bits.getBits(32);
        s.startTime = static_cast<int64_t>(low | (high << 32));
    } else {
        s.startTime = 0;
    }

    s.scaleX = bits.getSignedRice(12);
    if (bits.getBit()) {
        s.scaleY = bits.getSignedRice(12);
        s.scaleXY = bits.getSignedRice(12);
        s.scaleYX = bits.getSignedRice(12);
        s.translationX = bits.getSignedRice(14);
        s.translationY = bits.getSignedRice(14);
    } else {
        s.scaleY = s.scaleX;
        s.scaleXY = s.scaleYX = 0;
        s.translationX = s.translationY = 0;
    }

    s.timeRate = bits.getBit() ? static_cast<int16_t>(bits.getRice(6)) : kDefaultTimeRate;

    const bool hasPressure = bits.getBit() != 0;
    s.maxPressure = hasPressure ? static_cast<int16_t>(bits.getRice(8) + 1) : int16_t{1};

    if (bits.getBit()) {
        // Two bits give 0 .. 3, which always lies within the four palette entries.
        const PaletteColour& c = kStrokePalette[bits.getBits(2)];
        s.alpha = c.alpha;
        s.red = c.red;
        s.green = c.green;
        s.blue = c.blue;
    } else {
        s.alpha = static_cast<uint8_t>(bits.getBits(8));
        s.red = static_cast<uint8_t>(bits.getBits(8));
        s.green = static_cast<uint8_t>(bits.getBits(8));
        s.blue = static_cast<uint8_t>(bits.getBits(8));
    }

    s.thickness = static_cast<int16_t>(bits.getRice(6));
    const bool hasTimes = bits.getBit() != 0;

    s.points.clear();
    // A code above the int32 range turns negative in the cast and is caught by the test below,
    // leaving the stroke without points.
    const auto count = static_cast<int32_t>(bits.getRice(4));
    if (!r.isOk() || count <= 0)
        return;
    // Damaged data can announce any count: every point after the first costs at
    // least one bit in the x and in the y channel, so a count the remaining
    // bits cannot hold is rejected before anything is allocated.
    const int64_t bitsLeft = bits.bufferedBits() + 8 * static_cast<int64_t>(r.remaining());
    // With 40 bits left, for example, at most 21 points are accepted.
    if (count > 1 + bitsLeft / 2) {
        r.setError();
        return;
    }

    s.points.resize(static_cast<size_t>(count));
    InkPoint* points = s.points.data();
    // Point 0 must be filled before the channels are read, since readDeltaChannel starts its
    // running sum from it.
    points[0].x = static_cast<int16_t>(bits.getSignedRice(12));
    points[0].y = static_cast<int16_t>(bits.getSignedRice(12));
    if (hasTimes)
        points[0].t = static_cast<int16_t>(bits.getRice(0));
    if (hasPressure)
        points[0].p = static_cast<int16_t>(bits.getRice(8));

    bits.readDeltaChannel(points, count, &InkPoint::x);
    bits.readDeltaChannel(points, count, &InkPoint::y);
    if (hasTimes) {
        bits.readDeltaChannel(points, count, &InkPoint::t);
    } else {
        // No stored times means that each time equals the point's index, including 0 for the
        // first.
        for (int32_t i = 0; i < count; ++i)
            points[i].t = static_cast<int16_t>(static_cast<uint16_t>(i));
    }
    if (hasPressure)
        bits.readDeltaChannel(points, count, &InkPoint::p);
}

} // namespace

// Always 8 bytes in the order x, y, t, p. The reserve limit in readPlainStroke depends on this
// size.
void InkPoint::write(ByteWriter& writer) const
{
    writer.putUInt16(static_cast<uint16_t>(x));
    writer.putUInt16(static_cast<uint16_t>(y));
    writer.putUInt16(static_cast<uint16_t>(t));
    writer.putUInt16(static_cast<uint16_t>(p));
}

void InkPoint::read(ByteReader& reader)
{
    x = static_cast<int16_t>(reader.readUInt16());
    y = static_cast<int16_t>(reader.readUInt16());
    t = static_cast<int16_t>(reader.readUInt16());
    p = static_cast<int16_t>(reader.readUInt16());
}

void InkStroke::write(ByteWriter& writer, bool compressed) const
{
    if (compressed)
        writePackedStroke(writer, *this);
    else
        writePlainStroke(writer, *this);
}

// Strokes without points are written and counted too, but Ink::read drops them, so an ink can come
// back with fewer strokes.
void Ink::write(ByteWriter& writer, bool compressed) const
{
    writer.putByte(kRecordVersion);
    writer.putUInt32(static_cast<uint32_t>(strokes.size()));
    for (const InkStroke& stroke : strokes)
        stroke.write(writer, compressed);
}

void InkPage::write(ByteWriter& writer, bool compressed) const
{
    writer.putByte(kRecordVersion);
    writer.putUInt32(static_cast<uint32_t>(width));
    writer.putUInt32(static_cast<uint32_t>(height));
    // No length is stored for the address, so the array size is part of the format.
    for (uint16_t component : address)
        writer.putUInt16(component);
    strokes.write(writer, compressed);
}

void InkDocument::write(ByteWriter& writer, bool compressed) const
{
    writer.putByte(kRecordVersion);
    writer.putUInt32(static_cast<uint32_t>(pages.size()));
    for (const InkPage& page : pages)
        page.write(writer, compressed);
}

// Reads one stroke of either encoding; strokes of both kinds may therefore stand in the same ink.
void InkStroke::read(ByteReader& reader)
{
    switch (reader.readByte()) {
    case kPlainStrokeVersion:
        readPlainStroke(reader, *this);
        break;
    case kPackedStrokeVersion:
        readPackedStroke(reader, *this);
        break;
    default:
        reader.setError();
        break;
    }
}

void Ink::read(ByteReader& reader)
{
    if (reader.readByte() != kRecordVersion) {
        reader.setError();
        return;
    }
    // The old strokes go only once the version is accepted.
    strokes.clear();
    const auto count = static_cast<int32_t>(reader.readUInt32());
    for (int32_t i = 0; i < count && reader.isOk(); ++i) {
        InkStroke stroke;
        stroke.read(reader);
        // A stroke cut off by an error is kept if it already has points.
        if (!stroke.points.empty())
            strokes.push_back(std::move(stroke));
    }
}

void InkPage::read(ByteReader& reader)
{
    if (reader.readByte() != kRecordVersion) {
        reader.setError();
        return;
    }
    width = static_cast<int32_t>(reader.readUInt32());
    height = static_cast<int32_t>(reader.readUInt32());
    for (uint16_t& component : address)
        component = reader.readUInt16();
    // The ink is a full record with its own version byte. After data that ended in the page
    // header, the zeros read here pass as version and count, which leaves the page without
    // strokes.
    strokes.read(reader);
}

// Replaces the pages once the version is accepted. The count only bounds the loop and nothing is
// reserved from it, so a huge value costs no memory up front.
void InkDocument::read(ByteReader& reader)
{
    if (reader.readByte() != kRecordVersion) {
        reader.setError();
        return;
    }
    pages.clear();
    const auto count = static_cast<int32_t>(reader.readUInt32());
    for (int32_t i = 0; i < count && reader.isOk(); ++i) {
        // The page is kept even when its own read fails.
        InkPage page;
        page.read(reader);
        pages.push_back(std::move(page));
    }
}

} // namespace qz
