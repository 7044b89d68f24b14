// Little-endian byte reader and writer. The reader never fails on a read: past
// the end it yields zeros and moves on, and a position beyond the size is the
// error state that every deserialiser of the library reports through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, int32_t size) : data_(data), size_(size < 0 ? 0 : size) {}

    uint8_t readByte()
    {
        const uint8_t b = position_ < size_ ? data_[position_] : 0;
        // Past the end the position only needs to stay beyond the size.
        if (position_ <= size_)
            ++position_;
        return b;
    }
    bool readBool() { return readByte() != 0; }
    uint16_t readUInt16();
    uint32_t readUInt32();
    uint64_t readUInt64();
    float readFloat();
    double readDouble();

    bool isOk() const { return position_ <= size_; }
    bool isAtEnd() const { return position_ == size_; }
    void setError() { position_ = static_cast<int64_t>(size_) + 1; }

    int64_t position() const { return position_; }
    int32_t size() const { return size_; }
    int32_t remaining() const { return position_ < size_ ? static_cast<int32_t>(size_ - position_) : 0; }
    const uint8_t* data() const { return data_; }

private:
    const uint8_t* data_;
    int32_t size_;
    int64_t position_ = 0; // wider than size_, so size_ + 1 never overflows
};

class ByteWriter {
public:
    void putBool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void putByte(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void putUInt16(uint32_t value);
    void putUInt32(uint32_t value);
    void putUInt64(uint64_t value);
    void putFloat(float value);
    void putDouble(double value);
    void putBytes(const uint8_t* data, size_t count);

    void clear() { bytes_.clear(); }
    const uint8_t* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    int32_t length() const { return static_cast<int32_t>(bytes_.size()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace qz
