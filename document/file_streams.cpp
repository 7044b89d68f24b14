/*
 * Builds output files in memory before anything reaches the disk, and reads input as raw bytes
 * split into lines. A SavedFileOutput goes through open, writes and close: characters gather in a
 * small area of its stream buffer, drain into one string of bytes, and close hands that string to
 * the save routine. Failures stay in the stream's state, so a caller can test it once at the end.
 * TextLines holds a block of input, moves begin_ past what it has handed out and loads more when
 * no line feed is left.
 */
#include "document/file_streams.h"

#include "document/utf8_text.h"
#include "inklib/safe_save/safe_save.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <locale>

namespace quillane {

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
    // Without a name the stream's own open is never called, so the failure is set here and callers
    // need to test the stream alone.
    if (!name || !stream.is_open())
        stream.setstate(std::ios::failbit);
}

} // namespace

// Collects what the stream writes as the file's bytes.
template <class Char>
class SavedFileOutput<Char>::Buffer : public std::basic_streambuf<Char> {
public:
    using Base = std::basic_streambuf<Char>;
    using typename Base::int_type;
    using typename Base::traits_type;

    Buffer() { this->setp(area_, area_ + kArea); }

    std::string& bytes()
    {
        // The area may still hold characters; draining first makes the string complete for whoever
        // reads or extends it.
        drain();
        return bytes_;
    }
    void appendBytes(std::string_view bytes)
    {
        drain();
        bytes_.append(bytes);
    }
    // Room for the content of most files from the start: the system maps the
    // memory only as it is written, and growing the content step by step
    // cost several times more than making it.
    void start()
    {
        clear();
        bytes_.reserve(kStartCapacity);
    }
    void clear()
    {
        this->setp(area_, area_ + kArea);
        // Swapping with a new string gives the memory back; clearing it would keep the capacity.
        std::string().swap(bytes_);
    }

protected:
    // Called when the area is full: draining empties it, so c then fits. not_eof turns even an
    // end-of-file argument into a value that means success.
    int_type overflow(int_type c) override
    {
        drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *this->pptr() = traits_type::to_char_type(c);
            this->pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        // A flush moves characters into the string; the disk is untouched until close.
        drain();
        return 0;
    }

private:
    static constexpr int kArea = 4096;
    static constexpr std::size_t kStartCapacity = std::size_t{1} << 20;

    void drain()
    {
        for (const Char* p = this->pbase(); p < this->pptr(); ++p)
            append(*p);
        this->setp(area_, area_ + kArea);
    }
    void append(char c) { bytes_.push_back(c); }
    void append(wchar_t c)
    {
        char encoded[4];
        bytes_.append(encoded, encodeUtf8(static_cast<char32_t>(static_cast<std::uint32_t>(c)), encoded));
    }

    Char area_[kArea];
    std::string bytes_;
};

// The base is built before buffer_ exists, so it starts without a buffer and in a bad state;
// setting rdbuf afterwards also clears that state.
template <class Char>
SavedFileOutput<Char>::SavedFileOutput() : std::basic_ostream<Char>(nullptr), buffer_(std::make_unique<Buffer>())
{
    this->rdbuf(buffer_.get());
    this->imbue(std::locale::classic());
}

// Defaulted here because Buffer must be complete to be deleted. Content not yet closed is dropped,
// not saved.
template <class Char>
SavedFileOutput<Char>::~SavedFileOutput() = default;

template <class Char>
void SavedFileOutput<Char>::open(const std::wstring& path)
{
    buffer_->start();
    this->clear();
    error_.clear();
    const std::optional<std::string> name = systemPath(path);
    open_ = name.has_value();
    path_ = name.value_or(std::string());
    if (!open_) {
        error_ = L"Cannot save \"" + path.substr(0, path.find(L'\0')) + L"\": the path names no file.";
        this->setstate(std::ios::failbit);
    }
}

template <class Char>
void SavedFileOutput<Char>::appendBytes(std::string_view bytes)
{
    if (this->good())
        buffer_->appendBytes(bytes);
}

template <class Char>
void SavedFileOutput<Char>::appendBytesWith(const std::function<void(std::string&)>& append)
{
    if (this->good())
        append(buffer_->bytes());
}

