// Byte sources with a read and a put-back function (the shape of input the
// ink script parser takes), line reading on top of them, white-space and
// prefix helpers on byte ranges, and a growable byte buffer.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quillane {

// read(buffer, count, source) -> bytes delivered, 0 at the end.
using ByteReadFunction = std::size_t (*)(void* buffer, std::size_t count, void* source);
// putBack(byte, source) -> the byte, or -1 when it cannot be put back.
using BytePutBackFunction = int (*)(int byte, void* source);

// Each source kind derives from ByteSource and is handed to its functions as
// the source argument.
struct ByteSource {
    ByteReadFunction read = nullptr;
    BytePutBackFunction putBack = nullptr;
};

std::size_t readBytes(ByteSource& source, void* buffer, std::size_t count);
int putBackByte(ByteSource& source, int byte);

struct FileByteSource : ByteSource {
    std::FILE* file;
    explicit FileByteSource(std::FILE* file);
};

// Put-back stores the byte in the memory before the position.
struct MemoryByteSource : ByteSource {
    char* start;
    char* end;
    char* position;
    MemoryByteSource(char* start, char* end);
};

// Reads up to the terminating zero; nothing can be put back.
struct TextByteSource : ByteSource {
    const char* position;
    explicit TextByteSource(const char* text);
};

// Only puts back: each byte is stored in front of the previous one, so the
// bytes fill the memory from its end.
struct BackwardMemoryTarget : ByteSource {
    char* start;
    char* end;
    BackwardMemoryTarget(char* start, char* end);
};

// write(buffer, count, target) for a standard file stream; the bytes written.
std::size_t writeToFile(const void* buffer, std::size_t count, void* file);

// Reads into buffer[position ..] up to a line end (LF, CR or CR LF, not
// stored) and a terminating zero. 1 when the line ended (also at the end of
// the source), 0 when the buffer filled up first; position then marks the
// end of the stored bytes, so the line can be continued.
int readLine(ByteSource& source, char* buffer, std::size_t size, std::size_t& position);

// A line reader that grows its buffer until a line fits.
class LineBuffer {
public:
    LineBuffer(ByteSource& source, std::size_t size, std::size_t step);
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    ByteSource& source;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::size_t step = 0;
};

// 1 with the line in [text, end); 0 at the end of the source with nothing
// read, or when the buffer cannot grow.
int readLineGrowing(LineBuffer& lines, const char*& text, const char*& end);

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool isSpace(int byte);
// A null end means: up to the terminating zero.
const char* skipSpaceForward(const char* position, const char* end);
const char* skipSpaceBackward(const char* begin, const char* end);
void trimRange(const char*& begin, const char*& end);
// Skips white space, then moves position over one word, which ends at white
// space outside double quotes. The word's start, or null when nothing is left.
const char* nextWord(const char*& position, const char* end);

// Either end may be null for a zero-terminated text.
bool textEquals(const char* a, const char* aEnd, const char* b, const char* bEnd);
// Lengths of -1 mean zero-terminated.
bool hasPrefix(const char* text, long long length, const char* prefix, long long prefixLength);
bool hasSuffix(const char* text, long long length, const char* suffix, long long suffixLength);

// A text given by its start and its byte count.
struct CountedText {
    const char* data = nullptr;
    std::size_t length = 0;
};
bool startsWithByte(CountedText text, char byte);
bool startsWithText(CountedText text, CountedText prefix);
bool endsWithByte(CountedText text, char byte);
bool endsWithText(CountedText text, CountedText suffix);

// Growable bytes with room for a terminating zero. Operations that allocate
// return false when allocation fails and leave the buffer as it was. Texts of
// length -1 are zero-terminated.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    const char* data() const { return data_; }
    std::size_t length() const { return length_; }
    std::size_t capacity() const { return capacity_; }

    bool reserve(std::size_t n);
    void clear() { length_ = 0; }
    bool assign(const char* text, long long length = -1);
    bool appendByte(char byte);
    bool appendText(const char* text, long long length = -1);
    bool insertByte(std::size_t position, char byte);
    bool insertText(std::size_t position, const char* text, long long length = -1);
    // Positions and counts past the end are clipped to it.
    void erase(std::size_t position, std::size_t count);
    bool replace(std::size_t position, std::size_t count, const char* text, long long length = -1);
    // Zero-terminated contents; an empty text when nothing is allocated.
    const char* text();
    bool equals(const char* text, long long length = -1) const;
    std::size_t replaceByte(char from, char to);
    long long indexOf(char byte) const;
    // Replaces the first occurrence of the pattern by the text; false when the
    // pattern does not occur (or is empty) or allocation fails.
    bool replaceFirst(const char* pattern, const char* text);

private:
    char* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace quillane
