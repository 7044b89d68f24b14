// Opening, walking and saving documents through the document operations,
// with a window that answers from queues.
#include "document_flows_support.h"
#include "recognition/recognition_context.h"

#include "settings/config_access.h"
#include "document/format_sources.h"
#include "document/io_support.h"
#include "recognition/engine_support.h"

#include <sys/stat.h>

using namespace quillane;
using namespace qztest;
using Answer = DocumentWindow::Answer;

namespace {

std::string bytesOf(const std::filesystem::path& path)
{
    return readBytes(path);
}

} // namespace

TEST_F(DocumentFlowsTest, SaveQuestionAnswers)
{
    // Nothing to save: no question.
    EXPECT_TRUE(flows_.confirmSave());
    EXPECT_TRUE(window_.shown.empty());

    const std::wstring a = qnf("a.qnf");
    ASSERT_TRUE(flows_.openFile(a));
    // The tests edit the page directly, so they also have to set the modified flag themselves.
    session_.currentPage().script.append(ScriptLine::fromText(L"Added"));
    session_.setModified(true);
    const std::string before = bytesOf(path("a.qnf"));

    window_.answers = {Answer::Cancel};
    EXPECT_FALSE(flows_.confirmSave());
    window_.answers = {Answer::No};
    // No lets the caller go on but leaves both the file and the flag as they are; the changes are
    // lost later, when another document replaces this one.
    EXPECT_TRUE(flows_.confirmSave());
    EXPECT_EQ(bytesOf(path("a.qnf")), before);
    EXPECT_TRUE(session_.modified());
    EXPECT_EQ(window_.shown, (std::vector<std::wstring>{L"Save " + a + L"?: Save your changes?",
                                                         L"Save " + a + L"?: Save your changes?"}));
    // Yes saves to the file it came from.
    window_.answers = {Answer::Yes};
    EXPECT_TRUE(flows_.confirmSave());
    EXPECT_NE(bytesOf(path("a.qnf")).find("Added"), std::string::npos);
    EXPECT_FALSE(session_.modified());

    // A new document has no file: Yes asks for one; cancelling it stops.
    flows_.newDocument();
    // newDocument ran on a saved session and so asked nothing. The flag set here is what makes the
    // next confirmSave ask.
    session_.setModified(true);
    window_.answers = {Answer::Yes};
    window_.files = {std::nullopt};
    // Cancelling the file dialog has the same effect as cancelling the question: the caller must
    // not go on, since nothing was saved.
    EXPECT_FALSE(flows_.confirmSave());
    EXPECT_EQ(window_.shown.back(), L"Save unnamed?: Save your changes?");
    window_.answers = {Answer::Yes};
    window_.choose(path("new.qnf"));
    EXPECT_TRUE(flows_.confirmSave());
    EXPECT_TRUE(std::filesystem::exists(path("new.qnf")));
}

TEST_F(DocumentFlowsTest, OpeningReplacesTheDocumentAndListsItsFolder)
{
    const std::wstring a = qnf("a.qnf", 2);
    qnf("b.qnf");
    folder_.write("c.txt", "no reader takes this");
    ASSERT_TRUE(flows_.openFile(a));
    EXPECT_EQ(session_.document().pageCount(), 2u);
    EXPECT_EQ(shownFile(), L"a");
    EXPECT_EQ(session_.name(), a);
    EXPECT_EQ(session_.path(), a);
    EXPECT_FALSE(session_.modified());
    // The window drops its per-document state once for each document that is installed, which is
    // what the counter follows in later tests.
    EXPECT_EQ(window_.forgotten, 1);
    EXPECT_EQ(window_.history, std::vector<std::wstring>{a});
    // Opening a single file moves the working folder of the whole process, which is why the
    // fixture restores it.
    EXPECT_EQ(std::filesystem::current_path(), folder_.path());
    // A reference, so the checks further down see the list as the moves change it.
    const DocumentSession::FileList& list = session_.fileList();
    EXPECT_EQ(list.reader, &sharedDirReader());
    EXPECT_FALSE(list.fromListFile);
    EXPECT_EQ(list.index, 0);
    // The folder holds three files, but c.txt has no reader and is not counted.
    EXPECT_EQ(list.count, 2);

    // Walking the folder: the last file has no next.
    ASSERT_TRUE(flows_.openNextFile());
    EXPECT_EQ(shownFile(), L"b");
    EXPECT_EQ(session_.path(), wide("b.qnf"));
    EXPECT_EQ(session_.name(), wide("b.qnf"));
    EXPECT_EQ(list.index, 1);
    // Running past the end returns false without a box, as the empty record at the end of the test
    // confirms. A file that fails to load is reported instead.
    EXPECT_FALSE(flows_.openNextFile());
    flows_.openPreviousFile();
    EXPECT_EQ(shownFile(), L"a");
    EXPECT_TRUE(flows_.openFileAt(1));
    EXPECT_EQ(shownFile(), L"b");
    // Moves do not enter the history.
    EXPECT_EQ(window_.history, std::vector<std::wstring>{a});
    EXPECT_TRUE(window_.shown.empty());
}

