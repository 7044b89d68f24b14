#include "gt_unipen.h"

#include "gt_memory.h"
#include "gt_segment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A new file beside the target that replaces it only once it is written
// whole, so that a failed write leaves the old file as it was.
struct ReplacingFile {
    FILE* file = nullptr;
    char* temporaryPath = nullptr;
};

bool openReplacing(const char* path, ReplacingFile* out)
{
    const size_t n = std::strlen(path);
    char* temporary = static_cast<char*>(gtMemAllocate(1, n + 32));
    if (!temporary)
        return false;
    struct stat existing{};
    const bool exists = ::stat(path, &existing) == 0 && S_ISREG(existing.st_mode);
    for (unsigned attempt = 0; attempt < 64; ++attempt) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const unsigned long tag = static_cast<unsigned long>(now.tv_nsec) ^
                                  (static_cast<unsigned long>(getpid()) << 20) ^ (attempt * 2654435761u);
        std::snprintf(temporary, n + 32, "%s.tmp-%08lx", path, tag & 0xFFFFFFFFul);
        // 0666 lets the umask decide, as creating the file in place would.
        const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (exists)
            (void)::fchmod(fd, existing.st_mode & 07777);
        FILE* file = ::fdopen(fd, "w");
        if (!file) {
            ::close(fd);
            ::unlink(temporary);
            break;
        }
        out->file = file;
        out->temporaryPath = temporary;
        return true;
    }
    gtMemRelease(temporary);
    return false;
}

bool commitReplacing(ReplacingFile* f, const char* path)
{
    bool ok = std::fflush(f->file) == 0 && !std::ferror(f->file) && ::fsync(::fileno(f->file)) == 0;
    ok = std::fclose(f->file) == 0 && ok;
    ok = ok && std::rename(f->temporaryPath, path) == 0;
    if (!ok)
        ::unlink(f->temporaryPath);
    gtMemRelease(f->temporaryPath);
    *f = ReplacingFile{};
    return ok;
}

bool breaksLine(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

// Every text goes on one line of the file.
bool writable(const char* encoding, const char* text, uint32_t unitCount, const GtUnit* units)
{
    if (breaksLine(encoding) || breaksLine(text) || (unitCount > 0 && !units))
        return false;
    for (uint32_t u = 0; u < unitCount; ++u) {
        const GtUnit& unit = units[u];
        if (breaksLine(unit.label) || (unit.rangeCount > 0 && (!unit.beginStrokes || !unit.endStrokes)))
            return false;
    }
    return true;
}

void writeUnits(FILE* file, uint32_t unitCount, const GtUnit* units)
{
    for (uint32_t u = 0; u < unitCount; ++u) {
        const GtUnit& unit = units[u];
        std::fputs(".SEGMENT ", file);
        if (unit.kind == gtUnitUnknown)
            std::fputs("? ", file);
        else
            std::fprintf(file, "%s ", gtUnitKindName(unit.kind));
        for (uint32_t r = 0; r < unit.rangeCount; ++r)
            std::fprintf(file, r > 0 ? ",%d-%d" : "%d-%d", static_cast<int>(unit.beginStrokes[r]),
                         static_cast<int>(unit.endStrokes[r]));
        if (unit.rangeCount > 0)
            std::fputc(' ', file);
        std::fputs("? ", file);
        if (unit.label)
            std::fprintf(file, "\"%s\"\n", unit.label);
        else
            std::fputc('\n', file);
    }
}

const GtShortPoint* strokeBegin(const GtShortInk* ink, uint32_t i)
{
    return gtShortInkStrokeBegin(ink, static_cast<int32_t>(i));
}

const GtShortPoint* strokeEnd(const GtShortInk* ink, uint32_t i)
{
    return gtShortInkStrokeEnd(ink, static_cast<int32_t>(i));
}

const GtFloatPoint* strokeBegin(const GtFloatInk* ink, uint32_t i)
{
    return gtInkStrokeBegin(ink, i);
}

const GtFloatPoint* strokeEnd(const GtFloatInk* ink, uint32_t i)
{
    return gtInkStrokeEnd(ink, i);
}

// writePoint (file, point) prints one point line.
template <class Ink, class WritePoint>
bool writeUnipen(const Ink* ink, const char* path, const char* encoding, const char* text, uint32_t unitCount,
                 const GtUnit* units, uint32_t strokeCount, WritePoint writePoint)
{
    if (!path || !writable(encoding, text, unitCount, units))
        return false;
    ReplacingFile out;
    if (!openReplacing(path, &out))
        return false;
    FILE* file = out.file;
    if (encoding && *encoding)
        std::fprintf(file, ".ENCODING %s\n", encoding);
    std::fputs(".COORD X Y\n", file);
    std::fprintf(file, ".SEGMENT ? ? ? \"%s\"\n", text ? text : "");
    for (uint32_t i = 0; i < strokeCount; ++i) {
        const auto* first = strokeBegin(ink, i);
        const auto* end = strokeEnd(ink, i);
        if (first == end)
            continue;
        std::fputs(".PEN_DOWN\n", file);
        for (const auto* p = first; p < end; ++p)
            writePoint(file, *p);
        std::fputs(".PEN_UP\n", file);
    }
    writeUnits(file, units ? unitCount : 0, units);
    return commitReplacing(&out, path);
}

} // namespace

bool gtWriteUnipenShort(GtContext*, const GtShortInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units)
{
    if (!ink)
        return false;
    return writeUnipen(ink, path, encoding, text, unitCount, units, static_cast<uint32_t>(ink->strokeCount),
                       [](FILE* file, const GtShortPoint& p) {
                           std::fprintf(file, "%ld %ld\n", static_cast<long>(p.x), static_cast<long>(p.y));
                       });
}

bool gtWriteUnipenFloat(GtContext*, const GtFloatInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units)
{
    if (!ink)
        return false;
    return writeUnipen(ink, path, encoding, text, unitCount, units, ink->strokeCount,
                       [](FILE* file, const GtFloatPoint& p) {
                           std::fprintf(file, "%d %ld\n", static_cast<int>(gtRoundHalfAway(p.x)),
                                        static_cast<long>(gtRoundHalfAway(p.y)));
                       });
}
