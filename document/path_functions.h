// Small functions on narrow file paths: tests, splitting, joining, opening,
// directory creation and search. "/" is the only separator; a range is a pair
// of positions in a text, and no function writes into the caller's text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace quillane {

// makeDirectories flag: create the missing parents too.
constexpr int MakeParentDirectories = 1;

// openFile modes: the two lowest bits choose the access; with write access,
// CreateFileDirectories makes the directories of the path first.
enum FileOpenMode : int {
    FileNoAccess = 0,
    FileRead = 1,
    FileWrite = 2,
    FileUpdate = 3,
    FileCreateDirectories = 4,
};

bool isSeparator(int c);

bool pathExists(const char* path);
bool rangeExists(const char* begin, const char* end);
bool isRegularFile(const char* path);
bool isRegularFileRange(const char* begin, const char* end);
bool isDirectory(const char* path);
// A trailing separator is allowed.
bool isDirectoryRange(const char* begin, const char* end);
bool isAbsolute(const char* path);
bool isAbsoluteRange(const char* begin, const char* end);

// The last separator after the first character, or begin when there is none.
const char* lastSeparator(const char* begin, const char* end);
const char* lastSeparator(const char* path);
// Just after the last separator, or begin.
const char* nameStart(const char* begin, const char* end);
const char* nameStart(const char* path);
// The last "." of the name after its leading dots, or end when there is none.
const char* extensionStart(const char* begin, const char* end);
const char* extensionStart(const char* path);

// The name alone when it is absolute (or the directory is empty), else the
// directory, "/" and the name. Returns the length; the text is copied only
// into a buffer large enough, with a terminating zero only when it fits.
std::size_t joinPath(const char* directoryBegin, const char* directoryEnd, const char* nameBegin, const char* nameEnd,
                     char* buffer, std::size_t size);
std::size_t joinPath(const char* directory, const char* name, char* buffer, std::size_t size);

// 1 when the range names a directory afterwards, 0 otherwise.
int makeDirectories(const char* begin, const char* end, int flags);
bool makeDirectories(const std::string& path, int flags);
int makeDirectory(const char* path);

// Null for no access or when the file cannot be opened; "-" is standard
// input for reading and standard output for writing.
std::FILE* openFile(const char* begin, const char* end, int mode);
std::FILE* openForReading(const char* path);

// The first existing candidate for the name along a ";"-separated search
// path (each candidate also tried with each ";"-separated extension
// appended); an absolute name or "-" at once.
std::optional<std::string> findFile(const char* searchPath, const char* extensions, const char* baseDirectory,
                                    const char* name);

} // namespace quillane
