// A small recognition kind for the tests, registered under "Test": a field
// with one command of its own, a parser with the standard commands, and a
// recognizer that loads each field's resources into the real engine and
// delivers one result per field whose label lists the loaded types.
//
//   registerTestExtension();  // into ExtensionRegistry::instance(), once
#pragma once

#include "recognition/quillane_extension.h"
#include "recognition/engine_object_ref.h"

#include <string>
#include <vector>

namespace qztest {

// Empty fields (no box, resource or stroke) are refused. A virtual base, as
// kinds built on two kinds need.
class TestField : public virtual quillane::RecognitionField {
public:
    explicit TestField(const std::wstring& name) : RecognitionField(name) {}
    bool validate() override;
    // "SetLevel": 0 to 9.
    bool setLevel(const std::int32_t& level);
    std::int32_t level() const { return level_; }

private:
    std::int32_t level_ = 0;
};

class TestParser : public virtual quillane::RecognitionConfigurationParser {
public:
    TestParser();
    std::unique_ptr<quillane::IRecognitionField> createField(const std::wstring& name) const override;
};

class TestResult : public quillane::RecognitionResult {
public:
    using RecognitionResult::RecognitionResult;
    bool containsPoint(const quillane::Point& point) const override;
    bool isEmpty() const override { return label().empty(); }
};

// Understands "LoadDravelinEngine", "AddResDir", "StartField", "AddResource",
// "AddStroke" and "EndField"; a failure throws "<line>: <reason>!".
class TestRecognizer : public quillane::Recognizer {
public:
    explicit TestRecognizer(quillane::RecognitionContext& context) : Recognizer(context) {}
    bool processLine(const quillane::ScriptLine& line) override;

    // Every line received, as text.
    std::vector<std::wstring> lines;

private:
    bool handle(const quillane::ScriptLine& line);
    void endField();

    std::wstring name_;
    quillane::StrokeList strokes_;
    std::vector<quillane::EngineObjectRef> resources_;
};

class TestExtension : public quillane::QuillaneExtension {
public:
    void addPreferencePages(quillane::PreferencesDlg&) const override {}
    quillane::CodeEditor* createCodeEditor(wxWindow*, const quillane::Script&, const quillane::Script&,
                                           const quillane::Script&, const std::wstring&) const override
    {
        return nullptr;
    }
    std::unique_ptr<quillane::RecognitionConfigurationParser> createConfigurationParser() const override;
    quillane::RecognitionTree* createRecognitionTree(wxWindow*, int) const override { return nullptr; }
    std::unique_ptr<quillane::Recognizer> createRecognizer(quillane::RecognitionContext& context) const override;
    bool supportsGuideBoxes() const override { return true; }
    void showResult(wxWindow*, quillane::RecognitionResult&) const override {}
};

TestExtension& testExtension();
void registerTestExtension();

} // namespace qztest