TEST_F(DocumentFlowsTest, ARelativePathIsKeptAbsolute)
{
    qnf("a.qnf");
    std::filesystem::current_path(folder_.path());
    // The folder "sub" does not exist, so the path has to be reduced to its plain form before it
    // is used. The same form lets the file be found in its folder's list, at index 0.
    ASSERT_TRUE(flows_.openFile(L"./sub/../a.qnf"));
    EXPECT_EQ(session_.path(), wide("a.qnf"));
    EXPECT_EQ(session_.fileList().count, 1);
    EXPECT_EQ(session_.fileList().index, 0);
}

TEST_F(DocumentFlowsTest, AFileNoReaderTakesChangesNothing)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf")));
    session_.setModified(true);
    const int forgotten = window_.forgotten;
    // The third path is the temporary folder itself with a trailing separator, so a folder is
    // covered along with an unknown extension and a file that does not exist.
    for (const std::wstring& bad : {folder_.write("x.unknownext", "data"), wide("missing.qnf"), wide("")}) {
        // The document stays modified through all three rounds, so each attempt asks again and
        // needs its own answer.
        window_.answers = {Answer::No};
        window_.shown.clear();
        // Unreadable means that no reader accepted the path. An open that stops with a reason
        // gives Failed instead, and its message carries that reason.
        EXPECT_EQ(flows_.open(bad), DocumentFlows::OpenResult::Unreadable);
        EXPECT_EQ(window_.shown.back(), L"Error: " + bad + L"\n\nCannot read this file!");
        EXPECT_EQ(shownFile(), L"a");
        EXPECT_EQ(session_.path(), wide("a.qnf"));
        EXPECT_TRUE(session_.modified());
        // The list is closed; the count stays for the status bar.
        EXPECT_EQ(session_.fileList().reader, nullptr);
        EXPECT_EQ(session_.fileList().count, 1);
    }
    EXPECT_EQ(window_.forgotten, forgotten);
    EXPECT_EQ(window_.history.size(), 1u);
}

TEST_F(DocumentFlowsTest, CancellingTheSaveQuestionKeepsEverything)
{
    const std::wstring a = qnf("a.qnf");
    const std::wstring b = qnf("b.qnf");
    ASSERT_TRUE(flows_.openFile(a));
    session_.setModified(true);
    window_.answers = {Answer::Cancel};
    // The question comes before anything is read or closed, so declining leaves the pages and the
    // flag alone.
    EXPECT_EQ(flows_.open(b), DocumentFlows::OpenResult::Declined);
    EXPECT_EQ(shownFile(), L"a");
    EXPECT_TRUE(session_.modified());
    // A recent file whose open was cancelled keeps its entry.
    window_.answers = {Answer::Cancel};
    // The result says whether the entry may stay in the history, not whether the file was opened:
    // here it is true although a is still shown.
    EXPECT_TRUE(flows_.openRecentFile(b));
    // No opens it without saving.
    window_.answers = {Answer::No};
    EXPECT_TRUE(flows_.openRecentFile(b));
    EXPECT_EQ(shownFile(), L"b");
    EXPECT_EQ(bytesOf(path("a.qnf")).find("Added"), std::string::npos);
}

TEST_F(DocumentFlowsTest, RecentFilesThatAreGoneOrUnreadableLeaveTheHistory)
{
    const std::wstring a = qnf("a.qnf");
    EXPECT_TRUE(flows_.openRecentFile(a));
    // False tells the caller to remove the entry from its list of recent files.
    EXPECT_FALSE(flows_.openRecentFile(wide("deleted.qnf")));
    EXPECT_FALSE(flows_.openRecentFile(folder_.write("x.unknownext", "")));
    // A list file that is gone fails with a reason, and leaves too.
    EXPECT_FALSE(flows_.openRecentFile(wide("gone.dbd")));
    EXPECT_EQ(window_.shown.back(),
              L"Error: Cannot open file " + wide("gone.dbd") + L". Failed to load file " + wide("gone.dbd"));
}

