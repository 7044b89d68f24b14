#include "notes_document.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace qz {

namespace {

constexpr std::string_view kHeader = "v3.0";

// A cursor over the container's bytes with the line and number reading of a
// text stream.
class TextCursor {
public:
    TextCursor(const uint8_t* data, int32_t size) : data_(data), size_(data ? size : 0) {}

    bool atEnd() const { return pos_ >= size_; }
    int32_t remaining() const { return size_ - pos_; }

    // Bytes up to the next line feed, which is consumed; none when the data
    // has ended before the line.
    std::optional<std::string_view> readLine()
    {
        if (atEnd())
            return std::nullopt;
        const int32_t start = pos_;
        while (pos_ < size_ && data_[pos_] != '\n')
            ++pos_;
        std::string_view line(reinterpret_cast<const char*>(data_ + start), static_cast<size_t>(pos_ - start));
        if (pos_ < size_)
            ++pos_;
        return line;
    }

    // Leading white space, an optional sign and decimal digits; no digits or a
    // value outside int32 is no number.
    std::optional<int32_t> readInt()
    {
        while (pos_ < size_ && isSpace(data_[pos_]))
            ++pos_;
        bool negative = false;
        if (pos_ < size_ && (data_[pos_] == '+' || data_[pos_] == '-'))
            negative = data_[pos_++] == '-';
        // Capped just beyond the int32 range, so that long digit runs cannot overflow.
        constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 2;
        int64_t value = 0;
        bool digits = false;
        while (pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9') {
            digits = true;
            value = std::min(value * 10 + (data_[pos_++] - '0'), kCap);
        }
        if (!digits)
            return std::nullopt;
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
            return std::nullopt;
        return static_cast<int32_t>(value);
    }

    void skip(int32_t n) { pos_ = n < remaining() ? pos_ + n : size_; }
    const uint8_t* here() const { return data_ + pos_; }

private:
    static bool isSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    const uint8_t* data_;
    int32_t size_;
    int32_t pos_ = 0;
};

} // namespace

const uint8_t* NotesDocument::getChunk(std::string_view name, int occurrence, int32_t* length) const
{
    int seen = 0;
    for (const NotesChunk& chunk : chunks) {
        if (chunk.name != name)
            continue;
        if (seen++ == occurrence) {
            if (length)
                *length = static_cast<int32_t>(chunk.data.size());
            return chunk.data.empty() ? nullptr : chunk.data.data();
        }
    }
    if (length)
        *length = 0;
    return nullptr;
}

void NotesDocument::setChunk(std::string_view name, int occurrence, const uint8_t* data, int32_t length)
{
    if (occurrence < 0)
        return;
    int existing = 0;
    for (const NotesChunk& chunk : chunks)
        if (chunk.name == name)
            ++existing;
    if (existing < occurrence) {
        // One insertion, so that an absurd occurrence fails at once rather
        // than after growing through all memory.
        chunks.insert(chunks.end(), static_cast<size_t>(occurrence - existing), NotesChunk{std::string(name), {}});
    }
    NotesChunk chunk{std::string(name), {}};
    if (data && length > 0)
        chunk.data.assign(data, data + length);
    chunks.push_back(std::move(chunk));
}

void NotesDocument::write(ByteWriter& writer) const
{
    const auto putText = [&writer](std::string_view text) {
        writer.putBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    putText(kHeader);
    writer.putByte('\n');
    for (const NotesChunk& chunk : chunks) {
        putText(chunk.name);
        writer.putByte('\n');
        putText(std::to_string(chunk.data.size()));
        writer.putByte('\n');
        writer.putBytes(chunk.data.data(), chunk.data.size());
        writer.putByte('\n');
    }
}

void NotesDocument::read(ByteReader& reader)
{
    TextCursor in(reader.data(), reader.size());
    const std::optional<std::string_view> header = in.readLine();
    if (!header || *header != kHeader) {
        reader.setError();
        return;
    }
    chunks.clear();
    for (;;) {
        const std::optional<std::string_view> name = in.readLine();
        if (!name)
            return;
        const std::optional<int32_t> length = in.readInt();
        if (!length || *length < 0) {
            reader.setError();
            return;
        }
        in.skip(1); // the line feed after the length
        NotesChunk chunk{std::string(*name), {}};
        if (*length > 0) {
            if (in.remaining() < *length) {
                reader.setError();
                return;
            }
            chunk.data.assign(in.here(), in.here() + *length);
            in.skip(*length);
        }
        chunks.push_back(std::move(chunk));
        in.skip(1); // the line feed after the data
    }
}

} // namespace qz
