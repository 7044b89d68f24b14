/*
 * Checks that saving through a WriterRegistry is all or nothing: the target gets the complete new
 * contents or stays as it was, with no stray file beside it. A scripted writer registered for
 * "tst" fails at a chosen step, and the tests then compare the folder's names and the file's bytes
 * with what should remain. Other tests use the registry from createAllWriters to check how a
 * path's extension picks the writer, that an unclaimed path creates nothing, and that permissions
 * and symbolic links survive a save.
 */
#include "recognition/engine_formats.h"
#include "document/writer_registry.h"
#include "io_support.h"
#include "temp_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillane;
using namespace quillane::testing;

namespace {

// Writes "new" and fails where it is told to.
class ScriptedWriter : public DocumentWriter {
public:
    // The steps at which a save can stop: Open fails before a stroke is written, Throw leaves from
    // inside the stroke, and Close fails after the data has gone out.
    enum class Failure { None, Open, Close, Throw };
    Failure failure = Failure::None;

    const wchar_t* extension() const override { return L"tst"; }
    const wchar_t* label() const override { return L"Test Files"; }
    bool open(const std::wstring& path) override
    {
        openUtf8Output(out_, path);
        // The stream is opened before the failure is looked at, so a scripted Open failure still
        // finds an output opened at the path the registry passed in.
        return failure != Failure::Open && outputReady(out_);
    }
    void startStroke() override
    {
        // The flush pushes the bytes out before the throw below, so the exception leaves a partly
        // written output behind and not an empty one.
        out_ << L"new" << std::flush;
        if (failure == Failure::Throw)
            throw std::runtime_error("engine gone");
    }
    bool close() override
    {
        // The problem text is recorded first, then failbit makes the stream itself bad, so the
        // failure reaches the caller through outputSaved as a real write error would.
        if (failure == Failure::Close) {
            reportProblem(L"The coordinate 1e+06 cannot be stored in this format.");
            out_.setstate(std::ios::failbit);
        }
        return outputSaved(out_);
    }

private:
    Utf8Output out_;
};

// Names are sorted because directory_iterator gives them in no fixed order, while the tests
// compare them with fixed lists.
std::vector<std::string> folderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One point gives one stroke, so startStroke runs once and a successful scripted save holds "new"
// exactly once.
void oneStroke(Document& document)
{
    buildDocument(document, [](DocumentBuilder& b) { b.addPoint(1, 1); });
}

} // namespace

TEST(WriterRegistry, ListsAndChoice)
{
    WriterRegistry writers = createAllWriters();
    // The extension is matched without regard to case: "QnF" finds the first writer in the list.
    EXPECT_EQ(writers.writerFor(L"/a/b.QnF"), writers.writers()[0].get());
    EXPECT_EQ(writers.writerFor(L"/a/b.ink"), writers.writers()[1].get());
    // Only an extension of the last path component counts: "folder.qnf/name" has none, and the
    // final dot of "a.qnf." leaves an empty one. "tst" is unknown here because the scripted writer
    // was not added.
    for (const wchar_t* path : {L"noextension", L"folder.qnf/name", L"a.qnf.", L"a.tst"})
        EXPECT_EQ(writers.writerFor(path), nullptr) << narrowToUtf8(path);
}

TEST(WriterRegistry, SaveReplacesTheFileOnlyWhenTheWholeFileWasWritten)
{
    using Failure = ScriptedWriter::Failure;
    struct Case {
        const char* name;
        Failure failure;
        bool existed;
        bool result;
        std::string after;  // empty: no file
    };
    const Case cases[] = {
        {"success replaces", Failure::None, true, true, "new"},
        {"success creates", Failure::None, false, true, "new"},
        {"open fails", Failure::Open, true, false, "old"},
        {"close fails", Failure::Close, true, false, "old"},
        {"close fails, nothing created", Failure::Close, false, false, ""},
    };
    for (const Case& c : cases) {
        qztest::TempFolder folder;
        if (c.existed)
            folder.write("doc.tst", "old");
        WriterRegistry writers;
        auto writer = std::make_unique<ScriptedWriter>();
        // The failure is set before add takes ownership; after the move this pointer is null.
        writer->failure = c.failure;
        writers.add(std::move(writer));
        Document document;
        oneStroke(document);
        EXPECT_EQ(writers.save(document, widePath(folder.path() / "doc.tst")), c.result) << c.name;
        if (c.after.empty()) {
            EXPECT_TRUE(folderNames(folder.path()).empty()) << c.name;
        } else {
            // Comparing the whole listing, not just the target, also catches a temporary file left
            // behind.
            EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"doc.tst"}) << c.name;
            EXPECT_EQ(fileBytes(folder.path() / "doc.tst"), c.after) << c.name;
        }
    }
}

