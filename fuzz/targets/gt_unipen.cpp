// UNIPEN ground truth: the input is read as a file by the full and the
// simple reader and as text by the memory reader, with ink, units, sample
// text and messages asked for, and normalised as a label with none and with
// all of the normalisation's options. The work of the label processing and
// array growth must stay within a multiple of the input's size.
#include "fuzz/fuzz_targets.h"
#include "fuzz/gt_work_context.h"

#include "inkformats/groundtruth/gt_label.h"
#include "inkformats/groundtruth/gt_unipen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qzfuzz {

namespace {

// A file in memory, named by a path the readers can open.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("unipen", 0))
    {
        require(fd_ >= 0, "no memory file");
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            require(n > 0, "the memory file takes no bytes");
            done += static_cast<size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    const char* path() const { return path_.c_str(); }

private:
    int fd_;
    std::string path_;
};

using FileReader = bool (*)(GtContext*, GtFloatInk*, const char*, char*, size_t, char*, size_t, uint32_t*, GtUnit**,
                            char*, size_t);

void read(GtContext* context, FileReader reader, const char* path, const char* text, std::vector<char>& sample)
{
    GtFloatInk ink;
    gtInkInit(&ink);
    char encoding[64];
    char message[512];
    uint32_t count = 0;
    GtUnit* units = nullptr;
    if (reader)
        reader(context, &ink, path, encoding, sizeof encoding, sample.data(), sample.size(), &count, &units, message,
               sizeof message);
    else
        gtReadUnipenText(context, &ink, text, encoding, sizeof encoding, nullptr, 0, &count, &units, message,
                         sizeof message);
    gtFreeUnits(context, units, count);
    gtInkFree(context, &ink);
}

void normalise(GtContext* context, const char* bytes, size_t size, bool options)
{
    int64_t characters = 0;
    int32_t tallyA = 0, tallyB = 0, paragraphs = 0;
    char message[128];
    GtObject* text = gtNormalizeLabelBytes(context, "UTF-8", bytes, size, options, options, options, options,
                                           &characters, &tallyA, &tallyB, &paragraphs, message, sizeof message);
    if (text)
        context->objects->releaseObject(context, text);
}

} // namespace

int gtUnipen(const uint8_t* data, size_t size)
{
    GtWorkContext context;
    const MemoryFile file(data, size);
    std::vector<char> sample(size + 1);
    read(context, gtReadUnipenFile, file.path(), nullptr, sample);
    read(context, gtReadUnipenFileSimple, file.path(), nullptr, sample);
    const std::string text(reinterpret_cast<const char*>(data), size);
    read(context, nullptr, nullptr, text.c_str(), sample);
    for (bool options : {false, true})
        normalise(context, text.data(), text.size(), options);
    require(context.withinBound(size), "reading a UNIPEN file cost more than its size allows");
    return 0;
}

} // namespace qzfuzz
