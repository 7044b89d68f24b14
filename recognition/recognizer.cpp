#include "recognition/recognizer.h"

namespace quillane {

Recognizer::~Recognizer() = default;

RecognitionResult::~RecognitionResult() = default;

} // namespace quillane
