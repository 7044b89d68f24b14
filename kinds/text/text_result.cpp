/*
 * Holds what a text field leaves behind: its ink, name and label, and handles to the engine's
 * result and input layout, so that both can be asked later. The layout is picked out of the input
 * while the result is built and read only when first needed. Labels are fetched from the engine on
 * each call, by stepping an iterator to the candidate and converting its label. Where an
 * interface, object or candidate is absent, the label, layout and point queries answer with empty
 * text, null or false.
 */
#include "kinds/text/text_result.h"

#include "engine/include/qz_engine_text.h"
#include "kinds/text/text_labels.h"
#include "recognition/engine_calls.h"

namespace quillane {

namespace {

const qzObjectSupportTable* objectSupport(qzEngine engine)
{
    return engine == nullptr ? nullptr : engineInterface<qzObjectSupportTable>(engine, QZ_IF_OBJECT_SUPPORT);
}

} // namespace

TextRecognitionResult::TextRecognitionResult(std::vector<StrokeList> ink, const EngineHandle& engine,
                                             qzObject engineResult, std::wstring name, std::wstring label,
                                             double normalizedScore, qzObject input, bool keepLineBreaks)
    : RecognitionResult(std::move(ink), std::move(name), std::move(label)), engine_(engine),
      normalizedScore_(normalizedScore), engineResult_(acquireEngineObject(engine, engineResult)),
      keepLineBreaks_(keepLineBreaks)
{
    keepLayout(input);
}

// For a field without an engine result: the label is empty and engineResult_ holds null, but the
// layout is still kept.
TextRecognitionResult::TextRecognitionResult(std::vector<StrokeList> ink, const EngineHandle& engine,
                                             std::wstring name, qzObject input, bool keepLineBreaks)
    : RecognitionResult(std::move(ink), std::move(name), std::wstring()), engine_(engine),
      engineResult_(engine, nullptr), keepLineBreaks_(keepLineBreaks)
{
    keepLayout(input);
}

TextRecognitionResult::~TextRecognitionResult()
{
    // inputLayout_ is a bare handle retained in keepLayout, so it needs its own release, the
    // counterpart of that retain.
    if (inputLayout_ != nullptr)
        if (const qzObjectSupportTable* support = objectSupport(engine_.get()))
            support->release(engine_.get(), inputLayout_);
    tagList_.release();
    engineResult_.release();
}

void TextRecognitionResult::keepLayout(qzObject input)
{
    // A field that sent nothing has no input object, perhaps not even an
    // engine.
    const qzObjectSupportTable* support = objectSupport(engine_.get());
    if (support == nullptr || input == nullptr)
        return;
    const EngineObjectRef in = acquireEngineObject(engine_, input);
    const qzObject native = support->nativeObject(engine_.get(), in.object());
    // Only an object of the input kind is kept. The retain gives this result its own hold on it,
    // beyond the local reference to the input that ends with this method.
    if (native != nullptr
        && support->isKindOf(engine_.get(), native, support->kindDescriptor(engine_.get(), QZ_T_INPUT_KIND)) == 1)
        inputLayout_ = support->retain(engine_.get(), native);
}

const InputLayout* TextRecognitionResult::inputLayout() const
{
    if (inputLayout_ == nullptr)
        return nullptr;
    // Read once and cached; the pointer returned below belongs to this result and must not outlive
    // it.
    if (!layoutRead_)
        layoutRead_ = readInputLayout(engine_.get(), inputLayout_);
    return &*layoutRead_;
}

// Stricter than inputLayout: an input of another kind than text gives null here, though its layout
// can be read there.
const InputLayout* TextRecognitionResult::textInputLayout() const
{
    const qzObjectSupportTable* support = objectSupport(engine_.get());
    if (support == nullptr || inputLayout_ == nullptr
        || support->isKindOf(engine_.get(), inputLayout_, support->kindDescriptor(engine_.get(), QZ_T_TEXT_INPUT))
               != 1)
        return nullptr;
    return inputLayout();
}

bool TextRecognitionResult::containsPoint(const Point& point) const
{
    const InputLayout* layout = textInputLayout();
    return layout != nullptr && inputLayoutBoundingBox(*layout).contains(point);
}

EngineObjectRef TextRecognitionResult::engineResult() const
{
    return acquireEngineObject(engine_, engineResult_.object());
}

void TextRecognitionResult::advanceIterator(qzObject iterator, std::int64_t n) const
{
    const auto* iterators = engine_ ? engineInterface<qzIteratorTable>(engine_.get(), QZ_IF_ITERATOR) : nullptr;
    if (iterators == nullptr || iterator == nullptr || iterators->atEnd(engine_.get(), iterator) != 0)
        return;
    // With three candidates, n = 2 ends on the third and n = 5 stops at the end after three steps;
    // zero or a negative n does not move.
    for (std::int64_t k = 0; k < n; ++k) {
        iterators->next(engine_.get(), iterator);
        if (iterators->atEnd(engine_.get(), iterator) != 0)
            return;
    }
}

std::wstring TextRecognitionResult::candidateLabel(qzObject candidateIterator) const
{
    const auto* iterators = engine_ ? engineInterface<qzIteratorTable>(engine_.get(), QZ_IF_ITERATOR) : nullptr;
    if (iterators == nullptr || candidateIterator == nullptr
        || iterators->atEnd(engine_.get(), candidateIterator) != 0)
        return {};
    const EngineObjectRef charset(engine_, createUtf8Charset(engine_.get()));
    return labelToDisplayText(engine_.get(), candidateIterator, charset.object(), false, false, keepLineBreaks_, true,
                              false);
}

std::wstring TextRecognitionResult::selectedCandidateLabel(qzObject segmentIterator) const
{
    const auto* segments =
        engine_ ? engineInterface<qzSegmentIteratorTable>(engine_.get(), QZ_IF_SEGMENT_ITERATOR) : nullptr;
    if (segments == nullptr || segmentIterator == nullptr)
        return {};
    const EngineObjectRef candidates(engine_, segments->candidates(engine_.get(), segmentIterator));
    if (candidates.object() == nullptr)
        return {};
    // A selected number past the last candidate leaves the iterator at its end, and candidateLabel
    // then returns empty text.
    advanceIterator(candidates.object(), segments->selectedCandidate(engine_.get(), segmentIterator));
    return candidateLabel(candidates.object());
}

} // namespace quillane