TEST_F(DocumentFlowsTest, AnOpenThatFailsWithAReasonReportsFailure)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf")));
    const int forgotten = window_.forgotten;
    // A missing list file raises an error with a reason, where a missing qnf file is merely
    // refused by the readers. openFile gives false for both.
    EXPECT_EQ(flows_.open(wide("gone.dbd")), DocumentFlows::OpenResult::Failed);
    EXPECT_FALSE(flows_.openFile(wide("gone.dbd")));
    EXPECT_EQ(shownFile(), L"a");
    EXPECT_EQ(window_.forgotten, forgotten);
    EXPECT_EQ(window_.history.size(), 1u);
    // A failed open still closes the folder's list, so Next has nothing to walk afterwards
    // although a remains shown.
    EXPECT_EQ(session_.fileList().reader, nullptr);
}

TEST_F(DocumentFlowsTest, AFailureWhileInstallingLeavesNoOldHistoryOrPath)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf")));
    const int forgotten = window_.forgotten;
    // Replaces the fixture's switch with one that throws when a kind is activated. Only a file
    // with a "SetMode" line reaches it, so the failure comes after the new pages are in place.
    setKindSwitch({[] { return std::vector<std::wstring>{L"Text"}; },
                   [](const std::wstring&) { throw std::runtime_error("the window could not be rebuilt"); }, nullptr});
    const std::wstring b = qnf("b.qnf", 1, "SetMode Text\n");
    EXPECT_EQ(flows_.open(b), DocumentFlows::OpenResult::Failed);
    EXPECT_EQ(window_.shown.back(), L"Error: Cannot open file " + b + L". the window could not be rebuilt");
    // The pages are b's: so are the path the next save writes to and the
    // undo history (emptied).
    EXPECT_EQ(shownFile(), L"b");
    EXPECT_EQ(session_.path(), b);
    EXPECT_FALSE(session_.modified());
    // The count rises although the open failed, because undo steps for a's pages must not be
    // applied to b's.
    EXPECT_EQ(window_.forgotten, forgotten + 1);
}

TEST_F(DocumentFlowsTest, AMoveThatFailsKeepsThePositionConsistent)
{
    qnf("a.qnf");
    // A folder with a readable extension passes the listing, which goes by name, and then fails
    // when it is loaded.
    std::filesystem::create_directory(path("b.qnf"));  // listed, never read
    qnf("c.qnf");
    ASSERT_TRUE(flows_.openFile(wide("a.qnf")));
    const DocumentSession::FileList& list = session_.fileList();
    ASSERT_EQ(list.count, 3);
    // Next fails on b as often as it is asked, and never skips to c.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(flows_.openNextFile());
        EXPECT_EQ(window_.shown.back(), L"Loading failed (no parent): Loading next failed");
        // The index has to move after a successful load and not before. Had the first attempt left
        // it at 1, the second would open c.
        EXPECT_EQ(list.index, 0);
        EXPECT_EQ(shownFile(), L"a");
    }
    EXPECT_FALSE(flows_.openFileAt(1));
    EXPECT_EQ(window_.shown.back(), L"Loading failed (no parent): Loading file which index is 1 failed");
    // An index outside the list ends in the same message as a file that cannot be read; the number
    // shown counts from 0.
    EXPECT_FALSE(flows_.openFileAt(7));
    EXPECT_EQ(window_.shown.back(), L"Loading failed (no parent): Loading file which index is 7 failed");
    ASSERT_TRUE(flows_.openFileAt(2));
    EXPECT_EQ(shownFile(), L"c");
    // The same rule holds going back: from index 2 the failing b is tried twice, and c stays shown
    // at index 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        flows_.openPreviousFile();
        EXPECT_EQ(window_.shown.back(), L"Loading failed (no parent): Loading previous failed");
        EXPECT_EQ(list.index, 2);
        EXPECT_EQ(shownFile(), L"c");
    }
}

