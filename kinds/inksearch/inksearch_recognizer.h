// The recognizer of the ink search kind. A page's script comes one line at a
// time; each field's strokes go to the engine's ink input and its resources
// to an indexer made by the field's first "AddResource". At the end of a
// field the indexer indexes the ink, a finder searches the index for the
// field's one query, and the find result becomes one
// InkSearchRecognitionResult with the time each step took.
#pragma once

#include "recognition/engine_calls.h"
#include "recognition/recognizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

class InkSearchRecognizer : public Recognizer {
public:
    explicit InkSearchRecognizer(RecognitionContext& context);
    ~InkSearchRecognizer() override;

    // Handles its commands (compared without regard to case, "_" kept) and
    // ignores the rest; answers false for every line. A failure throws
    // QuillaneException "<line>: <cause>!".
    bool processLine(const ScriptLine& line) override;

    // The engine objects, made on first use: the ink input lives as long as
    // the recognizer, the indexer until the end of its field.
    qzObject inkInput();
    qzObject indexer();

    void addResource(const std::wstring& name);
    // Points sent with the stroke id (-1 for none).
    void addStroke(const Stroke& points, std::int32_t id);
    void startField(const std::wstring& arguments);
    // Searches when the field has a resource and delivers the result, then
    // forgets the field.
    void finishField();

private:
    void handle(const ScriptLine& line);
    // Fails the line with the code as the engine's error.
    [[noreturn]] void failWith(qzErrorCode code);
    EngineObjectRef buildQuery(const EngineHandle& engine, qzObject charset, const std::wstring& stringQuery,
                               const std::wstring& vocabularyQuery, const std::wstring& booleanQuery) const;
    void clearInkInput();

    std::vector<StrokeList> inputStrokes_;
    EngineObjectRef indexer_;
    EngineObjectRef inkInput_;
    PendingProperty<std::uint8_t> accuracyCompromise_;
    bool accentuationSensitive_ = true;
    bool caseSensitive_ = true;
    bool interpretWildcards_ = false;
    PendingProperty<float> findScoreThreshold_;
    std::wstring booleanQuery_;
    bool slimIndexing_ = false;
    std::wstring stringQuery_;
    std::wstring vocabularyQuery_;
};

} // namespace quillane
