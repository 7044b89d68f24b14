// The main window as the document operations see it: its boxes and file
// dialogs, its busy cursor, and the state it keeps beside the document.
#pragma once

#include "app/core/document_window.h"

namespace quillane {

class QuillaneFrame;

class FrameDocumentWindow : public DocumentWindow {
public:
    explicit FrameDocumentWindow(QuillaneFrame& frame) : frame_(frame) {}

    Answer askToSave(const std::wstring& caption) override;
    void showError(const std::wstring& text, const std::wstring& caption, bool overWindow) override;
    std::optional<ChosenFile> chooseFile(const FileRequest& request) override;
    std::optional<int> chooseFileIndex(int initial, int count) override;
    void beginBusy() override;
    void endBusy() override;
    void setStatusText(int field, const std::wstring& text) override;
    void addToFileHistory(const std::wstring& path) override;
    void forgetDocumentState() override;
    void selectInkEditionTab() override;
    void syncTimeLine() override;
    void updateTitle() override;

private:
    QuillaneFrame& frame_;
};

} // namespace quillane