TEST_F(DocumentFlowsTest, ListMovesAskToSaveFirst)
{
    qnf("a.qnf");
    qnf("b.qnf");
    ASSERT_TRUE(flows_.openFile(wide("a.qnf")));
    session_.setModified(true);
    window_.answers = {Answer::Cancel};
    EXPECT_FALSE(flows_.openNextFile());
    EXPECT_EQ(shownFile(), L"a");
    EXPECT_TRUE(session_.modified());
    // After No the move goes ahead, and the newly loaded b starts unmodified, so the discarded
    // changes of a do not mark it.
    window_.answers = {Answer::No};
    EXPECT_TRUE(flows_.openNextFile());
    EXPECT_EQ(shownFile(), L"b");
    EXPECT_FALSE(session_.modified());
    session_.setModified(true);
    window_.answers = {Answer::Cancel};
    flows_.openPreviousFile();
    EXPECT_EQ(shownFile(), L"b");

    // By index: the question, then the dialog from the current position.
    window_.answers = {Answer::No};
    // The dialog counts from 1 while the list counts from 0: at index 1 it shows "2 of 2", and the
    // answer 1 opens index 0, which is a.
    window_.indices = {1};
    flows_.openFileByIndex();
    EXPECT_EQ(window_.shown.back(), L"Open File By Index: 2 of 2");
    EXPECT_EQ(shownFile(), L"a");
    window_.indices = {std::nullopt};
    // No save answer is queued, since a was just loaded and is unmodified; a question here would
    // fail the test.
    flows_.openFileByIndex();
    EXPECT_EQ(shownFile(), L"a");

    // Without a list nothing moves and nothing is asked.
    flows_.closeList();
    EXPECT_FALSE(flows_.openNextFile());
    EXPECT_FALSE(flows_.openFileAt(1));
    flows_.openFileByIndex();
    EXPECT_EQ(shownFile(), L"a");
}

TEST_F(DocumentFlowsTest, AListFileWithItsScripts)
{
    qnf("a.qnf");
    qnf("b.qnf");
    const std::string slashes(20, '/');
    // A list line is a path, optionally followed by a tab and a label. The first entry has a label
    // and the second has none, which shows in the session name later on.
    const std::wstring list = folder_.write("list.dbd", path("a.qnf").string() + "\tfirst\n"
                                                            + path("b.qnf").string() + "\n");
    // The companion file takes the list's full name plus ".script_list". Lines that start with
    // twenty slashes separate its blocks, even with text after the slashes. The block headed
    // "SESSION CODE" goes to the session script, and the other two go to the files in list order.
    folder_.write("list.dbd.script_list", "AddActiveBox 0 0 10 10\n" + slashes + "\nSESSION CODE\nAddResDir res\n"
                                              + slashes + " rest\nSetMode Text\nA|B\n");
    std::filesystem::create_directory(path("elsewhere"));
    // Moved away from the files beforehand, so that a change of the working folder by the list
    // would be noticed.
    std::filesystem::current_path(path("elsewhere"));

    ASSERT_TRUE(flows_.openFile(list));
    const DocumentSession::FileList& files = session_.fileList();
    EXPECT_TRUE(files.fromListFile);
    EXPECT_EQ(files.count, 2);
    EXPECT_EQ(files.index, 0);
    // The file's page script gets its block; the path is the file's own.
    EXPECT_EQ(pageScript(), (std::vector<std::wstring>{L"File a", L"AddActiveBox 0 0 10 10"}));
    EXPECT_EQ(session_.path(), wide("a.qnf"));
    // The name joins the list, the file and the label with " - "; b has no label and ends after
    // its path.
    EXPECT_EQ(session_.name(), list + L" - " + wide("a.qnf") + L" - first");
    ASSERT_EQ(sessionScript_.size(), 1u);
    EXPECT_EQ(sessionScript_.begin()->toText(), L"AddResDir res");
    // A list's files do not move the working folder, and the list does not
    // enter the history.
    EXPECT_EQ(std::filesystem::current_path(), path("elsewhere"));
    EXPECT_TRUE(window_.history.empty());

    // The block's text goes in as script text: "|" splits lines.
    ASSERT_TRUE(flows_.openNextFile());
    // The third block goes to the second file: the session block in between does not use up a
    // place in the list.
    EXPECT_EQ(pageScript(), (std::vector<std::wstring>{L"File b", L"SetMode Text", L"A", L"B"}));
    EXPECT_EQ(session_.path(), wide("b.qnf"));
    EXPECT_EQ(session_.name(), list + L" - " + wide("b.qnf"));
    // Its "SetMode" came after the file was installed.
    EXPECT_TRUE(activated_.empty());

    // Opening a single file leaves the list.
    ASSERT_TRUE(flows_.openFile(wide("a.qnf")));
    EXPECT_FALSE(files.fromListFile);
    EXPECT_EQ(files.reader, &sharedDirReader());
}