TEST(WriterRegistry, AWriterThatThrowsLeavesTheOldFile)
{
    qztest::TempFolder folder;
    folder.write("doc.tst", "old");
    WriterRegistry writers;
    auto writer = std::make_unique<ScriptedWriter>();
    writer->failure = ScriptedWriter::Failure::Throw;
    writers.add(std::move(writer));
    Document document;
    oneStroke(document);
    // The exception must reach the caller with its type intact, although "new" was already flushed
    // when it was thrown; the checks below show that those bytes neither replaced "old" nor stayed
    // in the folder.
    EXPECT_THROW(writers.savePage(document.page(0), widePath(folder.path() / "doc.tst")), std::runtime_error);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"doc.tst"});
    EXPECT_EQ(fileBytes(folder.path() / "doc.tst"), "old");
}

TEST(WriterRegistry, ProblemsAreReportedAndClearedAtTheNextSave)
{
    qztest::TempFolder folder;
    WriterRegistry writers;
    writers.add(std::make_unique<ScriptedWriter>());
    // The registry owns the writer, so the test reaches it through the list; the cast holds
    // because a ScriptedWriter is the sole writer added.
    auto& writer = static_cast<ScriptedWriter&>(*writers.writers()[0]);
    Document document;
    oneStroke(document);
    writer.failure = ScriptedWriter::Failure::Close;
    EXPECT_FALSE(writers.save(document, widePath(folder.path() / "a.tst")));
    EXPECT_EQ(writer.problem(), L"The coordinate 1e+06 cannot be stored in this format.");
    writer.failure = ScriptedWriter::Failure::None;
    EXPECT_TRUE(writers.save(document, widePath(folder.path() / "a.tst")));
    EXPECT_TRUE(writer.problem().empty());

    // Files the save refuses: the problem names the file and the reason.
    std::filesystem::create_directory(folder.path() / "dir.tst");
    // A rename needs write permission on the folder, not on the file, so it could replace a 0444
    // file without complaint. The save has to refuse such a target by itself.
    folder.write("readonly.tst", "old");
    ::chmod((folder.path() / "readonly.tst").c_str(), 0444);
    struct Case {
        std::filesystem::path path;
        std::wstring reason;
    };
    const Case cases[] = {
        {folder.path() / "missing" / "a.tst",
         L"the folder \"" + widePath(folder.path() / "missing") + L"\" does not exist"},
        {folder.path() / "readonly.tst", L"the file is read-only"},
        {folder.path() / "dir.tst", L"it is a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writers.save(document, widePath(c.path)));
        EXPECT_EQ(writer.problem(), L"Cannot save \"" + widePath(c.path) + L"\": " + c.reason + L".");
    }
    EXPECT_EQ(fileBytes(folder.path() / "readonly.tst"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "dir.tst"));
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"a.tst", "dir.tst", "readonly.tst"}));
}

TEST(WriterRegistry, NoWriterNoFile)
{
    qztest::TempFolder folder;
    Document document;
    oneStroke(document);
    const WriterRegistry writers = createAllWriters();
    EXPECT_FALSE(writers.save(document, widePath(folder.path() / "a.xyz")));
    EXPECT_FALSE(writers.save(document, widePath(folder.path() / "noextension")));
    EXPECT_TRUE(folderNames(folder.path()).empty());
}

TEST(WriterRegistry, SavingKeepsPermissionsAndSymbolicLinks)
{
    qztest::TempFolder folder;
    const std::filesystem::path real = folder.path() / "real.qnf";
    folder.write("real.qnf", "old");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, folder.path() / "link.qnf");
    Document document;
    oneStroke(document);
    // Renaming a new file onto the link's name would turn the link into a regular file. The save
    // must follow the link and replace real.qnf instead.
    ASSERT_TRUE(createAllWriters().save(document, widePath(folder.path() / "link.qnf")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.qnf"));
    // The page's one point is (1, 1), so the box starts at 1 1 and its last two numbers are 0.
    EXPECT_EQ(fileBytes(real), "StartPage\nSetPageBox 1.000000 1.000000 0.000000 0.000000\nAddStroke\n1.000000 1.000000\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 a new file gets under the
    // common umask 022, so the mode must have been carried over.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"link.qnf", "real.qnf"}));
}
