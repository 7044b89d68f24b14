// Builders of binary test inputs: integers and floats in either byte order,
// text, zlib streams and base64, so that each fixture reads like its layout.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace qztest {

// The integer writers differ only in the width and byte order they hand to put, and f32 goes
// through u32. All writers return the object for chaining.
class Bytes {
public:
    Bytes& u8(unsigned v) { return put(v, 1, true); }
    Bytes& u16(unsigned v) { return put(v, 2, true); }
    Bytes& u32(uint32_t v) { return put(v, 4, true); }
    Bytes& u16be(unsigned v) { return put(v, 2, false); }
    Bytes& u32be(uint32_t v) { return put(v, 4, false); }
    Bytes& f32(float v)
    {
        uint32_t bits = 0;
        // Copies the bits without converting the value, so 1.0f is stored as 00 00 80 3F.
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    Bytes& text(const std::string& s)
    {
        bytes_ += s;
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        bytes_.append(n, '\0');
        return *this;
    }
    Bytes& append(const Bytes& other) { return text(other.bytes_); }

    const std::string& str() const { return bytes_; }
    operator const std::string&() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

private:
    Bytes& put(uint32_t v, int count, bool littleEndian)
    {
        for (int i = 0; i < count; ++i) {
            // Big-endian starts with the highest byte: for two bytes the shifts are 8 and 0, so
            // 0x1234 gives 12 34, while little-endian gives 34 12. Bits above the chosen width are
            // dropped.
            const int shift = 8 * (littleEndian ? i : count - 1 - i);
            bytes_.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
        return *this;
    }

    std::string bytes_;
};

// A zlib stream (header, deflate data, checksum) of the bytes.
inline std::string zlibCompress(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION)
{
    // The worst-case size for this input. compress2 takes it as the room available and overwrites
    // it with the length used, hence the resize afterwards. Failure yields an empty string.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), level) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

inline std::string base64Encode(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts stop bytes from 0x80 upwards from being sign-extended into the
        // neighbouring bits.
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k)
            out += alphabet[(v >> (6 * k)) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing bits count as zero: "M" gives "TQ==" and "Ma"
        // gives "TWE=".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2)
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace qztest