TEST_F(DocumentFlowsTest, ListsWithMissingOrUnreadableFiles)
{
    qnf("a.qnf");
    qnf("c.qnf");
    const std::wstring list = folder_.write("list.dbd", path("a.qnf").string() + "\n" + path("missing.qnf").string()
                                                            + "\n" + path("c.qnf").string() + "\n");
    ASSERT_TRUE(flows_.openFile(list));
    // The missing file keeps its place in the list, so Next stops at it and c has to be reached by
    // its index, 2.
    EXPECT_FALSE(flows_.openNextFile());
    EXPECT_EQ(window_.shown.back(), L"Loading failed (no parent): Loading next failed");
    EXPECT_EQ(session_.fileList().index, 0);
    EXPECT_EQ(shownFile(), L"a");
    ASSERT_TRUE(flows_.openFileAt(2));
    EXPECT_EQ(shownFile(), L"c");
    EXPECT_EQ(session_.path(), wide("c.qnf"));

    // A list whose first file cannot be read does not open.
    const std::wstring broken = folder_.write("broken.dbd", path("missing.qnf").string() + "\n");
    // Opening a list also means loading its first file; when that fails, the error names the list
    // and not the missing file.
    EXPECT_FALSE(flows_.openFile(broken));
    EXPECT_EQ(window_.shown.back(), L"Error: " + broken + L"\n\nCannot read this file!");
    EXPECT_EQ(shownFile(), L"c");
    EXPECT_EQ(session_.fileList().reader, nullptr);

    // A list that names no file says so, and leaves the document.
    const std::wstring empty = folder_.write("empty.dbd", "\n");
    window_.shown.clear();
    // An empty list counts as opened, hence true, although a box is shown and c stays on the
    // screen with a list of 0 files.
    EXPECT_TRUE(flows_.openFile(empty));
    EXPECT_EQ(window_.shown, std::vector<std::wstring>{L"Error: " + empty + L" contains no document"});
    EXPECT_EQ(shownFile(), L"c");
    EXPECT_EQ(session_.fileList().count, 0);

    // A companion file that cannot be read is said; the list opens without it.
    std::filesystem::create_directory(path("list.dbd.script_list"));
    sessionScript_.append(ScriptLine::fromText(L"Kept"));
    window_.shown.clear();
    ASSERT_TRUE(flows_.openFile(list));
    EXPECT_EQ(window_.shown, std::vector<std::wstring>{L"Error: " + list + L".script_list\n\nCannot read this file!"});
    EXPECT_EQ(pageScript(), std::vector<std::wstring>{L"File a"});
    // The line added before opening is still there: the session script is left alone when its
    // replacement could not be read.
    EXPECT_EQ(sessionScript_.size(), 1u);
}

TEST_F(DocumentFlowsTest, ScriptsFromAListCannotChooseTheEngineLibrary)
{
    qnf("a.qnf");
    const std::wstring list = folder_.write("list.dbd", path("a.qnf").string() + "\n");
    // The same line stands in the block of the first file and in the session block, so both ways
    // into a script are covered.
    folder_.write("list.dbd.script_list", "LoadDravelinEngine /tmp/other.so\n////////////////////\nSESSION CODE\n"
                                          "LoadDravelinEngine /tmp/other.so\n");
    ASSERT_TRUE(flows_.openFile(list));
    // They come in as written; the page's recognition refuses them.
    const std::vector<const Script*> scripts = {&session_.currentPage().script, &sessionScript_};
    for (const Script* script : scripts) {
        ASSERT_EQ(script->lines.back().toText(), L"LoadDravelinEngine /tmp/other.so");
        // Written out as try and catch because the message is compared, not just the fact that
        // something is thrown.
        try {
            recognitionOf(session_.currentPage()).setEngineLibraryPath(script->lines.back());
            ADD_FAILURE() << "the library was taken";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "LoadDravelinEngine /tmp/other.so: engine library not allowed!");
        }
    }
}

