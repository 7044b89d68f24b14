#include "document/file_streams.h"

#include "document/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <locale>

namespace quillane {

namespace {

// Wide characters to UTF-8 and back, independent of the process locale. Bad
// values are written as U+FFFD and bad bytes read as U+FFFD, never an error.
class Utf8Conversion : public std::codecvt<wchar_t, char, std::mbstate_t> {
protected:
    result do_out(state_type&, const intern_type* from, const intern_type* fromEnd, const intern_type*& fromNext,
                  extern_type* to, extern_type* toEnd, extern_type*& toNext) const override
    {
        char buffer[4];
        while (from < fromEnd) {
            const std::size_t length = encodeUtf8(static_cast<char32_t>(static_cast<std::uint32_t>(*from)), buffer);
            if (static_cast<std::size_t>(toEnd - to) < length)
                break;
            std::memcpy(to, buffer, length);
            to += length;
            ++from;
        }
        fromNext = from;
        toNext = to;
        return from == fromEnd ? ok : partial;
    }

    result do_in(state_type&, const extern_type* from, const extern_type* fromEnd, const extern_type*& fromNext,
                 intern_type* to, intern_type* toEnd, intern_type*& toNext) const override
    {
        while (from < fromEnd && to < toEnd) {
            const Utf8Sequence s = decodeUtf8(std::string_view(from, static_cast<std::size_t>(fromEnd - from)));
            if (s.length == 0)
                break;
            *to++ = static_cast<intern_type>(s.value);
            from += s.length;
        }
        fromNext = from;
        toNext = to;
        return from == fromEnd ? ok : partial;
    }

    result do_unshift(state_type&, extern_type* to, extern_type*, extern_type*& toNext) const override
    {
        toNext = to;
        return noconv;
    }

    int do_encoding() const noexcept override { return 0; }
    bool do_always_noconv() const noexcept override { return false; }

    int do_length(state_type&, const extern_type* from, const extern_type* fromEnd, std::size_t max) const override
    {
        const extern_type* start = from;
        for (std::size_t n = 0; n < max && from < fromEnd; ++n) {
            const Utf8Sequence s = decodeUtf8(std::string_view(from, static_cast<std::size_t>(fromEnd - from)));
            if (s.length == 0)
                break;
            from += s.length;
        }
        return static_cast<int>(from - start);
    }

    int do_max_length() const noexcept override { return 4; }
};

} // namespace

std::optional<std::string> systemPath(const std::wstring& path)
{
    if (path.find(L'\0') != std::wstring::npos)
        return std::nullopt;
    return narrowToUtf8(path);
}

namespace {

template <class Stream>
void openFileStream(Stream& stream, const std::wstring& path, std::ios::openmode mode)
{
    if (stream.is_open())
        stream.close();
    const std::optional<std::string> name = systemPath(path);
    if (name)
        stream.open(*name, mode);
    if (!name || !stream.is_open())
        stream.setstate(std::ios::failbit);
}

} // namespace

void openUtf8Output(std::wofstream& stream, const std::wstring& path)
{
    if (stream.is_open())
        stream.close();
    // The conversion is chosen before the file opens, while the stream has
    // written nothing.
    stream.imbue(std::locale(std::locale::classic(), new Utf8Conversion));
    openFileStream(stream, path, std::ios::out | std::ios::trunc);
}

void openBinaryOutput(std::ofstream& stream, const std::wstring& path)
{
    openFileStream(stream, path, std::ios::out | std::ios::trunc | std::ios::binary);
}

void openInput(std::ifstream& stream, const std::wstring& path)
{
    openFileStream(stream, path, std::ios::in | std::ios::binary);
}

bool readTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace quillane
