// How the readers and writers of the application open their files. Paths are
// wide texts; a path holding a zero character would name another file, so it
// opens nothing.
#pragma once

#include <fstream>
#include <istream>
#include <optional>
#include <string>

namespace quillane {

// The file-system form (UTF-8) of an application path; none when the path
// holds a zero character.
std::optional<std::string> systemPath(const std::wstring& path);

// How every text writer opens its file: truncating, every wide character
// written as UTF-8, numbers in the classic "C" form whatever the process
// locale is. The stream is in the failed state when the file did not open;
// the caller tests it.
void openUtf8Output(std::wofstream& stream, const std::wstring& path);
// The same for writers of byte formats.
void openBinaryOutput(std::ofstream& stream, const std::wstring& path);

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

} // namespace quillane
