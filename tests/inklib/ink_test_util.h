// Helpers for the ink library tests: byte fixtures written as text and
// field-by-field views of model objects for comparison.
#pragma once

#include "ink_model.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace qztest {

using Bytes = std::vector<uint8_t>;

// "0A FF 01" -> bytes; blanks and commas are ignored.
inline Bytes hexBytes(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// "0 1 0..." -> bytes, most significant bit first, the last byte padded with 0.
inline Bytes bitBytes(const std::string& bits)
{
    Bytes out;
    int used = 0;
    for (char c : bits) {
        if (c != '0' && c != '1')
            continue;
        if (used % 8 == 0)
            out.push_back(0);
        if (c == '1')
            out.back() |= static_cast<uint8_t>(0x80 >> (used % 8));
        ++used;
    }
    return out;
}

inline std::string zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

// n low bits of value as '0'/'1', most significant first.
inline std::string bitsOf(uint64_t value, int n)
{
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += ((value >> i) & 1) ? '1' : '0';
    return s;
}

inline Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline auto pointFields(const qz::InkStroke& s)
{
    std::vector<std::tuple<int, int, int, int>> v;
    for (const qz::InkPoint& p : s.points)
        v.emplace_back(p.x, p.y, p.t, p.p);
    return v;
}

inline auto strokeFields(const qz::InkStroke& s)
{
    return std::make_tuple(pointFields(s), s.startTime, s.scaleX, s.scaleY, s.scaleXY, s.scaleYX,
                           s.translationX, s.translationY, s.timeRate, s.maxPressure, s.thickness,
                           s.alpha, s.red, s.green, s.blue);
}

inline auto inkFields(const qz::Ink& ink)
{
    std::vector<decltype(strokeFields(qz::InkStroke()))> v;
    for (const qz::InkStroke& s : ink.strokes)
        v.push_back(strokeFields(s));
    return v;
}

inline auto pageFields(const qz::InkPage& p)
{
    return std::make_tuple(p.width, p.height, p.address, inkFields(p.strokes));
}

inline auto documentFields(const qz::InkDocument& d)
{
    std::vector<decltype(pageFields(qz::InkPage()))> v;
    for (const qz::InkPage& p : d.pages)
        v.push_back(pageFields(p));
    return v;
}

// A stroke through the points with time 0 and pressure 1; with the default
// transform the points are millimetres.
inline qz::InkStroke strokeAt(const std::vector<std::pair<int, int>>& xy)
{
    qz::InkStroke s;
    for (const auto& [x, y] : xy)
        s.addPoint({static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1});
    return s;
}

inline std::string hexOf(const Bytes& bytes)
{
    std::ostringstream out;
    for (size_t i = 0; i < bytes.size(); ++i)
        out << (i ? " " : "") << std::hex << std::uppercase << (bytes[i] < 16 ? "0" : "") << int(bytes[i]);
    return out.str();
}

} // namespace qztest
