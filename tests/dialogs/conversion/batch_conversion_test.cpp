// The batch conversion without a window: output paths, the button rule, the
// conversion of real files of several formats, its failures with their
// reasons, the files it must never overwrite, cancelling and the summary.
#include "recognition/engine_formats.h"
#include "dialogs/conversion/batch_conversion.h"

#include "document/format_sources.h"
#include "recognition/engine_support.h"
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::widePath;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so comparisons are byte for byte. A file that cannot be
// opened gives an empty string, so two missing files would compare equal; callers expect known
// text or check existence first.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Answers every file with yes up to a stop index, and keeps the messages.
class RecordedProgress : public ConversionProgress {
public:
    // The default stop index is larger than any list of jobs can reach, so a recorder built
    // without an argument answers every file with yes.
    explicit RecordedProgress(std::size_t stopAt = SIZE_MAX) : stopAt_(stopAt) {}
    bool proceed(std::size_t index, const std::wstring& message) override
    {
        // The index is recorded before the answer is given, so the refused file appears too: a
        // stop index of 2 leaves 0, 1, 2.
        indexes.push_back(index);
        messages.push_back(message);
        // Only the one index is refused and a later one would get yes again. Indexes that end at
        // the stop index therefore show that the loop itself stopped asking.
        return index != stopAt_;
    }

    // Both vectors grow together, entry i belonging to the i-th call. They have no lock, so the
    // recorder relies on proceed being called by one thread at a time, also when several workers
    // convert.
    std::vector<std::size_t> indexes;
    std::vector<std::wstring> messages;

private:
    std::size_t stopAt_;
};

class BatchConversion : public ::testing::Test {
protected:
    // With workers_ 0, the one-worker loop on the fixture's registries;
    // otherwise that many workers with registries of their own.
    ConversionSummary run(const std::vector<ConversionJob>& jobs, ConversionProgress& progress)
    {
        if (workers_ == 0)
            return convertFiles(jobs, readers_, writers_, progress);
        return convertFiles(jobs, ConversionFormats{}, progress, workers_);
    }
    // For tests that look only at the summary; the progress they pass over answers yes to each
    // file.
    ConversionSummary run(const std::vector<ConversionJob>& jobs)
    {
        RecordedProgress progress;
        return run(jobs, progress);
    }
    // Only builds the name and creates nothing, so it also serves for inputs that must be missing
    // and outputs that are not written yet. Use write for a file that has to exist.
    std::wstring path(const std::string& name) const { return widePath(folder_.path() / name); }
    std::wstring write(const std::string& name, const std::string& bytes) const { return folder_.write(name, bytes); }
    // Sums the strokes over all pages, so the count does not depend on how a format divides a
    // document. An unreadable file counts as 0, which means that expecting a number above 0 also
    // proves that the file can be read back.
    std::size_t strokeCount(const std::wstring& file) const
    {
        Document document;
        if (!readers_.read(document, file))
            return 0;
        std::size_t count = 0;
        for (std::size_t i = 0; i < document.pageCount(); ++i)
            count += document.page(i).strokes.size();
        return count;
    }

    // Members are constructed in the order of their declaration, so the engine is set up before
    // the registries below are created and goes away after them. Keep it first.
    const qztest::ConfiguredEngine engine_;
    qztest::TempFolder folder_;
    const ReaderRegistry readers_ = createAllReaders();
    const WriterRegistry writers_ = createAllWriters();
    // One page with two strokes, the first of the points (1, 2) and (3, 4), the second of (5, 6)
    // alone. The tests that expect a stroke count of 2 rest on this text.
    const std::string qnf_ = "StartPage\nAddStroke\n1 2\n3 4\nAddStroke\n5 6\n";
    // Read by run at each call. Plain fixture tests keep 0; the parameterized fixture sets it in
    // its constructor, before the test body starts.
    unsigned workers_ = 0;
};

// The rules of the loop hold whatever the number of workers.
class BatchConversionOnWorkers : public BatchConversion, public ::testing::WithParamInterface<unsigned> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can be used
    // here. The member belongs to the base class, hence an assignment and not an initializer.
    BatchConversionOnWorkers() { workers_ = GetParam(); }
};

} // namespace

