#include "dialogs/conversion/batch_conversion.h"

#include "document/document.h"
#include "document/file_streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace quillane {

namespace {

// The file name without its extension; a name's leading dots start no
// extension (".notes" is a name).
std::wstring baseName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t firstOther = name.find_first_not_of(L'.');
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && firstOther != std::wstring::npos && dot > firstOther)
        name.erase(dot);
    return name;
}

std::wstring withoutTrailingSeparators(std::wstring directory)
{
    while (directory.size() > 1 && directory.back() == L'/')
        directory.pop_back();
    return directory;
}

// A file as the file system knows it, so that two paths (through links, "..",
// or a second hard link) naming one file compare equal.
using FileIdentity = std::pair<dev_t, ino_t>;

std::optional<FileIdentity> identity(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    struct stat info {};
    if (!name || ::stat(name->c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

bool contains(const std::vector<FileIdentity>& files, const std::optional<FileIdentity>& file)
{
    if (!file)
        return false;
    for (const FileIdentity& f : files) {
        if (f == *file)
            return true;
    }
    return false;
}

std::wstring readFailure(const ReaderRegistry& readers, const std::wstring& input)
{
    if (!readers.canRead(input))
        return L"No format reads files of this kind.";
    const std::optional<std::string> name = systemPath(input);
    struct stat info {};
    if (!name || ::stat(name->c_str(), &info) != 0)
        return L"The file does not exist.";
    if (!S_ISREG(info.st_mode))
        return L"This is not a file.";
    if (::access(name->c_str(), R_OK) != 0)
        return L"The file cannot be opened.";
    return L"The file is damaged or not in the format of its extension.";
}

std::wstring writeFailure(const WriterRegistry& writers, const std::wstring& output)
{
    const DocumentWriter* writer = writers.writerFor(output);
    if (!writer)
        return L"No format writes files of this kind.";
    if (!writer->problem().empty())
        return writer->problem();
    return L"The file could not be written.";
}

} // namespace

std::wstring conversionOutputPath(const std::wstring& input, const std::wstring& directory,
                                  const std::wstring& extension, const std::wstring& applicationDirectory)
{
    std::wstring folder = withoutTrailingSeparators(directory.empty() ? applicationDirectory : directory);
    if (!folder.empty() && folder != L"/")
        folder += L'/';
    return folder + baseName(input) + L"." + extension;
}

std::vector<std::wstring> conversionOutputPaths(const std::vector<std::wstring>& inputs,
                                                const std::wstring& directory, const std::wstring& extension,
                                                const std::wstring& applicationDirectory)
{
    std::vector<std::wstring> outputs;
    outputs.reserve(inputs.size());
    for (const std::wstring& input : inputs)
        outputs.push_back(conversionOutputPath(input, directory, extension, applicationDirectory));
    return outputs;
}

bool canConvert(std::size_t inputCount, std::size_t previewCount)
{
    return inputCount > 0 && previewCount == inputCount;
}

std::wstring conversionMessage(const std::wstring& input, const std::wstring& output)
{
    return L"Convert page " + input + L" to " + output;
}

ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ReaderRegistry& readers,
                               const WriterRegistry& writers, ConversionProgress& progress)
{
    ConversionSummary summary;
    summary.total = jobs.size();
    std::vector<FileIdentity> inputs;
    for (const ConversionJob& job : jobs) {
        if (const std::optional<FileIdentity> file = identity(job.input))
            inputs.push_back(*file);
    }
    std::vector<FileIdentity> written;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const ConversionJob& job = jobs[i];
        if (!progress.proceed(i, conversionMessage(job.input, job.output))) {
            summary.cancelled = true;
            break;
        }
        const std::wstring failedWrite = L"Cannot convert file " + job.input + L" into file " + job.output + L": ";
        const std::optional<FileIdentity> target = identity(job.output);
        if (contains(inputs, target)) {
            summary.errors.push_back(failedWrite + L"That file is one of the files to convert.");
            continue;
        }
        if (contains(written, target)) {
            summary.errors.push_back(failedWrite + L"Another file of this conversion was written there.");
            continue;
        }
        Document document;
        if (!readers.read(document, job.input)) {
            summary.errors.push_back(L"Cannot read file " + job.input + L": " + readFailure(readers, job.input));
            continue;
        }
        if (!writers.save(document, job.output)) {
            summary.errors.push_back(failedWrite + writeFailure(writers, job.output));
            continue;
        }
        ++summary.converted;
        if (const std::optional<FileIdentity> file = identity(job.output))
            written.push_back(*file);
    }
    return summary;
}

SummaryMessage summaryMessage(const ConversionSummary& summary)
{
    const std::wstring cancelled = L"Conversion cancelled: " + std::to_wstring(summary.converted) + L" of "
                                   + std::to_wstring(summary.total) + L" files converted.";
    if (!summary.errors.empty()) {
        std::wstring text = summary.cancelled ? cancelled + L"\n" : std::wstring();
        text += L"Following errors occurred\n";
        for (const std::wstring& error : summary.errors)
            text += error + L"\n";
        return {L"Error", text, true};
    }
    if (summary.cancelled)
        return {L"Conversion cancelled", cancelled, false};
    return {L"Conversions succeeded", L"All conversions succeeded", false};
}

} // namespace quillane
