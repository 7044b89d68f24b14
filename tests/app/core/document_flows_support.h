// A document session driven through the document operations with a window
// that answers from queues and records what the user would have seen.
#pragma once

#include "app/core/app_test_support.h"
#include "app/core/document_flows.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qztest {

// Queued replies are used front first. A save question or file dialog with no reply queued fails
// the test and acts as cancelled, so the operation under test still comes to an end. What was
// shown or requested is recorded for the test to compare.
class FakeDocumentWindow : public quillane::DocumentWindow {
public:
    std::deque<Answer> answers;
    std::deque<std::optional<ChosenFile>> files;
    std::deque<std::optional<int>> indices;
    std::vector<FileRequest> requests;
    // Questions and boxes in order, as "caption: text".
    std::vector<std::wstring> shown;
    // Holds the latest text of a field; earlier texts are overwritten.
    std::map<int, std::wstring> status;
    std::vector<std::wstring> history;
    int busy = 0;
    int forgotten = 0;
    int titleUpdates = 0;

    Answer askToSave(const std::wstring& caption) override
    {
        shown.push_back(caption + L": Save your changes?");
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected save question";
            return Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showError(const std::wstring& text, const std::wstring& caption, bool overWindow) override
    {
        // The count is above zero between beginBusy and endBusy, so an operation has to end its
        // busy state before it reports an error.
        EXPECT_EQ(busy, 0) << "a box under the busy cursor";
        shown.push_back(caption + (overWindow ? L"" : L" (no parent)") + L": " + text);
    }
    std::optional<ChosenFile> chooseFile(const FileRequest& request) override
    {
        requests.push_back(request);
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        const std::optional<ChosenFile> file = files.front();
        files.pop_front();
        return file;
    }
    std::optional<int> chooseFileIndex(int initial, int count) override
    {
        shown.push_back(L"Open File By Index: " + std::to_wstring(initial) + L" of " + std::to_wstring(count));
        // Unlike the other two queues, an empty one here is no failure: it simply counts as a
        // cancelled dialog.
        const std::optional<int> index = indices.empty() ? std::nullopt : indices.front();
        if (!indices.empty())
            indices.pop_front();
        return index;
    }
    void beginBusy() override { ++busy; }
    void endBusy() override { --busy; }
    void setStatusText(int field, const std::wstring& text) override { status[field] = text; }
    void addToFileHistory(const std::wstring& path) override
    {
        // Reopening a path moves it to the front without a second entry: with b, a in the list,
        // adding a gives a, b.
        std::erase(history, path);
        history.insert(history.begin(), path);
    }
    void forgetDocumentState() override { ++forgotten; }
    void selectInkEditionTab() override {}
    void syncTimeLine() override {}
    void updateTitle() override { ++titleUpdates; }

    // The dialog's answer for a full path.
    void choose(const std::filesystem::path& path)
    {
        files.push_back(ChosenFile{quillane::widenUtf8(path.string()), quillane::widenUtf8(path.parent_path().string()),
                                   quillane::widenUtf8(path.filename().string())});
    }
};

// The working folder is the process's: each test gets it back.
class WorkingFolderKept {
public:
    WorkingFolderKept() : folder_(std::filesystem::current_path()) {}
    ~WorkingFolderKept() { std::filesystem::current_path(folder_); }

private:
    std::filesystem::path folder_;
};

// Gives a test a session, an empty temporary folder to work in, a settings store and the fake
// window, all joined by flows_. The destructor checks that the busy count is back at zero and that
// the queued answers and files were used up.
class DocumentFlowsTest : public ::testing::Test {
protected:
    DocumentFlowsTest()
        : store_(folder_.path() / "settings.cfg"),
          flows_(session_, sessionScript_, store_.store(), window_)
    {
        // The kind switch is set globally and its second function captures this fixture, so the
        // destructor has to replace it before the fixture goes away.
        quillane::setKindSwitch({[] { return std::vector<std::wstring>{L"Text", L"Math"}; },
                                 [this](const std::wstring& name) { activated_.push_back(name); }, nullptr});
    }
    ~DocumentFlowsTest() override
    {
        quillane::setKindSwitch({});
        EXPECT_EQ(window_.busy, 0) << "the busy cursor was left on";
        EXPECT_TRUE(window_.answers.empty() && window_.files.empty()) << "a question was not asked";
    }

    // A qnf file whose pages each start with the script line "File <tag>"
    // (the tag is the name without extension, then "/2" and so on for
    // further pages) and hold one stroke.
    std::wstring qnf(const std::string& name, int pages = 1, const std::string& extra = "")
    {
        const std::string tag = name.substr(0, name.find('.'));
        std::string text;
        for (int p = 0; p < pages; ++p) {
            // For "a.qnf" with two pages, the pages carry "File a" and "File a/2", and their
            // strokes start at 10 20 and 20 20. The extra lines go to the first page alone, after
            // its "File" line.
            text += "StartPage\nFile " + tag + (p ? "/" + std::to_string(p + 1) : "") + "\n";
            if (p == 0)
                text += extra;
            text += "AddStroke\n" + std::to_string(10 * (p + 1)) + " 20\n30 40\n";
        }
        return folder_.write(name, text);
    }
    // The "File" line of the current page, or the empty text.
    std::wstring shownFile()
    {
        for (const quillane::ScriptLine& line : session_.currentPage().script) {
            if (line.command == L"File")
                return line.arguments();
        }
        return L"";
    }
    std::vector<std::wstring> pageScript()
    {
        std::vector<std::wstring> lines;
        for (const quillane::ScriptLine& line : session_.currentPage().script)
            lines.push_back(line.toText());
        return lines;
    }
    std::filesystem::path path(const std::string& name) const { return folder_.path() / name; }
    std::wstring wide(const std::string& name) const { return quillane::widenUtf8(path(name).string()); }

    // Member order matters. The working folder is recorded first and restored last, after the
    // temporary folder's object is gone. The store's file lies in folder_, and flows_ is built
    // from the members above it.
    WorkingFolderKept workingFolder_;
    TempFolder folder_;
    InstalledStore store_;
    quillane::DocumentSession session_;
    quillane::Script sessionScript_;
    FakeDocumentWindow window_;
    quillane::DocumentFlows flows_;
    std::vector<std::wstring> activated_;
};

} // namespace qztest