TEST(ConversionOutputPath, DirectoryNameAndExtension)
{
    // Only the last dot of the file name starts the extension, so archive.tar.gz keeps
    // archive.tar. A leading dot belongs to the name: .notes becomes .notes.qnf. Trailing slashes
    // of the directory collapse into one separator, while the root alone must still give /a.qnf
    // and a relative directory stays relative.
    const struct {
        const wchar_t* input;
        const wchar_t* directory;
        const wchar_t* expected;
    } cases[] = {
        {L"/in/a.pnt", L"", L"/app/a.qnf"},  // no directory: the application's
        {L"/in/b.unp", L"", L"/app/b.qnf"},
        {L"/in/c", L"", L"/app/c.qnf"},
        {L"/in/a.pnt", L"/out", L"/out/a.qnf"},
        {L"/in/a.pnt", L"/out//", L"/out/a.qnf"},
        {L"/in/a.pnt", L"/", L"/a.qnf"},
        {L"/in/a.pnt", L"out", L"out/a.qnf"},
        {L"/in/archive.tar.gz", L"/out", L"/out/archive.tar.qnf"},
        {L"/in.d/c", L"/out", L"/out/c.qnf"},  // a dot in a folder is no extension
        {L"/in/.notes", L"/out", L"/out/.notes.qnf"},
        {L"/in/..x.ink", L"/out", L"/out/..x.qnf"},
        {L"a.ink", L"/out", L"/out/a.qnf"},
        {L"/in/\u00E9t\u00E9.pnt", L"/o\u00F9", L"/o\u00F9/\u00E9t\u00E9.qnf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conversionOutputPath(c.input, c.directory, L"qnf", L"/app"), c.expected) << c.input;
    // The paths come out one per input, in order, without looking for clashes: two inputs named a
    // in different folders both map to /out/a.notes. Such a clash is turned down only when the
    // files are converted.
    EXPECT_EQ(conversionOutputPaths({L"/in/a.pnt", L"/x/a.dhw"}, L"/out", L"notes", L"/app"),
              (std::vector<std::wstring>{L"/out/a.notes", L"/out/a.notes"}));
    EXPECT_TRUE(conversionOutputPaths({}, L"/out", L"qnf", L"/app").empty());
}

TEST(ConversionOutputPath, ConvertOnlyWithOnePreviewLinePerInput)
{
    // Equal counts are not enough, since 0 and 0 leaves nothing to convert. Above that the counts
    // must match exactly: one preview line too few or too many both forbid the conversion.
    EXPECT_FALSE(canConvert(0, 0));
    EXPECT_TRUE(canConvert(1, 1));
    EXPECT_TRUE(canConvert(3, 3));
    EXPECT_FALSE(canConvert(3, 2));
    EXPECT_FALSE(canConvert(2, 3));
}

TEST_P(BatchConversionOnWorkers, ConvertsFilesOfEveryReadableFormat)
{
    std::vector<ConversionJob> jobs;
    std::vector<std::size_t> strokes;
    int n = 0;
    for (const quillane::testing::Source& source : quillane::testing::formatSources()) {
        // The running number keeps the stems apart. All outputs go to one folder with the
        // extension qnf, so two sources with the same stem would otherwise claim the same output
        // and the second would be refused.
        const std::wstring input = write(std::to_string(n++) + "_" + source.file, source.bytes);
        strokes.push_back(strokeCount(input));
        // strokeCount gives 0 for an unreadable file. Without this check an unreadable input and
        // an unreadable output would agree at 0 and the comparison after the run would prove
        // nothing.
        ASSERT_GT(strokes.back(), 0u) << source.name;
        jobs.push_back({input, conversionOutputPath(input, path("out"), L"qnf", L"")});
    }
    // The folder must exist before the run, because the conversion does not create missing output
    // folders; the failure test below checks that.
    fs::create_directory(folder_.path() / "out");
    RecordedProgress progress;
    const ConversionSummary summary = run(jobs, progress);
    // The streamed part is evaluated only when the expectation fails, that is when there is at
    // least one error, so front is not called on an empty list.
    EXPECT_TRUE(summary.errors.empty()) << summary.errors.front();
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.converted, jobs.size());
    EXPECT_EQ(summary.total, jobs.size());
    // An assertion and not an expectation: the loop below indexes the recorded calls by job.
    ASSERT_EQ(progress.messages.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(progress.indexes[i], i);
        EXPECT_EQ(progress.messages[i], L"Convert page " + jobs[i].input + L" to " + jobs[i].output);
        EXPECT_EQ(strokeCount(jobs[i].output), strokes[i]) << jobs[i].output;
    }
    EXPECT_EQ(summaryMessage(summary).text, L"All conversions succeeded");
}

TEST_P(BatchConversionOnWorkers, EachFailureIsListedWithItsReasonAndTheRestIsConverted)
{
    fs::create_directory(folder_.path() / "out");
    // A directory whose name ends in a readable extension, so the job fails because it is no file
    // and not because of an unknown format.
    fs::create_directory(folder_.path() / "folder.qnf");
    const std::wstring good = write("good.qnf", qnf_);
    const std::wstring garbage = write("garbage.pnt", "not a pen file");
    // The content is valid for another format; the extension alone makes this file unreadable.
    const std::wstring unknown = write("notes.xyz", qnf_);
    const std::wstring missing = path("missing.qnf");
    const std::wstring folder = path("folder.qnf");
    // The notes formats hold 16-bit coordinates; the old output stays.
    const std::wstring wide = write("wide.pnt", qztest::pntFile({{40000, 50000, {{20, 0, 0, 0, {{40000, 16}}}}}}));
    // An output that already exists. The job writing to it fails, and the check of its bytes after
    // the run shows that a failed conversion leaves the earlier file untouched.
    folder_.write("out/wide.notes", "old");
    // The same input may appear in several jobs: good stands in four of them, two with an output
    // that can be written and two without. Nine jobs thus give two conversions and seven errors.
    const std::vector<ConversionJob> jobs = {
        {garbage, path("out/garbage.qnf")},
        {good, path("out/good.qnf")},
        {unknown, path("out/notes.qnf")},
        {missing, path("out/missing.qnf")},
        {folder, path("out/folder.unp")},
        {wide, path("out/wide.notes")},
        {good, path("no such folder/good.qnf")},
        {good, path("out/good.abc")},
        {good, path("out/good.ink")},
    };
    const ConversionSummary summary = run(jobs);
    EXPECT_EQ(summary.converted, 2u);
    // The errors keep the order of the jobs and skip the successful ones. A reading error names
    // the input alone, a writing error names both input and output.
    const std::vector<std::wstring> expected = {
        L"Cannot read file " + garbage + L": The file is damaged or not in the format of its extension.",
        L"Cannot read file " + unknown + L": No format reads files of this kind.",
        L"Cannot read file " + missing + L": The file does not exist.",
        L"Cannot read file " + folder + L": This is not a file.",
        L"Cannot convert file " + wide + L" into file " + path("out/wide.notes")
            + L": The coordinate 40000 cannot be stored in this format.",
        L"Cannot convert file " + good + L" into file " + path("no such folder/good.qnf") + L": ",
        L"Cannot convert file " + good + L" into file " + path("out/good.abc")
            + L": No format writes files of this kind.",
    };
    ASSERT_EQ(summary.errors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A trailing space marks an expected text that is only a prefix. That is the case for the
        // missing output folder, where the wording of the reason is left open.
        if (expected[i].back() == L' ')  // the save routine words the reason
            EXPECT_EQ(summary.errors[i].substr(0, expected[i].size()), expected[i]);
        else
            EXPECT_EQ(summary.errors[i], expected[i]);
    }
    // Entry 5 is the prefix for the missing folder. The message must be longer than the prefix, so
    // some reason does follow the colon.
    EXPECT_GT(summary.errors[5].size(), expected[5].size());
    EXPECT_EQ(fileBytes(folder_.path() / "out/wide.notes"), "old");
    EXPECT_FALSE(fs::exists(folder_.path() / "no such folder"));
    EXPECT_FALSE(fs::exists(folder_.path() / "out/garbage.qnf"));
    EXPECT_EQ(strokeCount(path("out/good.qnf")), 2u);
    EXPECT_EQ(strokeCount(path("out/good.ink")), 2u);

    const SummaryMessage message = summaryMessage(summary);
    EXPECT_EQ(message.caption, L"Error");
    EXPECT_TRUE(message.error);
    // The heading takes one line and each error ends with its own line break, the last one
    // included.
    std::wstring text = L"Following errors occurred\n";
    for (const std::wstring& error : summary.errors)
        text += error + L"\n";
    EXPECT_EQ(message.text, text);
}

// Neither an input nor an output written earlier in the run is overwritten,
// whatever path leads to it; an unrelated existing file is replaced.
TEST_P(BatchConversionOnWorkers, NeverOverwritesAnInputOrAnEarlierOutput)
{
    fs::create_directories(folder_.path() / "one");
    fs::create_directories(folder_.path() / "two");
    fs::create_directories(folder_.path() / "out");
    // One stroke, against the two of qnf_. The different counts tell from which input an output
    // was written.
    const std::string unp = ".PEN_DOWN\n1 2\n.PEN_UP\n";
    const std::wstring self = write("self.qnf", qnf_);
    const std::wstring first = write("one/same.qnf", qnf_);
    // The same stem as the first file but another format and stroke count, so it shows if the
    // second job replaced the output of the first.
    const std::wstring second = write("two/same.unp", unp);
    const std::wstring early = write("early.unp", unp);
    const std::wstring later = write("early.qnf", qnf_);
    const std::wstring linked = write("linked.unp", unp);
    // The link has a different name and folder from the input. Comparing the path texts would miss
    // that writing through it reaches linked.unp.
    fs::create_symlink(folder_.path() / "linked.unp", folder_.path() / "out/link.unp");
    const std::wstring other = write("other.unp", unp);
    folder_.write("out/other.qnf", "unrelated");
    // The fourth job aims at an input whose own turn comes one job later. The check therefore has
    // to know the whole list of inputs before the first file is written, not just those already
    // handled.
    const std::vector<ConversionJob> jobs = {
        {self, path("./self.qnf")},             // onto itself, by another spelling
        {first, path("out/same.qnf")},
        {second, path("two/../out/same.qnf")},  // onto the output just written
        {early, path("early.qnf")},             // onto an input still to convert
        {later, path("out/later.qnf")},
        {linked, path("out/link.unp")},         // through a link onto the input
        {other, path("out/other.qnf")},
    };
    const ConversionSummary summary = run(jobs);
    const std::wstring isInput = L": That file is one of the files to convert.";
    const std::vector<std::wstring> expected = {
        L"Cannot convert file " + self + L" into file " + path("./self.qnf") + isInput,
        L"Cannot convert file " + second + L" into file " + path("two/../out/same.qnf")
            + L": Another file of this conversion was written there.",
        L"Cannot convert file " + early + L" into file " + path("early.qnf") + isInput,
        L"Cannot convert file " + linked + L" into file " + path("out/link.unp") + isInput,
    };
    EXPECT_EQ(summary.errors, expected);
    // The three are first, later and other; the remaining four jobs are refused, each with its own
    // error.
    EXPECT_EQ(summary.converted, 3u);
    // The refused jobs left these inputs byte for byte as they were.
    EXPECT_EQ(fileBytes(folder_.path() / "self.qnf"), qnf_);
    EXPECT_EQ(fileBytes(folder_.path() / "early.qnf"), qnf_);
    EXPECT_EQ(fileBytes(folder_.path() / "linked.unp"), unp);
    EXPECT_EQ(strokeCount(path("out/same.qnf")), 2u);  // the first one's
    EXPECT_EQ(strokeCount(path("out/later.qnf")), 2u);
    // One stroke comes from other.unp, so the unrelated text that stood there before has been
    // replaced.
    EXPECT_EQ(strokeCount(path("out/other.qnf")), 1u);
}

TEST_F(BatchConversion, CancellingStopsBeforeTheFileAndCountsTheConverted)
{
    std::vector<ConversionJob> jobs;
    for (const char* name : {"a", "b", "c", "d"})
        jobs.push_back({write(std::string(name) + ".qnf", qnf_), path(std::string(name) + ".unp")});
    // Files 0 and 1 are converted, file 2 is refused and file 3 is not asked about.
    RecordedProgress progress(2);
    const ConversionSummary summary = run(jobs, progress);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.converted, 2u);
    EXPECT_EQ(progress.indexes, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(fs::exists(folder_.path() / "b.unp"));
    EXPECT_FALSE(fs::exists(folder_.path() / "c.unp"));
    EXPECT_FALSE(fs::exists(folder_.path() / "d.unp"));
    const SummaryMessage message = summaryMessage(summary);
    EXPECT_EQ(message.caption, L"Conversion cancelled");
    EXPECT_EQ(message.text, L"Conversion cancelled: 2 of 4 files converted.");
    EXPECT_FALSE(message.error);

    // Cancelled at once, after a failure.
    jobs[0].input = path("missing.qnf");
    // File 0 now fails to read and file 1 is refused, so none is converted. The outputs a.unp and
    // b.unp left by the first run do not count, as the summary counts only its own run.
    RecordedProgress second(1);
    const SummaryMessage failed = summaryMessage(run(jobs, second));
    // An error outranks the cancelling in the caption, while the text gives both: first the count,
    // then the errors.
    EXPECT_EQ(failed.caption, L"Error");
    EXPECT_EQ(failed.text, L"Conversion cancelled: 0 of 4 files converted.\nFollowing errors occurred\nCannot read file "
                               + path("missing.qnf") + L": The file does not exist.\n");
}

// 0 takes the overload with the fixture's registries; 1 and 4 take the one with a worker count, so
// a single worker is tested on both paths.
INSTANTIATE_TEST_SUITE_P(OneOrMany, BatchConversionOnWorkers, ::testing::Values(0u, 1u, 4u));

// Many files on many workers: each output as one worker alone writes it, the
// failures and the progress in the files' order.
TEST_F(BatchConversion, ManyWorkersWriteWhatOneWritesAndReportInTheFilesOrder)
{
    fs::create_directory(folder_.path() / "one");
    fs::create_directory(folder_.path() / "many");
    const std::string unp = ".PEN_DOWN\n1 2\n3 4\n.PEN_UP\n.PEN_DOWN\n7 8\n.PEN_UP\n";
    const std::vector<std::wstring> extensions{L"ink", L"qnf", L"unp", L"notes"};
    std::vector<ConversionJob> one;
    std::vector<ConversionJob> many;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Every seventh file from 3 on is garbage: 3, 10 and so on up to 59, nine in all. Of the
        // others, even numbers are qnf and odd ones unp.
        const std::wstring input = i % 7 == 3 ? write(name + ".pnt", "not a pen file")
                                   : i % 2 == 0 ? write(name + ".qnf", qnf_)
                                                : write(name + ".unp", unp);
        // The four extensions take turns, so even files go to ink or unp and odd ones to qnf or
        // notes. No readable input is thus converted into its own format.
        const std::wstring& extension = extensions[static_cast<std::size_t>(i) % extensions.size()];
        one.push_back({input, conversionOutputPath(input, path("one"), extension, L"")});
        many.push_back({input, conversionOutputPath(input, path("many"), extension, L"")});
    }
    // workers_ is 0 here, so this is the plain loop whose files and errors serve as the reference.
    const ConversionSummary alone = run(one);
    RecordedProgress progress;
    const ConversionSummary together = convertFiles(many, ConversionFormats{}, progress, 8);
    EXPECT_EQ(together.converted, alone.converted);
    EXPECT_EQ(together.total, many.size());
    // Only reading fails here, and a read error names the input alone.
    EXPECT_EQ(alone.errors.size(), 9u);
    EXPECT_EQ(together.errors, alone.errors);
    ASSERT_EQ(progress.indexes.size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i) {
        EXPECT_EQ(progress.indexes[i], i);
        // Existence is compared first, so a file that failed in both runs is accepted and its
        // bytes are not compared.
        EXPECT_EQ(fs::exists(many[i].output), fs::exists(one[i].output)) << i;
        if (fs::exists(one[i].output))
            EXPECT_EQ(fileBytes(many[i].output), fileBytes(one[i].output)) << i;
    }
}