template <class Char>
void SavedFileOutput<Char>::close()
{
    if (!open_) {
        this->setstate(std::ios::failbit);
        return;
    }
    // Cleared before saving, so a second close fails instead of saving twice.
    open_ = false;
    this->flush();
    if (!this->fail()) {
        const qz::SaveResult result = qz::saveFile(path_, buffer_->bytes());
        if (!result) {
            error_ = widenUtf8(result.error);
            this->setstate(std::ios::failbit);
        }
    } else if (this->bad()) {
        // The bad state means that making the content failed, for example by an exception in the
        // buffer. With failbit alone, error_ stays empty.
        error_ = L"Cannot save \"" + widenUtf8(path_) + L"\": its content could not be made.";
    }
    buffer_->clear();
}

template class SavedFileOutput<wchar_t>;
template class SavedFileOutput<char>;

void openUtf8Output(Utf8Output& stream, const std::wstring& path) { stream.open(path); }

void openBinaryOutput(BinaryOutput& stream, const std::wstring& path) { stream.open(path); }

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

TextLines::TextLines(std::istream& in, std::size_t blockSize) : in_(in), blockSize_(std::max<std::size_t>(blockSize, 1))
{
}

bool TextLines::next(std::string_view& line)
{
    for (;;) {
        const std::string_view buffer = buffered();
        // Bytes before searched_ are known to hold no line feed, so a long line is not scanned
        // anew after each block.
        const std::size_t end = buffer.find('\n', std::max(begin_, searched_));
        if (end != std::string_view::npos || (ended_ && begin_ < buffer.size())) {
            const std::size_t stop = end != std::string_view::npos ? end + 1 : buffer.size();
            std::string_view text = buffer.substr(begin_, stop - begin_);
            nextLine(text, line);
            begin_ = stop;
            return true;
        }
        if (ended_)
            return false;
        readBlock();
    }
}

bool TextLines::nextLines(std::string_view& text)
{
    for (;;) {
        const std::string_view buffer = buffered();
        const std::size_t from = std::max(begin_, searched_);
        const std::size_t last = buffer.substr(from).rfind('\n');
        if (last != std::string_view::npos || (ended_ && begin_ < buffer.size())) {
            // After the end everything left goes out, even a last line without a line feed. Before
            // it, "ab\ncd" gives "ab\n" and keeps "cd".
            const std::size_t stop = ended_ ? buffer.size() : from + last + 1;
            text = buffer.substr(begin_, stop - begin_);
            begin_ = stop;
            return true;
        }
        if (ended_)
            return false;
        readBlock();
    }
}

void TextLines::readBlock()
{
    // Only the unfinished line is kept before the next block, and not
    // searched again.
    // The buffer grows only for a line longer than half a block, so that
    // the reads of a file go through the same memory.
    const std::size_t kept = size_ - begin_;
    const std::size_t room = std::max<std::size_t>(blockSize_ / 2, 1);
    if (kept + room > capacity_ || capacity_ < blockSize_) {
        // With the default block of 65536, 40000 kept bytes need 72768, so the capacity doubles to
        // 131072; doubling keeps the repeated copying of a very long line cheap.
        const std::size_t capacity = std::max({blockSize_, kept + room, 2 * capacity_});
        std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept > 0)
            std::memcpy(grown.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    } else if (kept > 0 && begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    searched_ = kept;
    in_.read(buffer_.get() + kept, static_cast<std::streamsize>(capacity_ - kept));
    size_ = kept + static_cast<std::size_t>(in_.gcount());
    // A short read sets the fail state but may still have brought bytes, which are handed out
    // before the end is reported.
    if (in_.gcount() == 0 || !in_)
        ended_ = true;
}

std::optional<std::size_t> bytesLeft(std::istream& in)
{
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1) || !in.seekg(0, std::ios::end))
        return std::nullopt;
    const std::istream::pos_type end = in.tellg();
    // The position is put back so that reading goes on where it was.
    in.seekg(here);
    if (end == std::istream::pos_type(-1) || !in || end < here)
        return std::nullopt;
    return static_cast<std::size_t>(end - here);
}

} // namespace quillane
