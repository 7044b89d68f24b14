#include "recognition/recognizer.h"

namespace quillane {

Recognizer::~Recognizer() = default;

RecognitionResult::RecognitionResult(std::vector<StrokeList> ink, std::wstring name, std::wstring label)
    : ink_(std::move(ink)), name_(std::move(name)), label_(std::move(label))
{
}

RecognitionResult::~RecognitionResult() = default;

} // namespace quillane
