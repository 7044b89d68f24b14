// The result of one field of the kinds "Text" and "Keyboard". Beside the
// common result it keeps references of its own to the engine's recognition
// result (candidates, segments and scores are read from it on demand), to
// the tags the tagger found and to the engine's layout of the input, so all
// of them stay readable after the recognizer and the engine objects that
// made them are gone.
#pragma once

#include "kinds/text/input_layout.h"
#include "recognition/engine_object_ref.h"
#include "recognition/recognizer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

class TextRecognitionResult : public RecognitionResult {
public:
    // A recognized field: the engine result (the result takes its own
    // reference), the first candidate's label and normalized score, and the
    // layout of the input object as the engine holds it now.
    TextRecognitionResult(std::vector<StrokeList> ink, const EngineHandle& engine, qzObject engineResult,
                          std::wstring name, std::wstring label, double normalizedScore, qzObject input,
                          bool keepLineBreaks);
    // A field that was not recognized: no engine result, an empty label and
    // a normalized score of 0. Without engine or input, no layout.
    TextRecognitionResult(std::vector<StrokeList> ink, const EngineHandle& engine, std::wstring name,
                          qzObject input, bool keepLineBreaks);
    ~TextRecognitionResult() override;
    TextRecognitionResult(const TextRecognitionResult&) = delete;
    TextRecognitionResult& operator=(const TextRecognitionResult&) = delete;

    // Inside the box of the engine's layout of a text input, bounds
    // included; never for a result without one.
    bool containsPoint(const Point& point) const override;
    // No engine result.
    bool isEmpty() const override { return engineResult_.object() == nullptr; }

    // A new reference to the engine result, for the caller; a holder of the
    // engine alone when there is none (or of nothing without engine).
    EngineObjectRef engineResult() const;
    const EngineHandle& engine() const { return engine_; }
    double normalizedScore() const { return normalizedScore_; }
    bool keepLineBreaks() const { return keepLineBreaks_; }

    // The tags of the field, borrowed; null when no tagger ran. Attached
    // once, by the recognizer, before the result is delivered.
    qzObject tagList() const { return tagList_.object(); }
    void setTagList(EngineObjectRef tags) { tagList_ = std::move(tags); }

    // The engine's layout snapshot of the input, borrowed, and its content
    // (read on first need); null when the result keeps none.
    qzObject inputLayoutObject() const { return inputLayout_; }
    const InputLayout* inputLayout() const;
    // The layout when the engine confirms it as a text input's, which is
    // when hit tests and drawing use it; null otherwise.
    const InputLayout* textInputLayout() const;

    // Moves an engine iterator forward by up to n elements, stopping at its
    // end; a negative n (no selection) moves nothing.
    void advanceIterator(qzObject iterator, std::int64_t n) const;
    // The label of the iterator's current candidate with visible blanks;
    // empty past the end or for no iterator.
    std::wstring candidateLabel(qzObject candidateIterator) const;
    // The label of an engine segment's selected candidate.
    std::wstring selectedCandidateLabel(qzObject segmentIterator) const;

private:
    void keepLayout(qzObject input);

    EngineHandle engine_;
    EngineObjectRef tagList_;
    double normalizedScore_ = 0.0;
    qzObject inputLayout_ = nullptr;  // released through the engine's object support
    EngineObjectRef engineResult_;
    bool keepLineBreaks_ = true;
    mutable std::optional<InputLayout> layoutRead_;
};

} // namespace quillane
