/*
 * Turns the bytes of a script file into wide text and back, and shortens paths for display.
 * Reading goes from readScriptFile() to decodeScriptBytes(), which picks a decoder by the
 * byte-order mark, then by whether the bytes are well-formed UTF-8, and at last takes each byte as
 * one character. Decoding has no failure result: a bad UTF-16 or UTF-32 unit becomes the
 * replacement character. Writing adds no mark, so a file read as UTF-16 is saved as UTF-8.
 */
#include "dialogs/script_editor/script_files.h"

#include "document/utf8_text.h"
#include "inklib/safe_save/safe_save.h"

#include <wx/filename.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quillane {

namespace {

bool isUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const Utf8Sequence sequence = decodeUtf8(bytes);
        // A U+FFFD that really stands in the text takes three bytes in UTF-8, so the same value
        // with length 1 means malformed input.
        if (sequence.length == 0 || (sequence.value == replacementCharacter && sequence.length == 1))
            return false;
        bytes.remove_prefix(sequence.length);
    }
    return true;
}

char32_t unitAt(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    char32_t unit = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The most significant byte is taken first: the bytes 34 12 in little-endian order are
        // read as 12, then 34, and give 0x1234.
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

bool isScalarValue(char32_t c)
{
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

std::wstring decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::wstring text;
    // An odd byte at the end is dropped.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t unit = unitAt(bytes, at, 2, bigEndian);
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unitAt(bytes, at + 2, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                // step of 2 below passes over the low half; a half without its partner ends up as
                // the replacement character.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        text += static_cast<wchar_t>(isScalarValue(unit) ? unit : replacementCharacter);
    }
    return text;
}

std::wstring decodeUtf32(std::string_view bytes, bool bigEndian)
{
    std::wstring text;
    for (std::size_t at = 0; at + 3 < bytes.size(); at += 4) {
        const char32_t unit = unitAt(bytes, at, 4, bigEndian);
        text += static_cast<wchar_t>(isScalarValue(unit) ? unit : replacementCharacter);
    }
    return text;
}

wchar_t lowerWide(wchar_t c)
{
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace

std::wstring decodeScriptBytes(std::string_view bytes)
{
    const auto startsWith = [&](std::string_view mark) { return bytes.starts_with(mark); };
    using namespace std::string_view_literals;
    if (startsWith("\xEF\xBB\xBF"sv))
        return widenUtf8(bytes.substr(3));
    // This has to come before the UTF-16 test, since FF FE is also the start of this mark. The sv
    // suffix keeps the zero bytes, at which a plain C string would end.
    if (startsWith("\xFF\xFE\x00\x00"sv))
        return decodeUtf32(bytes.substr(4), false);
    if (startsWith("\x00\x00\xFE\xFF"sv))
        return decodeUtf32(bytes.substr(4), true);
    if (startsWith("\xFF\xFE"sv))
        return decodeUtf16(bytes.substr(2), false);
    if (startsWith("\xFE\xFF"sv))
        return decodeUtf16(bytes.substr(2), true);
    if (isUtf8(bytes))
        return widenUtf8(bytes);
    std::wstring text;
    text.reserve(bytes.size());
    // Without the step through unsigned char, a byte such as 0xE9 could be sign-extended instead
    // of becoming U+00E9.
    for (const char byte : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    return text;
}

std::optional<std::wstring> readScriptFile(const std::wstring& path)
{
    const std::filesystem::path file(narrowToUtf8(path));
    std::error_code error;
    // With the error code given, a failed query does not throw but counts as no regular file;
    // directories are turned away here too.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return decodeScriptBytes(bytes);
}

bool writeScriptFile(const std::wstring& path, const std::wstring& text)
{
    return static_cast<bool>(qz::saveFile(narrowToUtf8(path), narrowToUtf8(text)));
}

std::wstring chooserPathText(const std::wstring& path, const std::vector<std::wstring>& baseDirectories)
{
    std::wstring lowerPath = path;
    std::transform(lowerPath.begin(), lowerPath.end(), lowerPath.begin(), lowerWide);
    for (const auto& base : baseDirectories) {
        // An empty base is a prefix of every path and would win over the bases after it.
        if (base.empty())
            continue;
        std::wstring lowerBase = base;
        std::transform(lowerBase.begin(), lowerBase.end(), lowerBase.begin(), lowerWide);
        if (!lowerPath.starts_with(lowerBase))
            continue;
        // The lowered copies serve the comparison only; the result is made from the path as it was
        // given.
        wxFileName name(path);
        name.MakeRelativeTo(base);
        return name.GetFullPath().ToStdWstring();
    }
    return path;
}

} // namespace quillane
