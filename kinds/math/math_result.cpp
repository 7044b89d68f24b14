#include "kinds/math/math_result.h"

namespace quillane {

MathRecognitionResult::MathRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                             std::wstring name, std::wstring latex, std::wstring mathML,
                                             std::vector<CharacterBox> characters)
    : RecognitionResult2D(std::move(ink), document, std::move(name), std::move(latex), std::move(characters)),
      mathML_(std::move(mathML))
{
}

} // namespace quillane
