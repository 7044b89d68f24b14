/*
 * Turns a list of input and output paths into converted files and a message about the outcome.
 * Each job is read and saved by one worker thread, while the calling thread reports progress and
 * releases jobs to the workers a few at a time. Before the workers start, the input files are
 * identified and jobs with the same output are linked, and each job is checked against both before
 * it reads anything. Results are stored by job index and gathered after the threads have joined,
 * which keeps the errors in job order whatever the finishing order.
 */
#include "dialogs/conversion/batch_conversion.h"

#include "document/document.h"
#include "document/file_streams.h"
#include "document/path_extension.h"
#include "document/usable_cores.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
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
    // "a.b.png" gives "a.b". In ".notes" the last dot (0) lies before the first other character
    // (1), so the name stays whole, as does a name of dots alone.
    if (dot != std::wstring::npos && firstOther != std::wstring::npos && dot > firstOther)
        name.erase(dot);
    return name;
}

std::wstring withoutTrailingSeparators(std::wstring directory)
{
    // Stops at one character, so that the root "/" is not emptied.
    while (directory.size() > 1 && directory.back() == L'/')
        directory.pop_back();
    return directory;
}

// A file as the file system knows it, so that two paths (through links, "..",
// or a second hard link) naming one file compare equal.
using FileIdentity = std::pair<dev_t, ino_t>;

// Follows links, since stat does. Empty when the path has no system form or stat fails, as for a
// file that does not exist yet.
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
    // A file without an identity matches nothing, so a new output is never taken for an input.
    if (!file)
        return false;
    for (const FileIdentity& f : files) {
        if (f == *file)
            return true;
    }
    return false;
}

// Finds the reason after a read has failed, by ruling out causes from the format to the
// permissions; what remains is blamed on the contents.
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
    // The writer's own words come first. They must be fetched before the same registry saves
    // another file, because the writer keeps the state of the file it writes.
    if (!writer->problem().empty())
        return writer->problem();
    return L"The file could not be written.";
}

} // namespace

std::wstring conversionOutputPath(const std::wstring& input, const std::wstring& directory,
                                  const std::wstring& extension, const std::wstring& applicationDirectory)
{
    std::wstring folder = withoutTrailingSeparators(directory.empty() ? applicationDirectory : directory);
    // With both directories empty the folder stays empty and the result is a relative path; adding
    // "/" would point it at the root.
    if (!folder.empty() && folder != L"/")
        folder += L'/';
    return folder + baseName(input) + L"." + extension;
}

// Output i belongs to input i. Duplicates are kept: "/a/x.png" and "/b/x.png" get the same output
// in one directory, which the conversion run reports later.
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

namespace {

// Where a job's output lands, as the file system knows it: the file when it
// exists, else its folder and name, so that two paths of one new file meet.
std::string outputKey(const std::wstring& output)
{
    // The leading letter keeps the three kinds of key apart: an existing file, a name in an
    // existing folder, and a plain path when neither can be identified.
    if (const std::optional<FileIdentity> file = identity(output))
        return "f" + std::to_string(file->first) + ":" + std::to_string(file->second);
    const std::size_t slash = output.find_last_of(L'/');
    // For "/x.png" the slash is at 0, and the folder must be "/" and not an empty string.
    const std::wstring folder = slash == std::wstring::npos ? L"." : output.substr(0, slash == 0 ? 1 : slash);
    const std::string name = systemPath(slash == std::wstring::npos ? output : output.substr(slash + 1)).value_or("");
    if (const std::optional<FileIdentity> parent = identity(folder))
        return "d" + std::to_string(parent->first) + ":" + std::to_string(parent->second) + "/" + name;
    return "p" + systemPath(output).value_or("");
}

// Trakson files are read and written through the recognition engine, whose
// library, settings and last error the whole program shares.
bool needsEngine(const ConversionJob& job)
{
    return hasExtension(job.input, L"trak") || hasExtension(job.output, L"trak");
}

// The outcome of one job. A result whose done is still false belongs to a job that was not run,
// and it gives neither a success nor an error.
struct JobResult {
    bool done = false;
    bool converted = false;
    std::wstring error;
    // This job or an earlier one of the same output wrote the file.
    bool outputWritten = false;
};

// Holds references only, so the registries must outlive the threads that use them.
struct Registries {
    const ReaderRegistry& readers;
    const WriterRegistry& writers;
};

// One run over one job list. The counters and results are shared under mutex_, and changed_
// signals every change to them; inputs_ and earlierSameOutput_ are filled in the constructor and
// only read afterwards, so the workers need no lock for them.
class ConversionRun {
public:
    ConversionRun(const std::vector<ConversionJob>& jobs, std::size_t workers)
        : jobs_(jobs), workers_(workers), results_(jobs.size()), earlierSameOutput_(jobs.size(), none)
    {
        // Identified before anything is written, so the list describes the files as they were at
        // the start.
        for (const ConversionJob& job : jobs) {
            if (const std::optional<FileIdentity> file = identity(job.input))
                inputs_.push_back(*file);
        }
        std::map<std::string, std::size_t> lastOfOutput;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // Links each job to the nearest earlier one with the same output. For outputs A, B, A,
            // A the links are none, none, 0, 2.
            const auto [entry, added] = lastOfOutput.try_emplace(outputKey(jobs[i].output), i);
            if (!added) {
                earlierSameOutput_[i] = entry->second;
                entry->second = i;
            }
        }
    }

