/*
 * Hands a math field's ink, texts and document to the base class, then renders the label to a
 * picture and records its path.
 */
#include "kinds/math/math_result.h"

#include "document/utf8_text.h"
#include "kinds/math/latex_rendering.h"

#include <filesystem>

namespace quillane {

MathRecognitionResult::MathRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                             std::wstring name, std::wstring latex, std::string mathML,
                                             std::vector<CharacterBox> characters)
    : RecognitionResult2D(std::move(ink), document, std::move(name), std::move(latex), std::move(characters)),
      mathML_(std::move(mathML))
{
    // Done in the body because label() needs the finished base; the latex parameter has been moved
    // from by now.
    setImageFile(widenUtf8(renderMathImage(label(), createdCount()).string()));
}

std::wstring MathRecognitionResult::getMathML() const
{
    return widenUtf8(mathML_);
}

} // namespace quillane
