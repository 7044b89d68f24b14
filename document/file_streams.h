// How the readers and writers of the application open their files. Paths are
// wide texts; a path holding a zero character would name another file, so it
// opens nothing.
#pragma once

#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quillane {

// The file-system form (UTF-8) of an application path; none when the path
// holds a zero character.
std::optional<std::string> systemPath(const std::wstring& path);

// Where every writer's file takes shape: the content is made in memory and,
// at close, saved over the file through the one save routine, so that the
// file is replaced only by a whole new one and keeps what it is (a link's
// target, its mode, owner and hard links). The stream is in the failed state
// when the path names no file, when a write failed or when the save failed;
// error() then says why, where the stream knows (a writer that fails its
// stream says why itself).
template <class Char>
class SavedFileOutput : public std::basic_ostream<Char> {
public:
    SavedFileOutput();
    ~SavedFileOutput() override;
    SavedFileOutput(const SavedFileOutput&) = delete;
    SavedFileOutput& operator=(const SavedFileOutput&) = delete;

    // Starts a new file for the path, dropping anything unsaved.
    void open(const std::wstring& path);
    bool is_open() const { return open_; }
    // Saves the content unless the stream failed.
    void close();
    const std::wstring& error() const { return error_; }
    // Bytes of the file as they are (for text, UTF-8), after everything
    // written before; nothing once the stream failed. Writers of many numbers
    // format them into bytes themselves, which is far quicker than the
    // stream's character conversion.
    void appendBytes(std::string_view bytes);
    // The same for content made straight into the file's bytes.
    void appendBytesWith(const std::function<void(std::string& bytes)>& append);

private:
    class Buffer;

    std::unique_ptr<Buffer> buffer_;
    std::string path_;
    bool open_ = false;
    std::wstring error_;
};

// Text: every wide character as UTF-8, numbers in the classic "C" form
// whatever the process locale is.
using Utf8Output = SavedFileOutput<wchar_t>;
// Bytes as they are.
using BinaryOutput = SavedFileOutput<char>;

extern template class SavedFileOutput<wchar_t>;
extern template class SavedFileOutput<char>;

// How every text writer opens its file; the caller tests the stream.
void openUtf8Output(Utf8Output& stream, const std::wstring& path);
// The same for writers of byte formats.
void openBinaryOutput(BinaryOutput& stream, const std::wstring& path);

// Closes the stream; true when no write failed on it and the close worked.
template <class Stream>
bool closeOutput(Stream& stream)
{
    if (stream.is_open())
        stream.close();
    return !stream.fail();
}

// Opens a file for reading its bytes as they are (readers split lines and
// decode text themselves).
void openInput(std::ifstream& stream, const std::wstring& path);

// Reads one line up to the next line feed and removes it, and one carriage
// return before it, so that files with CRLF line ends read alike. False when
// no line could be read.
bool readTextLine(std::istream& in, std::string& line);

// The lines of a stream as readTextLine gives them, read in blocks and split
// in place: no copy and no stream call per line. A line stays valid until the
// next call.
class TextLines {
public:
    explicit TextLines(std::istream& in, std::size_t blockSize = std::size_t{1} << 16);
    bool next(std::string_view& line);
    // Instead of next: every whole line read so far with its line feed, and
    // at the end the last line without one; valid until the next call. Split
    // them with nextLine.
    bool nextLines(std::string_view& text);
    // The stream failed while it was read (not its end).
    bool readFailed() const { return in_.bad(); }

private:
    // Reads the next block behind the unfinished line.
    void readBlock();

    std::string_view buffered() const { return {buffer_.get(), size_}; }

    std::istream& in_;
    std::size_t blockSize_;
    // Not cleared before reading over it: a file read in one block is
    // touched once.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t searched_ = 0;
    bool ended_ = false;
};

// Takes the first line off text of whole lines as TextLines gives it: up to
// the line feed, without one carriage return before it. False when none is
// left.
inline bool nextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// What is left to read of a file stream, for a buffer that takes it at once;
// none when the stream cannot tell.
std::optional<std::size_t> bytesLeft(std::istream& in);

} // namespace quillane
