/*
 * Answers questions about narrow paths, cuts and joins them as text, and creates directories,
 * opens files and searches for them through POSIX and C library calls. Most functions on
 * zero-terminated text only measure it and hand on to a range form, where the rules are kept.
 * Tests of existence and kind all end in one stat call, which follows symbolic links. Opening for
 * writing can first create the directories, which relies on the same tests. No state is kept
 * between calls.
 */
#include "document/path_functions.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quillane {

namespace {

const char* endOf(const char* text)
{
    return text + std::strlen(text);
}

// Queries work on a copy: the caller's text may be constant.
bool statusOf(std::string_view path, struct stat& status)
{
    const std::string copy(path);
    // stat needs a terminated text, which a range inside a longer one lacks. Any failure, such as
    // a parent that may not be searched, counts as "not there".
    return ::stat(copy.c_str(), &status) == 0;
}

bool isDirectoryPath(std::string_view path)
{
    struct stat status {};
    return statusOf(path, status) && S_ISDIR(status.st_mode);
}

// Creates one directory level, with permissions narrowed by the process's umask. A directory that
// another process made since the caller's test still counts as success.
bool createDirectory(const char* begin, const char* end)
{
    const std::string path(begin, end);
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    // Something else of that name is no success.
    return errno == EEXIST && isDirectoryPath(path);
}

// The next item of a ";"-separated list, which loses it.
std::string_view takeListItem(std::string_view& list)
{
    const std::size_t semicolon = list.find(';');
    // Without a semicolon the position is npos and substr takes the whole rest. "a;b" gives "a"
    // and leaves "b"; ";b" gives an empty item.
    const std::string_view item = list.substr(0, semicolon);
    list = semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
    return item;
}

} // namespace

bool isSeparator(int c)
{
    return c == '/';
}

bool pathExists(const char* path)
{
    return rangeExists(path, endOf(path));
}

bool rangeExists(const char* begin, const char* end)
{
    struct stat status {};
    return statusOf(std::string_view(begin, static_cast<std::size_t>(end - begin)), status);
}

bool isRegularFile(const char* path)
{
    return isRegularFileRange(path, endOf(path));
}

bool isRegularFileRange(const char* begin, const char* end)
{
    struct stat status {};
    return statusOf(std::string_view(begin, static_cast<std::size_t>(end - begin)), status) && S_ISREG(status.st_mode);
}

bool isDirectory(const char* path)
{
    return isDirectoryPath(path);
}

bool isDirectoryRange(const char* begin, const char* end)
{
    // An empty range names no directory, and back() below needs at least one character.
    if (begin >= end)
        return false;
    const std::string_view range(begin, static_cast<std::size_t>(end - begin));
    if (isDirectoryPath(range))
        return true;
    // The second try differs by one trailing separator: "a/" is tried as "a", and "a" as "a/". A
    // lone "/" is not shortened to an empty path.
    if (isSeparator(static_cast<unsigned char>(range.back())))
        return range.size() > 1 && isDirectoryPath(range.substr(0, range.size() - 1));
    return isDirectoryPath(std::string(range) + "/");
}

bool isAbsolute(const char* path)
{
    return isSeparator(static_cast<unsigned char>(path[0]));
}

bool isAbsoluteRange(const char* begin, const char* end)
{
    return begin < end && isSeparator(static_cast<unsigned char>(*begin));
}

const char* lastSeparator(const char* begin, const char* end)
{
    // The first character is not looked at, so "/a" gives begin just as "a" does, while "a/b"
    // gives begin + 1.
    for (const char* p = end; p > begin + 1;) {
        --p;
        if (isSeparator(static_cast<unsigned char>(*p)))
            return p;
    }
    return begin;
}

const char* lastSeparator(const char* path)
{
    return lastSeparator(path, endOf(path));
}

const char* nameStart(const char* begin, const char* end)
{
    for (const char* p = end; p > begin;) {
        --p;
        if (isSeparator(static_cast<unsigned char>(*p)))
            return p + 1;
    }
    return begin;
}

const char* nameStart(const char* path)
{
    return nameStart(path, endOf(path));
}

const char* extensionStart(const char* begin, const char* end)
{
    const char* name = nameStart(begin, end);
    // Leading dots belong to the name: ".profile" has no extension, ".a.txt" has ".txt". Dots in
    // directory names are not reached, as the scan stops at the name.
    while (name < end && *name == '.')
        ++name;
    for (const char* p = end; p > name;) {
        --p;
        if (*p == '.')
            return p;
    }
    return end;
}

const char* extensionStart(const char* path)
{
    return extensionStart(path, endOf(path));
}

