// The command line carried out through the main window.
#pragma once

#include "app/core/command_line.h"

namespace quillane {

class QuillaneFrame;

// The file system as the command line sees it: regular files, and images
// that load.
CommandLineFiles commandLineFiles();

class FrameCommandLine : public CommandLineTarget {
public:
    explicit FrameCommandLine(QuillaneFrame& frame) : frame_(frame) {}

    void showMessage(const std::wstring& text, const std::wstring& caption) override;
    void log(const std::wstring& text) override;
    void maximize() override;
    void setFitBackground() override;
    void clearGeneralScript() override;
    void openFile(const std::wstring& path) override;
    void selectInkEditionTab() override;
    void selectAll() override;
    void moveSelection(float dx, float dy) override;
    void resizeSelection(float sx, float sy) override;
    void appendInk(const std::wstring& path) override;
    void addScriptText(const std::wstring& text) override;
    void setBackgroundImage(const std::wstring& path) override;
    void setBackgroundSize(int width, int height) override;

private:
    QuillaneFrame& frame_;
};

} // namespace quillane