TEST_F(DocumentFlowsTest, TheFirstSetModeLineOfTheFirstPageChoosesTheKind)
{
    // The name is passed on as written, so "math" activates a kind listed as "Math". The status
    // field is emptied on success, gets a message for an unknown kind, and stays as it was when no
    // line matches.
    const struct {
        const char* name;
        std::string lines;
        std::vector<std::wstring> activated;
        std::wstring status;
    } cases[] = {
        {"a kind, any case", "setmode math\n", {L"math"}, L""},
        {"a name no kind bears", "SetMode Nothing\n", {}, L"Failed to set current mode to Nothing"},
        {"only the first", "SetMode Text\nSetMode Math\n", {L"Text"}, L""},
        {"blanks around the name", "SETMODE   Math  \n", {L"Math"}, L""},
        {"not a SetMode line", "Set_Mode Math\nSetModes Math\n", {}, L"untouched"},
    };
    for (const auto& c : cases) {
        activated_.clear();
        // Preset so that an emptied field and one that was not set can be told apart.
        window_.status[0] = L"untouched";
        ASSERT_TRUE(flows_.openFile(qnf("mode.qnf", 1, c.lines))) << c.name;
        EXPECT_EQ(activated_, c.activated) << c.name;
        EXPECT_EQ(window_.status[0], c.status) << c.name;
    }
    // A "SetMode" line on page 2 is not applied at opening.
    activated_.clear();
    // Written directly because qnf adds its extra lines to the first page.
    folder_.write("second.qnf", "StartPage\nStartPage\nSetMode Math\n");
    ASSERT_TRUE(flows_.openFile(wide("second.qnf")));
    EXPECT_TRUE(activated_.empty());
    session_.setCurrentPageIndex(1);
    // The mode of a later page takes effect when the page is current and this is called. The
    // chosen kind is also stored in the settings, under the key read below.
    flows_.applyPageMode();
    EXPECT_EQ(activated_, std::vector<std::wstring>{L"Math"});
    EXPECT_EQ(readConfigString(store_.store(), "QuillaneExtension", L""), L"Math");
}

TEST_F(DocumentFlowsTest, NewDocument)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf", 3)));
    session_.setCurrentPageIndex(2);
    session_.setModified(true);
    window_.answers = {Answer::Cancel};
    // Cancel keeps all three pages, since the question comes before the document is replaced.
    flows_.newDocument();
    EXPECT_EQ(session_.document().pageCount(), 3u);

    window_.answers = {Answer::No};
    const int forgotten = window_.forgotten;
    flows_.newDocument();
    EXPECT_EQ(session_.document().pageCount(), 1u);
    EXPECT_TRUE(session_.currentPage().strokes.empty());
    EXPECT_EQ(session_.currentPageIndex(), 0u);
    EXPECT_EQ(session_.name(), L"unnamed");
    EXPECT_EQ(session_.path(), L"");
    EXPECT_FALSE(session_.modified());
    EXPECT_EQ(window_.forgotten, forgotten + 1);
    EXPECT_EQ(session_.fileList().reader, nullptr);
    EXPECT_EQ(session_.fileList().index, 0);
    // With no list open, the position falls back to index 0 of 1.
    EXPECT_EQ(session_.fileList().count, 1);
    // Save acts as Save As.
    window_.files = {std::nullopt};
    // The new document is unmodified and the command still opens the dialog: what decides is the
    // empty path, not the flag.
    flows_.saveCommand();
    EXPECT_EQ(window_.requests.back().message, L"Save As");
}

TEST_F(DocumentFlowsTest, SaveWritesBackInTheFormatOfTheFile)
{
    for (const char* name : {"a.qnf", "a.unp"}) {
        Document source(1);
        source.page(0).strokes.append(Stroke{{1, 2}, {3, 4}});
        // The first version is written by the session's writers, so the file exists in the format
        // that its extension selects before the document operations touch it.
        ASSERT_TRUE(session_.writers().save(source, wide(name)));
        ASSERT_TRUE(flows_.openFile(wide(name))) << name;
        session_.currentPage().strokes.append(Stroke{{5, 6}, {7, 8}});
        session_.setModified(true);
        flows_.saveCommand();
        EXPECT_FALSE(session_.modified()) << name;
        EXPECT_EQ(window_.history.front(), wide(name));
        ASSERT_TRUE(flows_.openFile(wide(name))) << name;
        // Two strokes after reopening mean that the file was rewritten whole in a format its own
        // reader accepts: one from the source and one added here.
        EXPECT_EQ(session_.currentPage().strokes.size(), 2u) << name;
    }
}

