/*
 * Script lines come in through processLine, and handle sorts them into field commands, the
 * analyzer's own settings, and lines for the inner text and then shape recognizer. Resources are
 * attached to engine objects as they arrive; strokes go to the engine document and are also kept
 * in strokes_ for the result. The analyzer and the document are made on first need, so finishField
 * takes the existence of the analyzer as the sign that there is something to run. The analyzer,
 * document, strokes and level last for one field and are dropped at its end, or earlier when a new
 * engine is about to be made.
 */
#include "kinds/analyzer/analyzer_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "engine/include/qz_engine_analyzer.h"
#include "engine/include/qz_engine_text.h"
#include "kinds/analyzer/analyzer_field.h"
#include "kinds/analyzer/analyzer_result.h"
#include "recognition/layout_values.h"
#include "recognition/recognition_context.h"
#include "recognition/script_vocabulary.h"

#include <array>
#include <utility>

namespace quillane {

namespace {

// The resource kinds in the order they are tested; the first that the
// resource's type serves decides where it goes.
constexpr std::array<qzTypeId, 4> kTextResourceKinds{308, 312, 319, 318};
constexpr qzTypeId kShapeResourceKind = 4001;

// Tells addResource which engine objects receive the resource. Other is attached to nothing and is
// not an error.
enum class ResourceKind { Text, Shape, Analyzer, Other };

// Only the answer 1 counts as compatible, so any other answer moves on to the next kind. Text is
// tested first: a type that serves both 312 and 4001 is Text.
ResourceKind resourceKind(qzEngine engine, qzObject resource)
{
    const EngineApi& api = engineApi();
    const qzTypeId type = api.qzGetType(engine, resource);
    const auto serves = [&](qzTypeId kind) { return api.qzIsCompatible(engine, type, kind) == 1; };
    for (const qzTypeId kind : kTextResourceKinds)
        if (serves(kind))
            return ResourceKind::Text;
    if (serves(kShapeResourceKind))
        return ResourceKind::Shape;
    if (serves(QZ_T_ANALYZER_RESOURCE))
        return ResourceKind::Analyzer;
    return ResourceKind::Other;
}

} // namespace

// Compares the whole word exactly. Any other word, "all_level" for example, gives no value, and
// handle then leaves the level as it was.
std::optional<std::int32_t> analyzerProcessingLevelValue(const std::wstring& word)
{
    static const std::pair<const wchar_t*, std::int32_t> levels[] = {
        {L"STROKE_TYPE_LEVEL", QZ_ANALYZER_STROKE_TYPE_LEVEL},
        {L"TEXTLINE_LEVEL", QZ_ANALYZER_TEXTLINE_LEVEL},
        {L"RECOGNITION_LEVEL", QZ_ANALYZER_RECOGNITION_LEVEL},
        {L"BEAUTIFICATION_LEVEL", QZ_ANALYZER_BEAUTIFICATION_LEVEL},
        {L"ALL_LEVEL", QZ_ANALYZER_BEAUTIFICATION_LEVEL},
    };
    for (const auto& [name, value] : levels)
        if (word == name)
            return value;
    return std::nullopt;
}

AnalyzerRecognizer::AnalyzerRecognizer(RecognitionContext& context)
    : Recognizer(context),
      textRecognizer_(std::make_unique<TextRecognizer>(context)),
      shapeRecognizer_(makeShapeRecognizer(context)),
      processingLevel_(QZ_P_ANALYZER_LEVEL)
{
}

// The holders release without reporting; the inner recognizers release
// their own objects.
AnalyzerRecognizer::~AnalyzerRecognizer()
{
    // The analyzer goes first because the text and shape objects of the inner recognizers were
    // attached to it.
    analyzer_.release();
    document_.release();
    shapeRecognizer_.reset();
    textRecognizer_.reset();
}

bool AnalyzerRecognizer::processLine(const ScriptLine& line)
{
    return handleNamingLine(line, [&] { return handle(line); });
}

bool AnalyzerRecognizer::handle(const ScriptLine& line)
{
    // A stroke that the line already carries needs no parsing, so it is taken before the argument
    // text is read.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points());
        return true;
    }
    std::wistringstream in = numberInput(line.argumentText());
    if (handleFieldCommand(line, in, {[this](const std::wstring& name) { addResource(name); },
                                      [this](const Stroke& points) { addStroke(points); }, [this] { finishField(); }}))
        return true;
    if (isCommandWord(line, setAnalyzerProcessingLevelKeyword())) {
        // A missing or unknown word changes nothing, yet the line counts as handled and is not
        // offered to the inner recognizers.
        std::wstring word;
        if (in >> word)
            if (const auto level = analyzerProcessingLevelValue(word))
                processingLevel_.set(*level);
    } else if (isCommandWord(line, setCoordinateResolutionKeyword())) {
        // The resolution is set on the document, which is made here if the field has none yet.
        // Since finishField drops the document, the setting does not reach the next field.
        float dpi = 0;
        if (in >> dpi) {
            const qzEngine e = getEngine().get();
            const auto& documents = requireEngineInterface<qzAnalyzerDocumentTable>(e, QZ_IF_ANALYZER_DOCUMENT);
            context().check(documents.setCoordinateResolution(e, getDocument(), dpi) != 0);
        }
    } else {
        if (isCommandWord(line, L"createengine"))
            releaseEngineObjects();
        // The shape recognizer sees the line only when the text recognizer answered false, so a
        // line that both know goes to the text recognizer alone.
        return textRecognizer_->processLine(line) || shapeRecognizer_->processLine(line);
    }
    return true;
}