// The workers run at most one file each beyond the one on show: stopping
// leaves every later file alone.
TEST_F(BatchConversion, StoppingOnManyWorkersLeavesTheFilesAfterTheRunningOnes)
{
    std::vector<ConversionJob> jobs;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "s" + std::to_string(i);
        jobs.push_back({write(name + ".qnf", qnf_), path(name + ".unp")});
    }
    RecordedProgress progress(4);
    const ConversionSummary summary = convertFiles(jobs, ConversionFormats{}, progress, 2);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(progress.indexes, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    // These files were accepted before the stop, so their outputs must be there when the run
    // returns.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fs::exists(jobs[static_cast<std::size_t>(i)].output)) << i;
    for (int i = 5; i < 8; ++i)
        EXPECT_FALSE(fs::exists(jobs[static_cast<std::size_t>(i)].output)) << i;
    // A worker may have finished file 4 before the answer for it was no. Both outcomes are valid,
    // but the count must agree with what is on the disk: 5 with its output, 4 without.
    EXPECT_EQ(summary.converted, fs::exists(jobs[4].output) ? 5u : 4u);
    EXPECT_TRUE(summary.errors.empty());
}

TEST(ConversionSummaryMessage, SuccessOnlyWhenEveryFileWasConverted)
{
    // Only the counts are set; the error list and the cancelled flag keep their defaults, and
    // those must lead to the success message.
    ConversionSummary done;
    done.total = done.converted = 3;
    const SummaryMessage message = summaryMessage(done);
    EXPECT_EQ(message.caption, L"Conversions succeeded");
    EXPECT_EQ(message.text, L"All conversions succeeded");
    EXPECT_FALSE(message.error);
}