TEST_F(DocumentFlowsTest, SaveAs)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf")));
    session_.setModified(true);
    // The dialog proposes the file's name in its folder, until a save
    // elsewhere gives the folder.
    window_.choose(path("out/b.unp"));
    std::filesystem::create_directory(path("out"));
    EXPECT_TRUE(flows_.saveAs());
    DocumentWindow::FileRequest request = window_.requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.message, L"Save As");
    // No save has been recorded in the settings yet, so the dialog starts in the folder of the
    // open document.
    EXPECT_EQ(request.folder, quillane::widenUtf8(folder_.path().string()));
    EXPECT_EQ(request.fileName, L"a.qnf");
    EXPECT_EQ(request.wildcard, session_.writers().saveFilter());
    // After Save As the name is the bare file name, whereas opening a file sets it to the full
    // path.
    EXPECT_EQ(session_.name(), L"b.unp");
    EXPECT_EQ(session_.path(), wide("out/b.unp"));
    EXPECT_FALSE(session_.modified());
    EXPECT_EQ(window_.history.front(), wide("out/b.unp"));
    EXPECT_EQ(getLastSavedInkDir(store_.store()), wide("out"));
    Document back;
    // Reading the file back with the readers shows that the new extension chose the format, not
    // that of a.qnf.
    ASSERT_TRUE(session_.readers().read(back, wide("out/b.unp")));
    EXPECT_EQ(back.page(0).strokes.size(), 1u);

    window_.choose(path("c.qnf"));
    flows_.saveAsCommand();
    EXPECT_EQ(window_.requests.back().folder, wide("out"));
    EXPECT_EQ(window_.requests.back().fileName, L"b.unp");

    // Cancelled: nothing changes.
    session_.setModified(true);
    window_.files = {std::nullopt};
    EXPECT_FALSE(flows_.saveAs());
    // The path is still that of the save before; the cancelled dialog took nothing from the
    // request.
    EXPECT_EQ(session_.path(), wide("c.qnf"));
    EXPECT_TRUE(session_.modified());
}

TEST_F(DocumentFlowsTest, AFailedSaveKeepsTheFileAndTheChanges)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf")));
    const std::string before = bytesOf(path("a.qnf"));
    session_.currentPage().strokes.append(Stroke{{5, 6}});
    session_.setModified(true);
    // No write bit: refused even where the process could write anyway.
    ::chmod(path("a.qnf").c_str(), 0444);
    EXPECT_FALSE(flows_.save());
    ::chmod(path("a.qnf").c_str(), 0644);
    EXPECT_EQ(bytesOf(path("a.qnf")), before);
    EXPECT_TRUE(session_.modified());
    // Compares the beginning only, because the rest is a reason whose wording depends on the
    // system. rfind with position 0 gives 0 when the text starts with the prefix.
    EXPECT_EQ(window_.shown.back().rfind(L"Error: " + wide("a.qnf") + L"\n\nCannot write to this file!\n\n", 0), 0u);
    EXPECT_EQ(window_.history.size(), 1u);

    // Save As to a name no writer takes: the new name stays, the file is
    // not written and the document stays modified.
    window_.choose(path("a.unknownext"));
    EXPECT_FALSE(flows_.saveAs());
    EXPECT_EQ(window_.shown.back(), L"Error: " + wide("a.unknownext") + L"\n\nCannot write to this file!");
    EXPECT_EQ(session_.name(), L"a.unknownext");
    // The path changes before the writing is tried, so after this failure a plain save would go to
    // the new name and not to a.qnf.
    EXPECT_EQ(session_.path(), wide("a.unknownext"));
    EXPECT_TRUE(session_.modified());
    EXPECT_FALSE(std::filesystem::exists(path("a.unknownext")));

    // What a format cannot hold is said, and the file that was there stays.
    folder_.write("wide.notes", "earlier notes");
    // This stroke stays in the document, so it is the coordinate 40000 that the save below is
    // refused for.
    session_.currentPage().strokes.append(Stroke{{40000, 1}});
    window_.choose(path("wide.notes"));
    EXPECT_FALSE(flows_.saveAs());
    EXPECT_EQ(window_.shown.back(), L"Error: " + wide("wide.notes")
                                        + L"\n\nCannot write to this file!\n\nThe coordinate 40000 cannot be stored in "
                                          L"this format.");
    EXPECT_EQ(bytesOf(path("wide.notes")), "earlier notes");
}