    ConversionSummary run(ConversionProgress& progress, const std::vector<Registries>& registries)
    {
        std::vector<std::thread> threads;
        threads.reserve(registries.size());
        ConversionSummary summary;
        summary.total = jobs_.size();
        try {
            for (const Registries& formats : registries)
                threads.emplace_back([this, formats] { work(formats); });
            summary.cancelled = !follow(progress);
        } catch (...) {
            // Also reached when a thread cannot be started. The threads already running must be
            // joined before the exception goes on, since destroying a joinable thread ends the
            // program.
            stop();
            for (std::thread& thread : threads)
                thread.join();
            throw;
        }
        // After a cancel the workers still finish the files they have claimed, and these count in
        // the summary. Once joined, the results can be read without the lock.
        stop();
        for (std::thread& thread : threads)
            thread.join();
        for (const JobResult& result : results_) {
            if (result.converted)
                ++summary.converted;
            else if (result.done)
                summary.errors.push_back(result.error);
        }
        return summary;
    }

private:
    static constexpr std::size_t none = SIZE_MAX;

    // Tells the progress of each file in order and lets the workers run up
    // to the files beside it; false when the progress stopped the run.
    bool follow(ConversionProgress& progress)
    {
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            // Called without the lock, so the workers carry on while the progress waits for an
            // answer from the user.
            if (!progress.proceed(i, conversionMessage(jobs_[i].input, jobs_[i].output)))
                return false;
            std::unique_lock lock(mutex_);
            // With 4 workers and 10 jobs, showing file 0 releases files 0 to 3, and showing file 1
            // adds file 4; the count is capped at 10.
            released_ = std::max(released_, std::min(jobs_.size(), i + workers_));
            changed_.notify_all();
            changed_.wait(lock, [&] { return results_[i].done; });
        }
        return true;
    }

    void stop()
    {
        // The flag changes under the lock, so a worker cannot test it, miss the notification and
        // then sleep on.
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    void work(const Registries& formats)
    {
        for (;;) {
            std::size_t i = 0;
            bool earlierWritten = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopped_ || next_ < released_; });
                // Tested before claiming, so files that were released but not yet claimed stay
                // untouched after a stop.
                if (stopped_)
                    return;
                i = next_++;
                // Claimed in order, so the earlier job of the same output is
                // running or done.
                if (const std::size_t earlier = earlierSameOutput_[i]; earlier != none) {
                    // Waits without looking at stopped_: the earlier job is already claimed by
                    // another worker, which finishes it even after a stop.
                    changed_.wait(lock, [&] { return results_[earlier].done; });
                    earlierWritten = results_[earlier].outputWritten;
                }
            }
            // Runs outside mutex_; holding it here would make the workers convert one file at a
            // time.
            JobResult result = convert(jobs_[i], earlierWritten, formats);
            result.done = true;
            // Passes the mark down the chain. If job 0 wrote the file and job 1 was refused, job 2
            // looks only at job 1 and must still learn of the write. If job 0 failed, job 1 may
            // try.
            result.outputWritten = earlierWritten || result.converted;
            const std::lock_guard lock(mutex_);
            results_[i] = std::move(result);
            changed_.notify_all();
        }
    }

    JobResult convert(const ConversionJob& job, bool earlierWritten, const Registries& formats)
    {
        JobResult result;
        const std::wstring failedWrite = L"Cannot convert file " + job.input + L" into file " + job.output + L": ";
        // Checked before the document is read, and by identity, so an output that is a link to an
        // input is refused too.
        if (contains(inputs_, identity(job.output))) {
            result.error = failedWrite + L"That file is one of the files to convert.";
            return result;
        }
        if (earlierWritten) {
            result.error = failedWrite + L"Another file of this conversion was written there.";
            return result;
        }
        // Once taken, the lock is held until the return, so the failure texts are also put
        // together before another job can use the engine.
        std::unique_lock engine(engineMutex_, std::defer_lock);
        if (needsEngine(job))
            engine.lock();
        // An exception that left the thread's function would end the whole program, so failures in
        // here become the error text of this file.
        try {
            Document document;
            if (!formats.readers.read(document, job.input)) {
                result.error = L"Cannot read file " + job.input + L": " + readFailure(formats.readers, job.input);
                return result;
            }
            if (!formats.writers.save(document, job.output)) {
                result.error = failedWrite + writeFailure(formats.writers, job.output);
                return result;
            }
        } catch (const std::bad_alloc&) {
            result.error = failedWrite + L"There is not enough memory.";
            return result;
        } catch (...) {
            // A worker's failure is the file's, never the program's.
            result.error = failedWrite + L"The conversion failed.";
            return result;
        }
        result.converted = true;
        return result;
    }

    // The caller's list, not a copy; it must outlive the run.
    const std::vector<ConversionJob>& jobs_;
    const std::size_t workers_;
    std::vector<FileIdentity> inputs_;
    std::vector<JobResult> results_;
    std::vector<std::size_t> earlierSameOutput_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Jobs below next_ are claimed and those from next_ up to released_ are free to claim; next_
    // never passes released_, nor released_ the number of jobs.
    std::size_t released_ = 0;
    std::size_t next_ = 0;
    bool stopped_ = false;
    std::mutex engineMutex_;
};

} // namespace

ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ConversionFormats& formats,
                               ConversionProgress& progress, unsigned workers)
{
    std::size_t count = workers != 0 ? workers : usableCores();
    // With 8 cores and 3 jobs this gives 3 workers; an empty job list still gives one, which is
    // stopped without claiming anything.
    count = std::max<std::size_t>(1, std::min(count, jobs.size()));
    std::vector<ReaderRegistry> readers;
    std::vector<WriterRegistry> writers;
    std::vector<Registries> registries;
    for (std::size_t i = 0; i < count; ++i) {
        readers.push_back(formats.readers());
        writers.push_back(formats.writers());
    }
    // A second loop, because growing the vectors above may move their elements and leave earlier
    // references dangling.
    for (std::size_t i = 0; i < count; ++i)
        registries.push_back({readers[i], writers[i]});
    return ConversionRun(jobs, count).run(progress, registries);
}

ConversionSummary convertFiles(const std::vector<ConversionJob>& jobs, const ReaderRegistry& readers,
                               const WriterRegistry& writers, ConversionProgress& progress)
{
    // With one worker, a file is released only once the progress has been told of it, so nothing
    // runs ahead.
    return ConversionRun(jobs, 1).run(progress, {Registries{readers, writers}});
}

SummaryMessage summaryMessage(const ConversionSummary& summary)
{
    const std::wstring cancelled = L"Conversion cancelled: " + std::to_wstring(summary.converted) + L" of "
                                   + std::to_wstring(summary.total) + L" files converted.";
    // Errors take precedence over a cancel: the caption is then "Error", and the cancelled line,
    // such as "2 of 5 files converted", opens the text.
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
