// A script editor of the framework's test kind.
#pragma once

#include "dialogs/script_editor/code_editor.h"
#include "recognition/test_kind/test_kind.h"

namespace qztest {

class TestCodeEditor : public quillane::CodeEditor {
public:
    using CodeEditor::CodeEditor;
    std::unique_ptr<quillane::RecognitionConfigurationParser> createConfigurationParser() const override
    {
        return std::make_unique<TestParser>();
    }
};

} // namespace qztest
