// What the document operations need of the main window: its questions and
// boxes, its file dialogs, the busy cursor, and the state it keeps beside the
// document. The window implements it; tests answer it without a display.
#pragma once

#include <optional>
#include <string>

namespace quillane {

class DocumentWindow {
public:
    enum class Answer { Yes, No, Cancel };

    struct FileRequest {
        bool save = false;
        std::wstring message;
        std::wstring folder;
        std::wstring fileName;
        // As the registries give it; the window adapts it to the toolkit.
        std::wstring wildcard;
    };
    struct ChosenFile {
        std::wstring path;
        std::wstring folder;
        std::wstring fileName;
    };

    virtual ~DocumentWindow() = default;

    // "Save your changes?" with Yes, No and Cancel; closing the box cancels.
    virtual Answer askToSave(const std::wstring& caption) = 0;
    // A modal box with an OK button and the error icon, over the window or
    // without parent.
    virtual void showError(const std::wstring& text, const std::wstring& caption, bool overWindow) = 0;
    // None when the dialog was cancelled.
    virtual std::optional<ChosenFile> chooseFile(const FileRequest& request) = 0;
    // The go-to-file dialog: a 1-based index, none when cancelled.
    virtual std::optional<int> chooseFileIndex(int initial, int count) = 0;
    // Counted: every begin has its end.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    // Nothing when the window has no status bar.
    virtual void setStatusText(int field, const std::wstring& text) = 0;
    virtual void addToFileHistory(const std::wstring& path) = 0;

    // The document was replaced: its selection, its undo history and the
    // results shown of it go.
    virtual void forgetDocumentState() = 0;
    virtual void selectInkEditionTab() = 0;
    virtual void syncTimeLine() = 0;
    virtual void updateTitle() = 0;
};

} // namespace quillane
