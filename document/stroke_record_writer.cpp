/*
 * Buffers strokes in a shared base class and writes them out in one of two forms. The record
 * writer empties the buffer when a page box arrives and on closing, so a page's box has to come
 * before its strokes. The list writer empties it when a page starts and on closing, and writes the
 * size line as soon as the box arrives.
 */
#include "document/stroke_record_writer.h"

#include "document/file_streams.h"
#include "document/coordinate_checks.h"
#include "document/number_text.h"

#include <cstdint>

namespace quillane {

namespace {

// Lowest byte first whatever the machine's own order: 258 becomes the bytes 02 01 00 00.
void appendUInt32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

void StrokeCollectingWriter::startStroke()
{
    strokes_.emplace_back();
}

void StrokeCollectingWriter::addPoint(float x, float y)
{
    // Events always start a stroke first; a stray point still finds one.
    if (strokes_.empty())
        strokes_.emplace_back();
    strokes_.back().addPoint({x, y});
}

bool StrokeRecordWriter::open(const std::wstring& path)
{
    strokes_.clear();
    openBinaryOutput(out_, path);
    std::string version;
    appendUInt32(version, 1);
    writeRecord(0, version);
    return outputReady(out_);
}

// The length counts payload bytes, not values: a stroke of three points takes four bytes a point
// and so announces 12.
void StrokeRecordWriter::writeRecord(std::uint32_t type, const std::string& payload)
{
    std::string record;
    appendUInt32(record, type);
    appendUInt32(record, static_cast<std::uint32_t>(payload.size()));
    if (!out_.fail())
        out_.write(record.data(), static_cast<std::streamsize>(record.size()))
            .write(payload.data(), static_cast<std::streamsize>(payload.size()));
}

void StrokeRecordWriter::appendInt16(std::string& payload, float value)
{
    const auto stored = int16Coordinate(*this, out_, value);
    if (!stored)
        return;
    // Going through the unsigned type keeps the sign out of the shift: -2 becomes 0xFFFE and is
    // stored as FE FF.
    const auto bits = static_cast<std::uint16_t>(*stored);
    payload += static_cast<char>(bits & 0xFF);
    payload += static_cast<char>(bits >> 8);
}

void StrokeRecordWriter::writeStrokes()
{
    for (const Stroke& stroke : strokes_) {
        std::string payload;
        for (const Point& p : stroke) {
            appendInt16(payload, p.x);
            appendInt16(payload, p.y);
        }
        writeRecord(2, payload);
    }
    // Without this, closing would write the strokes again that a page box had already flushed.
    strokes_.clear();
}

void StrokeRecordWriter::setPageBox(float /*x*/, float /*y*/, float width, float height)
{
    // Strokes still waiting belong to the page before, so they go out ahead of the new page's
    // record.
    writeStrokes();
    std::string payload;
    appendInt16(payload, width);
    appendInt16(payload, height);
    payload.append(8, '\0');
    writeRecord(1, payload);
}

bool StrokeRecordWriter::close()
{
    writeStrokes();
    return outputSaved(out_);
}

bool PagedStrokeListWriter::open(const std::wstring& path)
{
    strokes_.clear();
    openUtf8Output(out_, path);
    return outputReady(out_);
}

void PagedStrokeListWriter::startPage()
{
    if (strokes_.empty())
        return;
    writeStrokeList(out_, strokes_);
    out_ << L'\n';
    strokes_.clear();
}

void PagedStrokeListWriter::setPageBox(float /*x*/, float /*y*/, float width, float height)
{
    out_ << formatNumber(width) << L' ' << formatNumber(height) << L'\n';
}

bool PagedStrokeListWriter::close()
{
    // No page start follows the last page, so its strokes are flushed here.
    startPage();
    return outputSaved(out_);
}

} // namespace quillane