qzObject AnalyzerRecognizer::getAnalyzer()
{
    if (analyzer_.object() == nullptr)
        analyzer_ = createEngineObject(getEngine(), QZ_T_ANALYZER);
    return analyzer_.object();
}

qzObject AnalyzerRecognizer::getDocument()
{
    if (document_.object() == nullptr)
        document_ = createCheckedEngineObject(getEngine(), QZ_T_ANALYZER_DOCUMENT);
    return document_.object();
}

void AnalyzerRecognizer::releaseEngineObjects()
{
    // Nothing of the old engine may meet the new one: the field starts again.
    analyzer_.release();
    document_.release();
    strokes_.clear();
    // A new property forgets a level that was set but not yet written to an analyzer.
    processingLevel_ = PendingProperty<std::int32_t>(QZ_P_ANALYZER_LEVEL);
    shapeRecognizer_->endField();
}

void AnalyzerRecognizer::attach(qzObject owner, qzObject attachment)
{
    const qzEngine e = getEngine().get();
    const auto& attachments = requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS);
    context().check(attachments.attach(e, owner, attachment) != 0);
}

// Attaching is what brings the analyzer into being. A field whose resources are of the kind Other
// makes no analyzer here, and finishField then delivers no result for it.
void AnalyzerRecognizer::addResource(const std::wstring& name)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef resource = context().loadResource(engine, name);
    context().check(resource.object() != nullptr);
    switch (resourceKind(engine.get(), resource.object())) {
    case ResourceKind::Text: {
        // Text resources reach the analyzer indirectly: the resource is attached to the text
        // object, and the text object to the analyzer.
        const qzObject textObject = textRecognizer_->getTextObject303();
        attach(textObject, resource.object());
        attach(getAnalyzer(), textObject);
        break;
    }
    case ResourceKind::Shape: {
        // Recognizer and beautifier both need the same resource, and each gets it before it is
        // itself attached to the analyzer.
        const qzObject recognizer = shapeRecognizer_->getShapeRecognizer();
        attach(recognizer, resource.object());
        const qzObject beautifier = shapeRecognizer_->getBeautifier();
        attach(beautifier, resource.object());
        attach(getAnalyzer(), beautifier);
        attach(getAnalyzer(), recognizer);
        break;
    }
    case ResourceKind::Analyzer:
        attach(getAnalyzer(), resource.object());
        break;
    case ResourceKind::Other:
        break;
    }
}

void AnalyzerRecognizer::addStroke(const Stroke& points)
{
    // An empty stroke has no points[0] whose address could be passed.
    if (!points.empty()) {
        const qzEngine e = getEngine().get();
        const auto& documents = requireEngineInterface<qzAnalyzerDocumentTable>(e, QZ_IF_ANALYZER_DOCUMENT);
        // x and y are read from the same Point array, each in steps of sizeof(Point), so no
        // separate coordinate arrays are built.
        context().check(documents.addStroke(e, getDocument(), &points[0].x, sizeof(Point), &points[0].y,
                                            sizeof(Point), static_cast<std::int32_t>(points.size())) != 0);
    }
    // The strokes of a field share one list, made with the first stroke; the result's ink is
    // therefore either no list or exactly one.
    if (strokes_.empty())
        strokes_.emplace_back();
    strokes_.back().push_back(points);
}

void AnalyzerRecognizer::finishField()
{
    if (analyzer_.object() != nullptr) {
        const EngineHandle& engine = getEngine();
        const qzEngine e = engine.get();
        // The level has to be on the analyzer before analyze is called; until now it was only
        // remembered.
        processingLevel_.write(e, analyzer_.object());
        const double start = recognitionClock();
        const qzObject document = getDocument();
        const auto& analyzers = requireEngineInterface<qzAnalyzerTable>(e, QZ_IF_ANALYZER);
        context().check(analyzers.analyze(e, analyzer_.object(), document, nullptr, nullptr) != 0);
        const double end = recognitionClock();
        const qzObject shapeRecognizer = shapeRecognizer_->getShapeRecognizer();
        const qzObject textObject = textRecognizer_->getTextObject303();
        // The result takes its references while the recognizer still holds the objects. strokes_
        // is moved from here, and the clear at the end puts it back into a known empty state.
        auto result = std::make_unique<AnalyzerRecognitionResult>(engine, std::wstring(), std::move(strokes_),
                                                                  analyzer_.object(), document, textObject,
                                                                  shapeRecognizer);
        result->setScore(end - start);
        context().deliverResult(std::move(result));
    }
    // The result holds a reference of its own to the document.
    document_.release();
    context().releaseChecked(analyzer_);
    // The level counts for one field, so the next one starts without a value.
    processingLevel_ = PendingProperty<std::int32_t>(QZ_P_ANALYZER_LEVEL);
    strokes_.clear();
}

} // namespace quillane
