// The result of one field of the kind "Analyzer": the field's ink and the
// engine's analyzer document holding the analysis, which the result tree
// reads and which renderImage draws as SVG and has Inkscape turn into the
// PNG image that the viewer shows. The score is the analysis' duration.
#pragma once

#include "recognition/engine_object_ref.h"
#include "recognition/recognizer.h"

#include <string>
#include <vector>

namespace quillane {

class AnalyzerRecognitionResult : public RecognitionResult {
public:
    // Keeps references of its own to the document and to the shape
    // recognizer object, which stay readable after the recognizer is gone;
    // the analyzer and the text object are the recognizer's alone, since
    // nothing reads them after the run.
    AnalyzerRecognitionResult(const EngineHandle& engine, std::wstring name, std::vector<StrokeList> ink,
                              qzObject analyzer, qzObject document, qzObject textObject,
                              qzObject shapeRecognizerObject);
    ~AnalyzerRecognitionResult() override;

    // In the box of all the result's strokes, edges included; never for a
    // result without a point.
    bool containsPoint(const Point& point) const override;
    // Whether the document holds no stroke; a failed count is not empty.
    bool isEmpty() const override;

    qzEngine engine() const { return document_.engine(); }
    const EngineHandle& sharedEngine() const { return document_.sharedEngine(); }
    qzObject getDocument() const { return document_.object(); }
    qzObject getShapeRecognizerObject() const { return shapeRecognizerObject_.object(); }

    // Writes "analyzer.svg" and has Inkscape make "analyzer.png" of it, in
    // the analyzer's image folder; true when a fresh image was made. Every
    // other outcome shows its message box and answers false.
    bool renderImage() const;

private:
    EngineObjectRef document_;
    EngineObjectRef shapeRecognizerObject_;
};

} // namespace quillane