std::size_t joinPath(const char* directoryBegin, const char* directoryEnd, const char* nameBegin, const char* nameEnd,
                     char* buffer, std::size_t size)
{
    // An empty directory would turn the name into one at the root.
    std::string result;
    if (isAbsoluteRange(nameBegin, nameEnd) || directoryBegin == directoryEnd) {
        result.assign(nameBegin, nameEnd);
    } else {
        result.assign(directoryBegin, directoryEnd);
        result += '/';
        result.append(nameBegin, nameEnd);
    }
    // The text was built apart, so the buffer may overlap the inputs. "a" and "b" give length 3:
    // size 2 leaves the buffer untouched, 3 receives "a/b" without a zero, 4 adds the zero.
    if (buffer != nullptr && size >= result.size()) {
        std::memcpy(buffer, result.data(), result.size());
        if (size > result.size())
            buffer[result.size()] = '\0';
    }
    return result.size();
}

std::size_t joinPath(const char* directory, const char* name, char* buffer, std::size_t size)
{
    return joinPath(directory, endOf(directory), name, endOf(name), buffer, size);
}

int makeDirectories(const char* begin, const char* end, int flags)
{
    if (isDirectoryRange(begin, end))
        return 1;
    if ((flags & MakeParentDirectories) != 0) {
        // Each parent in turn from the top, so that deep paths need no deep
        // recursion.
        for (const char* p = begin + 1; p < end; ++p) {
            // For "/a//b/c" this creates "/a" and "/a//b"; the second of two adjoining separators
            // is skipped, and the last part is left to the call after the loop.
            if (isSeparator(static_cast<unsigned char>(*p)) && !isSeparator(static_cast<unsigned char>(p[-1]))
                && !isDirectoryRange(begin, p) && !createDirectory(begin, p))
                return 0;
        }
    }
    return createDirectory(begin, end) ? 1 : 0;
}

bool makeDirectories(const std::string& path, int flags)
{
    return makeDirectories(path.data(), path.data() + path.size(), flags) == 1;
}

int makeDirectory(const char* path)
{
    return makeDirectories(path, endOf(path), 0);
}

std::FILE* openFile(const char* begin, const char* end, int mode)
{
    // FileUpdate has both access bits set, so it also serves as their mask.
    const int access = mode & FileUpdate;
    if (access == FileNoAccess)
        return nullptr;
    const std::string path(begin, end);
    // These are the process's own streams, so a caller that closes one closes it for the whole
    // process. Updating has no such stream.
    if (path == "-")
        return access == FileRead ? stdin : access == FileWrite ? stdout : nullptr;
    if ((mode & FileWrite) != 0 && (mode & FileCreateDirectories) != 0) {
        const char* separator = lastSeparator(begin, end);
        // A result of begin means there is no directory part, or only the root, so nothing needs
        // creating.
        if (separator != begin && makeDirectories(begin, separator, MakeParentDirectories) == 0)
            return nullptr;
    }
    // Writing creates the file or empties an existing one; updating keeps the contents and fails
    // when the file is absent.
    const char* modeText = access == FileRead ? "rb" : access == FileWrite ? "wb" : "r+b";
    return std::fopen(path.c_str(), modeText);
}

std::FILE* openForReading(const char* path)
{
    return openFile(path, endOf(path), FileRead);
}

std::optional<std::string> findFile(const char* searchPath, const char* extensions, const char* baseDirectory,
                                    const char* name)
{
    if (isAbsolute(name) || std::strcmp(name, "-") == 0)
        return std::string(name);
    const auto tryCandidate = [&](const std::string& candidate) -> std::optional<std::string> {
        // The plain candidate wins over those with an extension. Extensions are appended as they
        // stand, so each must bring its own dot. A directory of that name is a match too.
        if (pathExists(candidate.c_str()))
            return candidate;
        std::string_view rest = extensions != nullptr ? extensions : "";
        while (!rest.empty()) {
            const std::string withExtension = candidate + std::string(takeListItem(rest));
            if (pathExists(withExtension.c_str()))
                return withExtension;
        }
        return std::nullopt;
    };
    std::string_view entries = searchPath != nullptr ? searchPath : "";
    while (!entries.empty()) {
        std::string_view entry = takeListItem(entries);
        if (entry.empty())
            continue;
        std::string candidate;
        // Without a base directory, a relative entry is left to the process's working directory.
        if (baseDirectory == nullptr || isSeparator(static_cast<unsigned char>(entry.front()))) {
            candidate = std::string(entry) + "/" + name;
        } else {
            // Entries relative to the base directory; "." and "./" mean the
            // base directory itself.
            if (entry == ".")
                entry = {};
            else if (entry.starts_with("./"))
                entry.remove_prefix(2);
            // With base "/base" and name "x", the entry "./fonts" gives "/base/fonts/x" and "."
            // gives "/base/x".
            candidate = baseDirectory;
            if (!entry.empty())
                candidate += "/" + std::string(entry);
            candidate += "/" + std::string(name);
        }
        if (auto found = tryCandidate(candidate))
            return found;
    }
    return std::nullopt;
}

} // namespace quillane
