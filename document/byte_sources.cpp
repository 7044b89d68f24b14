/*
 * Gives files, memory blocks and zero-terminated strings one reading interface, with line reading,
 * word and space scanning, and a growable byte buffer on top. A source carries function pointers
 * set by its constructor; readBytes and putBackByte call them with the source itself as context.
 * Line reading takes a byte at a time and uses put-back to look past a "\r". ByteBuffer keeps
 * length and capacity apart and adds the closing zero when text() is called. In the calls that
 * take a signed length, a negative one means the text ends at its zero byte.
 */
#include "document/byte_sources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace quillane {

namespace {

// The pointer was a ByteSource* when it became void*, so it must go back to that type before the
// cast down to the concrete source.
template <class Source>
Source& sourceOf(void* source)
{
    return static_cast<Source&>(*static_cast<ByteSource*>(source));
}

std::size_t readFile(void* buffer, std::size_t count, void* source)
{
    if (count == 0)
        return 0;
    return std::fread(buffer, 1, count, sourceOf<FileByteSource>(source).file);
}

int putBackFile(int byte, void* source)
{
    const int result = std::ungetc(byte, sourceOf<FileByteSource>(source).file);
    return result == EOF ? -1 : result;
}

// Gives what is left if that is less than asked: 10 wanted with 3 remaining copies 3, and the next
// call gives 0.
std::size_t readMemory(void* buffer, std::size_t count, void* source)
{
    MemoryByteSource& memory = sourceOf<MemoryByteSource>(source);
    const std::size_t n = std::min(count, static_cast<std::size_t>(memory.end - memory.position));
    if (n > 0)
        std::memcpy(buffer, memory.position, n);
    memory.position += n;
    return n;
}

// Writes the byte into the caller's memory as it steps back, so a byte other than the one read
// changes the block. At the start of the block there is no room and the result is -1.
int putBackMemory(int byte, void* source)
{
    MemoryByteSource& memory = sourceOf<MemoryByteSource>(source);
    if (memory.position <= memory.start)
        return -1;
    *--memory.position = static_cast<char>(byte);
    return byte;
}

std::size_t readText(void* buffer, std::size_t count, void* source)
{
    TextByteSource& text = sourceOf<TextByteSource>(source);
    char* out = static_cast<char*>(buffer);
    std::size_t n = 0;
    // The position stops on the zero byte and never passes it, so further reads keep giving 0.
    while (n < count && *text.position != '\0')
        out[n++] = *text.position++;
    return n;
}

// Fills the block from its end towards its start: putting back 'a' and then 'b' leaves "ba" at
// end. Once end meets start, the result is -1.
int putBackBackward(int byte, void* source)
{
    BackwardMemoryTarget& target = sourceOf<BackwardMemoryTarget>(source);
    if (target.end <= target.start)
        return -1;
    *--target.end = static_cast<char>(byte);
    return byte;
}

// A null text counts as empty whatever length is given.
std::size_t textLength(const char* text, long long length)
{
    if (text == nullptr)
        return 0;
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

// Reads the next byte; -1 at the end of the source.
int nextByte(ByteSource& source)
{
    // Being unsigned, a byte 0xFF comes back as 255 and cannot be taken for the -1 of the end.
    unsigned char byte = 0;
    return readBytes(source, &byte, 1) == 1 ? byte : -1;
}

} // namespace

std::size_t readBytes(ByteSource& source, void* buffer, std::size_t count)
{
    // A source without a read function acts as one already at its end.
    return source.read != nullptr ? source.read(buffer, count, &source) : 0;
}

int putBackByte(ByteSource& source, int byte)
{
    return source.putBack != nullptr ? source.putBack(byte, &source) : -1;
}

FileByteSource::FileByteSource(std::FILE* file) : file(file)
{
    read = readFile;
    putBack = putBackFile;
}

MemoryByteSource::MemoryByteSource(char* start, char* end) : start(start), end(end), position(start)
{
    read = readMemory;
    putBack = putBackMemory;
}

TextByteSource::TextByteSource(const char* text) : position(text)
{
    read = readText;
}

BackwardMemoryTarget::BackwardMemoryTarget(char* start, char* end) : start(start), end(end)
{
    putBack = putBackBackward;
}

std::size_t writeToFile(const void* buffer, std::size_t count, void* file)
{
    if (count == 0)
        return 0;
    return std::fwrite(buffer, 1, count, static_cast<std::FILE*>(file));
}

namespace {

// readLine that also tells whether the source ended before anything was read.
int readLineReportingEnd(ByteSource& source, char* buffer, std::size_t size, std::size_t& position, bool& endOnly)
{
    endOnly = false;
    if (size == 0)
        return 0;
    const std::size_t start = position;
    for (;;) {
        // Room for the closing zero is checked before a byte is taken, so nothing is lost when the
        // buffer is full. With size 4, three bytes fit; the next turn closes the text at index 3
        // and returns 0, and the caller may enlarge the buffer and go on from the same position.
        if (position + 1 >= size) {
            buffer[std::min(position, size - 1)] = '\0';
            return 0;
        }
        const int byte = nextByte(source);
        if (byte < 0) {
            // True if this call stored nothing, even when an earlier call left bytes before start.
            endOnly = position == start;
            break;
        }
        if (byte == '\n')
            break;
        if (byte == '\r') {
            // "\n", "\r\n" and a lone "\r" each end a line; the byte after a lone "\r" goes back,
            // as it belongs to the next line.
            const int after = nextByte(source);
            if (after >= 0 && after != '\n')
                putBackByte(source, after);
            break;
        }
        buffer[position++] = static_cast<char>(byte);
    }
    buffer[position] = '\0';
    return 1;
}

} // namespace

// Returns 1 for a finished line and 0 for a full buffer. The end of the source also finishes a
// line, possibly an empty one.
int readLine(ByteSource& source, char* buffer, std::size_t size, std::size_t& position)
{
    bool endOnly = false;
    return readLineReportingEnd(source, buffer, size, position, endOnly);
}

LineBuffer::LineBuffer(ByteSource& source, std::size_t size, std::size_t step)
    : source(source), step(std::max<std::size_t>(step, 1))
{
    // Size and step are at least 1; a step of 0 would let the growing loop in readLineGrowing run
    // forever. If the allocation fails the size is 0, and the first growth starts from the null
    // pointer.
    buffer = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
    this->size = buffer != nullptr ? std::max<std::size_t>(size, 1) : 0;
}

LineBuffer::~LineBuffer()
{
    std::free(buffer);
}

// On success text and end mark the line inside the buffer of lines, valid until the next call or
// the end of that object. On failure or at the end of the source they are left untouched.
int readLineGrowing(LineBuffer& lines, const char*& text, const char*& end)
{
    std::size_t position = 0;
    bool endOnly = false;
    while (readLineReportingEnd(lines.source, lines.buffer, lines.size, position, endOnly) == 0) {
        if (lines.step > std::numeric_limits<std::size_t>::max() - lines.size)
            return 0;
        // The result goes into its own variable because a failed realloc leaves the old block
        // alive, and lines must still free it.
        char* grown = static_cast<char*>(std::realloc(lines.buffer, lines.size + lines.step));
        if (grown == nullptr)
            return 0;
        lines.buffer = grown;
        lines.size += lines.step;
    }
    // Both tests are needed: after a growth the source may end at once while position still counts
    // bytes read before, and those form a last line.
    if (endOnly && position == 0)
        return 0;
    text = lines.buffer;
    end = lines.buffer + position;
    return 1;
}

bool isSpace(int byte)
{
    // The range 9 to 13 is tab, line feed, vertical tab, form feed and carriage return; unlike
    // std::isspace, the test does not depend on the locale.
    return byte == ' ' || (byte >= 9 && byte <= 13);
}

// A null end means that the text runs to its zero byte.
const char* skipSpaceForward(const char* position, const char* end)
{
    while ((end != nullptr ? position < end : *position != '\0') && isSpace(static_cast<unsigned char>(*position)))
        ++position;
    return position;
}

const char* skipSpaceBackward(const char* begin, const char* end)
{
    while (end > begin && isSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return end;
}

void trimRange(const char*& begin, const char*& end)
{
    // The front goes first, so that the backward scan stops at the new begin; a range of spaces
    // alone ends up empty.
    begin = skipSpaceForward(begin, end);
    end = skipSpaceBackward(begin, end);
}

// The word runs from the returned start to the updated position. Spaces inside double quotes do
// not end it and the quotes stay in it: a "b c"d e gives a, then "b c"d, then e. An unclosed quote
// runs to the end; null means that just space was left.
const char* nextWord(const char*& position, const char* end)
{
    const auto more = [&] { return end != nullptr ? position < end : *position != '\0'; };
    position = skipSpaceForward(position, end);
    if (!more())
        return nullptr;
    const char* start = position;
    bool quoted = false;
    while (more() && (quoted || !isSpace(static_cast<unsigned char>(*position)))) {
        if (*position == '"')
            quoted = !quoted;
        ++position;
    }
    return start;
}

bool textEquals(const char* a, const char* aEnd, const char* b, const char* bEnd)
{
    const std::size_t aLength = aEnd != nullptr ? static_cast<std::size_t>(aEnd - a) : std::strlen(a);
    const std::size_t bLength = bEnd != nullptr ? static_cast<std::size_t>(bEnd - b) : std::strlen(b);
    return aLength == bLength && std::memcmp(a, b, aLength) == 0;
}

bool hasPrefix(const char* text, long long length, const char* prefix, long long prefixLength)
{
    return startsWithText({text, textLength(text, length)}, {prefix, textLength(prefix, prefixLength)});
}

bool hasSuffix(const char* text, long long length, const char* suffix, long long suffixLength)
{
    return endsWithText({text, textLength(text, length)}, {suffix, textLength(suffix, suffixLength)});
}

bool startsWithByte(CountedText text, char byte)
{
    return text.length > 0 && text.data[0] == byte;
}

bool startsWithText(CountedText text, CountedText prefix)
{
    // An empty prefix matches every text, and memcmp is then skipped because the pointers may be
    // null.
    return prefix.length <= text.length && (prefix.length == 0 || std::memcmp(text.data, prefix.data, prefix.length) == 0);
}

bool endsWithByte(CountedText text, char byte)
{
    return text.length > 0 && text.data[text.length - 1] == byte;
}

bool endsWithText(CountedText text, CountedText suffix)
{
    // The lengths are compared first, so the subtraction below cannot wrap.
    return suffix.length <= text.length
        && (suffix.length == 0 || std::memcmp(text.data + text.length - suffix.length, suffix.data, suffix.length) == 0);
}

ByteBuffer::~ByteBuffer()
{
    std::free(data_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_)
{
    // The source gives up the block, or both destructors would free it.
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = other.data_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.length_ = other.capacity_ = 0;
    }
    return *this;
}

// Grows by at least half, so repeated appends seldom reallocate: from 100, a need of 101 gives 150
// and a need of 400 gives 400. On failure the old block and its content stay.
bool ByteBuffer::reserve(std::size_t n)
{
    if (capacity_ >= n)
        return true;
    const std::size_t grown = capacity_ + capacity_ / 2;
    const std::size_t target = std::max(n, grown);
    char* data = static_cast<char*>(std::realloc(data_, target));
    if (data == nullptr)
        return false;
    data_ = data;
    capacity_ = target;
    return true;
}

bool ByteBuffer::assign(const char* text, long long length)
{
    // The text may lie inside this buffer: move it to the front first.
    const std::size_t n = textLength(text, length);
    if (data_ != nullptr && text >= data_ && text < data_ + capacity_) {
        std::memmove(data_, text, n);
        length_ = n;
        return true;
    }
    // Space is secured before the length is reset, so a failed assign keeps the old content.
    if (!reserve(n + 1))
        return false;
    length_ = 0;
    return appendText(text, static_cast<long long>(n));
}

bool ByteBuffer::appendByte(char byte)
{
    // The 2 is the new byte and the zero that text() may add; the first test keeps the sum from
    // wrapping.
    if (length_ > std::numeric_limits<std::size_t>::max() - 2 || !reserve(length_ + 2))
        return false;
    data_[length_++] = byte;
    return true;
}

bool ByteBuffer::appendText(const char* text, long long length)
{
    return insertText(length_, text, length);
}

bool ByteBuffer::insertByte(std::size_t position, char byte)
{
    // The byte is a local copy, so its address never lies in this buffer.
    return insertText(position, &byte, 1);
}

bool ByteBuffer::insertText(std::size_t position, const char* text, long long length)
{
    return replace(position, 0, text, length);
}

void ByteBuffer::erase(std::size_t position, std::size_t count)
{
    // Position and count are cut to the content, so a range past the end erases nothing.
    position = std::min(position, length_);
    count = std::min(count, length_ - position);
    if (count == 0)
        return;
    std::memmove(data_ + position, data_ + position + count, length_ - position - count);
    length_ -= count;
}

// The tail moves first, then the text fills the gap: in "abcdef", position 2, count 3 and "XY"
// shift "f" from 5 to 4 and give "abXYf". A position past the end appends.
bool ByteBuffer::replace(std::size_t position, std::size_t count, const char* text, long long length)
{
    position = std::min(position, length_);
    count = std::min(count, length_ - position);
    const std::size_t n = textLength(text, length);
    if (n == 0 && count == 0)
        return true;
    if (n > std::numeric_limits<std::size_t>::max() / 2 - length_)
        return false;
    if (data_ != nullptr && text >= data_ && text < data_ + capacity_) {
        // The text lies in this buffer, which the move below overwrites.
        char* copy = static_cast<char*>(std::malloc(n));
        if (copy == nullptr)
            return false;
        std::memcpy(copy, text, n);
        // The copy lies outside the buffer, so this call does not come back here. It also outlasts
        // the reserve below, which may move the block.
        const bool done = replace(position, count, copy, static_cast<long long>(n));
        std::free(copy);
        return done;
    }
    if (!reserve(length_ - count + n + 1))
        return false;
    std::memmove(data_ + position + n, data_ + position + count, length_ - position - count);
    if (n > 0)
        std::memcpy(data_ + position, text, n);
    length_ = length_ - count + n;
    return true;
}

// Not const, as it may have to grow by one for the zero, which length_ does not count. The pointer
// holds until the buffer next changes; without a block, or if growing fails, the result is an
// empty string.
const char* ByteBuffer::text()
{
    if (data_ == nullptr)
        return "";
    if (length_ >= capacity_ && !reserve(length_ + 1))
        return "";
    data_[length_] = '\0';
    return data_;
}

bool ByteBuffer::equals(const char* text, long long length) const
{
    const std::size_t n = textLength(text, length);
    return n == length_ && (n == 0 || std::memcmp(data_, text, n) == 0);
}

std::size_t ByteBuffer::replaceByte(char from, char to)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < length_; ++i) {
        if (data_[i] == from) {
            data_[i] = to;
            ++count;
        }
    }
    return count;
}

long long ByteBuffer::indexOf(char byte) const
{
    // An empty buffer may have no block at all, so memchr must not see it.
    if (length_ == 0)
        return -1;
    const void* found = std::memchr(data_, byte, length_);
    return found != nullptr ? static_cast<const char*>(found) - data_ : -1;
}

// Replaces the first match alone: "aXbX" with "X" to "--" becomes "a--bX". False means an empty
// pattern, no match or a failed replace; a null text removes the match.
bool ByteBuffer::replaceFirst(const char* pattern, const char* text)
{
    const std::size_t n = textLength(pattern, -1);
    if (n == 0 || n > length_)
        return false;
    for (std::size_t i = 0; i + n <= length_; ++i) {
        if (std::memcmp(data_ + i, pattern, n) == 0)
            return replace(i, n, text, -1);
    }
    return false;
}

} // namespace quillane