TEST_F(DocumentFlowsTest, SavePageAsWritesThePageAlone)
{
    ASSERT_TRUE(flows_.openFile(qnf("notes.qnf", 3)));
    session_.setCurrentPageIndex(2);
    session_.setModified(true);
    window_.choose(path("page.qnf"));
    flows_.savePageAs();
    // A reference into the recorded requests, valid until another dialog adds to them; the checks
    // on it come before the next savePageAs.
    const DocumentWindow::FileRequest& request = window_.requests.back();
    EXPECT_EQ(request.message, L"Save Page As");
    EXPECT_EQ(request.folder, L"");
    // The proposed name adds the page number counted from 1 before the extension: index 2 of
    // notes.qnf gives notes_p3.qnf.
    EXPECT_EQ(request.fileName, L"notes_p3.qnf");
    EXPECT_EQ(request.wildcard, session_.writers().saveFilter());
    Document page;
    ASSERT_TRUE(session_.readers().read(page, wide("page.qnf")));
    ASSERT_EQ(page.pageCount(), 1u);
    EXPECT_EQ(page.page(0).script.begin()->toText(), L"File notes/3");
    // The document's own state stays.
    EXPECT_TRUE(session_.modified());
    EXPECT_EQ(session_.path(), wide("notes.qnf"));
    EXPECT_EQ(window_.history.size(), 1u);

    window_.choose(path("page.unknownext"));
    flows_.savePageAs();
    EXPECT_EQ(window_.shown.back(), L"Error: " + wide("page.unknownext") + L"\n\nCannot write to this file!");
    window_.files = {std::nullopt};
    flows_.savePageAs();

    // Nothing in the window calls these two; they write without a word.
    EXPECT_TRUE(flows_.savePageTo(wide("p.qnf")));
    // A page saved alone does not count as saving the document, so the flag stays. saveTo writes
    // all pages and clears it, yet leaves the path as it was.
    EXPECT_TRUE(session_.modified());
    EXPECT_FALSE(flows_.saveTo(wide("all.unknownext")));
    EXPECT_TRUE(flows_.saveTo(wide("all.qnf")));
    EXPECT_FALSE(session_.modified());
    EXPECT_EQ(session_.path(), wide("notes.qnf"));
}

TEST_F(DocumentFlowsTest, AppendInkByExtension)
{
    ASSERT_TRUE(flows_.openFile(qnf("a.qnf", 2)));
    // Three pages of ink for a document of two, with the extension in capitals to show that case
    // does not matter.
    folder_.write("more.INK", "START_PAGE \"1\" STROKE 2 1 2 3 4 START_PAGE \"2\" STROKE 1 5 6 START_PAGE \"3\" "
                              "STROKE 1 7 8");
    for (const char* refused : {"more.inks", "more", "a.qnf"})
        EXPECT_FALSE(flows_.appendInk(wide(refused))) << refused;
    EXPECT_FALSE(flows_.appendInk(folder_.write("bad.ink", "STROKE x")));
    EXPECT_FALSE(flows_.appendInk(wide("missing.ink")));
    // None of the refused files left a partial result, not even bad.ink, which has the right
    // extension and fails on its content.
    EXPECT_EQ(session_.currentPage().strokes.size(), 1u);
    EXPECT_TRUE(flows_.appendInk(wide("more.INK")));
    // Ink is added page by page to the pages that exist: each gains one stroke and has two, and
    // the third page of ink is dropped instead of making a new page.
    EXPECT_EQ(session_.document().pageCount(), 2u);
    EXPECT_EQ(session_.document().page(0).strokes.size(), 2u);
    EXPECT_EQ(session_.document().page(1).strokes.size(), 2u);
    EXPECT_FALSE(session_.modified());
    EXPECT_TRUE(window_.shown.empty());
}

TEST_F(DocumentFlowsTest, TheOpenDialog)
{
    setLastOpenedInkDir(store_.store(), L"/start");
    window_.files = {std::nullopt};
    flows_.openWithDialog();
    const DocumentWindow::FileRequest request = window_.requests.back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.message, L"Open");
    EXPECT_EQ(request.folder, L"/start");
    EXPECT_EQ(request.fileName, L"");
    EXPECT_EQ(request.wildcard, session_.readers().openFilter());

    window_.choose(path("missing.qnf"));
    flows_.openWithDialog();
    // The folder is remembered after a successful open, so the missing file leaves "/start" in the
    // settings.
    EXPECT_EQ(getLastOpenedInkDir(store_.store()), L"/start");
    window_.choose(path("a.qnf"));
    qnf("a.qnf");
    flows_.openWithDialog();
    // This time the file exists when the dialog's answer is used, and its folder replaces the
    // stored one.
    EXPECT_EQ(getLastOpenedInkDir(store_.store()), quillane::widenUtf8(folder_.path().string()));
}

TEST_F(DocumentFlowsTest, EveryFormatTheTestsCanMakeOpens)
{
    const ConfiguredEngine engine;  // Trakson files are read by the engine
    for (const quillane::testing::Source& source : quillane::testing::formatSources()) {
        const std::wstring file = folder_.write(source.file, source.bytes);
        window_.shown.clear();
        ASSERT_TRUE(flows_.openFile(file)) << source.name;
        // An open that succeeds with an empty page would hide a reader that accepts a format
        // without understanding it, so at least one stroke is required.
        EXPECT_FALSE(session_.document().page(0).strokes.empty()) << source.name;
        EXPECT_EQ(session_.path(), file) << source.name;
        EXPECT_TRUE(window_.shown.empty()) << source.name;
    }
}
