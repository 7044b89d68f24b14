// The result of one math field: the field's ink and typed characters, the
// engine's math document (from which the result tree reads the parse tree),
// the LaTeX text of the formula as its label, its MathML text and the PNG
// image rendered from the LaTeX text, which lives as long as the result. A
// field whose run built no tree gives an empty result: no document, empty
// texts, no image.
#pragma once

#include "recognition/recognition_result_2d.h"

#include <string>
#include <vector>

namespace quillane {

class MathRecognitionResult : public RecognitionResult2D {
public:
    // Takes its own reference to the document, if any, and renders the image.
    // The MathML text comes as UTF-8.
    MathRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document, std::wstring name,
                          std::wstring latex, std::string mathML, std::vector<CharacterBox> characters);

    std::wstring getMathML() const;

private:
    // Kept as written: only the viewer asks for it, and a formula's MathML
    // is tens of kilobytes.
    std::string mathML_;
};

} // namespace quillane
