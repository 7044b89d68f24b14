// What the batch conversion decides without a window: the output path of
// every input, when converting may start, the conversion loop itself and the
// summary shown afterwards.
#pragma once

#include "document/reader_registry.h"
#include "document/writer_registry.h"

#include <cstddef>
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

// Converts the jobs in order, each read through the reader registry and
// written through the writer registry. A job whose output is one of the
// inputs, or a file this run has already written, is reported and skipped,
// so no input and no earlier output is ever overwritten.
ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ReaderRegistry& readers,
                               const WriterRegistry& writers, ConversionProgress& progress);

struct SummaryMessage {
    std::wstring caption;
    std::wstring text;
    bool error = false;
};

SummaryMessage summaryMessage(const ConversionSummary& summary);

} // namespace quillane
