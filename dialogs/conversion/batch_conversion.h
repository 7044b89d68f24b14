// What the batch conversion decides without a window: the output path of
// every input, when converting may start, the conversion loop itself and the
// summary shown afterwards.
#pragma once

#include "document/reader_registry.h"
#include "document/writer_registry.h"
#include "recognition/engine_formats.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillane {

// The directory, "/", the input's file name without its extension, "." and
// the extension. An empty directory stands for the application directory.
std::wstring conversionOutputPath(const std::wstring& input, const std::wstring& directory,
                                  const std::wstring& extension, const std::wstring& applicationDirectory);

std::vector<std::wstring> conversionOutputPaths(const std::vector<std::wstring>& inputs,
                                                const std::wstring& directory, const std::wstring& extension,
                                                const std::wstring& applicationDirectory);

// At least one input, and one preview line for each.
bool canConvert(std::size_t inputCount, std::size_t previewCount);

// "Convert page <input> to <output>".
std::wstring conversionMessage(const std::wstring& input, const std::wstring& output);

// Told before each file; false stops the conversion before that file.
class ConversionProgress {
public:
    virtual ~ConversionProgress() = default;
    virtual bool proceed(std::size_t index, const std::wstring& message) = 0;
};

struct ConversionJob {
    std::wstring input;
    std::wstring output;
};

struct ConversionSummary {
    std::size_t total = 0;
    std::size_t converted = 0;
    bool cancelled = false;
    // One line per failed file, with its reason.
    std::vector<std::wstring> errors;
};

// Where each worker of a conversion gets its own registries: a writer keeps
// the state of the file it writes, so no two workers may share one.
struct ConversionFormats {
    std::function<ReaderRegistry()> readers = createAllReaders;
    std::function<WriterRegistry()> writers = createAllWriters;
};

// Converts the jobs on several workers (0: one per core), each file read and
// written by one worker. The progress is told of the files in their order on
// the calling thread, and the summary lists the failures in that order; the
// workers run at most one file each ahead of the file the progress shows, so
// that stopping leaves the files after the running ones untouched. A job
// whose output is one of the inputs, or a file an earlier job of this run has
// written, is reported and skipped, so no input and no earlier output is ever
// overwritten. Trakson files go through the one recognition engine and are
// converted one at a time.
ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ConversionFormats& formats,
                               ConversionProgress& progress, unsigned workers = 0);
// The same on one worker, with these registries.
ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ReaderRegistry& readers,
                               const WriterRegistry& writers, ConversionProgress& progress);

struct SummaryMessage {
    std::wstring caption;
    std::wstring text;
    bool error = false;
};

SummaryMessage summaryMessage(const ConversionSummary& summary);

} // namespace quillane
