// Byte strings for binary format fixtures, written field by field.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace qztest {

// Each writer appends to one string and returns the object, so a fixture is a chain of calls in
// file order.
class FixtureBytes {
public:
    // Keeps the low 8 bits only. The wider writers rely on this and pass shifted values unmasked:
    // u16le(0x1234) appends 34 12.
    FixtureBytes& u8(uint32_t v)
    {
        data_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    FixtureBytes& u16le(uint32_t v) { return u8(v).u8(v >> 8); }
    FixtureBytes& u32le(uint32_t v) { return u16le(v).u16le(v >> 16); }
    FixtureBytes& u32be(uint32_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    // The high half goes first; the casts cut the value into two 32-bit parts.
    FixtureBytes& u64be(uint64_t v) { return u32be(static_cast<uint32_t>(v >> 32)).u32be(static_cast<uint32_t>(v)); }
    FixtureBytes& u16be(uint32_t v) { return u8(v >> 8).u8(v); }
    // Writes the bit pattern, not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
    FixtureBytes& f32le(float v) { return u32le(std::bit_cast<uint32_t>(v)); }
    FixtureBytes& f32be(float v) { return u32be(std::bit_cast<uint32_t>(v)); }
    FixtureBytes& f64be(double v) { return u64be(std::bit_cast<uint64_t>(v)); }
    // The characters of the text, without a terminating NUL.
    FixtureBytes& text(const std::string& s)
    {
        data_ += s;
        return *this;
    }
    // The text and its terminating NUL.
    FixtureBytes& cstr(const std::string& s) { return text(s).u8(0); }
    FixtureBytes& zeros(size_t n)
    {
        data_.append(n, '\0');
        return *this;
    }
    FixtureBytes& append(const FixtureBytes& other) { return text(other.data_); }

    size_t size() const { return data_.size(); }
    const std::string& str() const { return data_; }
    // Refers to the string inside this object, so a result taken from a temporary chain has to be
    // copied to outlive the statement.
    operator const std::string&() const { return data_; }

private:
    std::string data_;
};

} // namespace qztest
