/*
 * Turns script lines into engine calls and, at the end of a field, into one delivered result.
 * Lines only gather state: strokes go to the ink input and to a copy kept for drawing, resources
 * to the indexer, queries and settings to members. The end of the field then runs the indexer,
 * hands its index and the query to a finder, and runs that. Strokes, indexer and query texts
 * belong to one field, while settings carry over to the next.
 */
#include "kinds/inksearch/inksearch_recognizer.h"

#include "kinds/inksearch/bool_query.h"
#include "kinds/inksearch/inksearch_engine.h"
#include "kinds/inksearch/inksearch_field.h"
#include "kinds/inksearch/inksearch_result.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/script_values.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_inksearch.h"
#include "engine/include/qz_engine_text.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/script_vocabulary.h"

#include <utility>

namespace quillane {

namespace {

template <class Table>
const Table& calls(qzEngine engine, qzInterfaceId id)
{
    return requireEngineInterface<Table>(engine, id);
}

} // namespace

InkSearchRecognizer::InkSearchRecognizer(RecognitionContext& context)
    : Recognizer(context), accuracyCompromise_(QZ_P_INDEX_ACCURACY), findScoreThreshold_(QZ_P_FIND_THRESHOLD)
{
}

InkSearchRecognizer::~InkSearchRecognizer() = default;

// Puts the script line in front of whatever failed in it. A search that fails is therefore
// reported with the line that ended the field, not with the query's line.
bool InkSearchRecognizer::processLine(const ScriptLine& line)
{
    try {
        handle(line);
    } catch (const QuillaneException& error) {
        throw QuillaneException(narrowToUtf8(line.toText()) + ": " + error.what() + "!");
    }
    return false;
}

void InkSearchRecognizer::handle(const ScriptLine& line)
{
    // A stroke carried by the line itself has its points ready, so no command word or text is
    // looked at.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points(), stroke->number());
        return;
    }
    std::wistringstream in = numberInput(line.argumentText());
    const auto readFlag = [&](bool& flag) {
        if (!readBooleanWord(in, flag))
            failWith(QZ_E_INVALID_ARGUMENT);
    };
    const auto readText = [&](std::wstring& text) {
        // A line without text keeps the earlier one.
        if (!readRestOfLine(in, text))
            failWith(QZ_E_INVALID_ARGUMENT);
    };
    const auto readNumber = [&] {
        int value = 0;
        if (!(in >> value))
            failWith(QZ_E_INVALID_ARGUMENT);
        return value;
    };

    if (isCommandWord(line, accentuationSensitivityKeyword())) {
        readFlag(accentuationSensitive_);
    } else if (isCommandWord(line, addResDirKeyword())) {
        addResourceDirectory(line.argumentText());
    } else if (isCommandWord(line, addResourceKeyword())) {
        addResource(line.argumentText());
    } else if (isCommandWord(line, addStrokeKeyword())) {
        addStroke(readPointPairs(in), -1);
    } else if (isCommandWord(line, L"addstroke2")) {
        // The id stands before the coordinates and must be taken from the stream first, or it
        // would be read as the first x.
        std::int32_t id = 0;
        in >> id;
        addStroke(readPointPairs(in), id);
    } else if (isCommandWord(line, booleanQueryKeyword())) {
        readText(booleanQuery_);
    } else if (isCommandWord(line, caseSensitivityKeyword())) {
        readFlag(caseSensitive_);
    } else if (isCommandWord(line, L"endfield")) {
        finishField();
    } else if (isCommandWord(line, interpretWildcardsKeyword())) {
        readFlag(interpretWildcards_);
    } else if (isCommandWord(line, setFindScoreThresholdKeyword())) {
        // The script gives a percentage and the engine property a fraction: 30 becomes 0.3.
        findScoreThreshold_.set(static_cast<float>(readNumber() / 100.0));
    } else if (isCommandWord(line, setIndexAccuracyCompromiseKeyword())) {
        // Only the low eight bits are kept, so 128 stays 128 and 256 would become 0.
        accuracyCompromise_.set(static_cast<std::uint8_t>(readNumber() & 0xFF));
    } else if (isCommandWord(line, slimIndexingKeyword())) {
        readFlag(slimIndexing_);
    } else if (isCommandWord(line, startFieldKeyword())) {
        startField(line.argumentText());
    } else if (isCommandWord(line, stringQueryKeyword())) {
        readText(stringQuery_);
    } else if (isCommandWord(line, vocabularyQueryKeyword())) {
        readText(vocabularyQuery_);
    }
}

void InkSearchRecognizer::failWith(qzErrorCode code)
{
    // A failure of our own, not of an engine call: the engine's last error
    // would name something else, so the code is set first.
    engineApi().qzSetError(getEngine().get(), code);
    context().check(false);
    // The check above is expected to throw with the engine's error; this throw keeps the
    // [[noreturn]] promise should it return.
    throw QuillaneException(engineErrorName(code));
}

qzObject InkSearchRecognizer::inkInput()
{
    if (inkInput_.object() == nullptr)
        inkInput_ = createCheckedEngineObject(getEngine(), QZ_T_TEXT_INPUT);
    return inkInput_.object();
}

qzObject InkSearchRecognizer::indexer()
{
    // The kind of indexer is settled here, at the field's first resource. A slim indexing line
    // that comes later leaves this field's indexer as it is and counts from the next one made.
    if (indexer_.object() == nullptr)
        indexer_ = slimIndexing_ ? createSlimIndexerObject(getEngine()) : createIndexerObject(getEngine());
    return indexer_.object();
}

// The resource is loaded and checked before indexer() is called, since the mere existence of an
// indexer makes finishField run a search.
void InkSearchRecognizer::addResource(const std::wstring& name)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef resource = context().loadResource(engine, name);
    context().check(resource.object() != nullptr);
    const qzEngine e = engine.get();
    context().check(calls<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS).attach(e, indexer(), resource.object()) != 0);
}

void InkSearchRecognizer::addStroke(const Stroke& points, std::int32_t id)
{
    // The engine numbers the strokes of its ranges in the order sent, so a
    // stroke without points, which is not sent, stays out of the ink too:
    // the ranges of later strokes would highlight the wrong ink.
    if (points.empty())
        return;
    const qzEngine e = getEngine().get();
    // The engine gets x and y as two strided arrays over the same points, the stride being the
    // size of a Point. Taking the address of the first point relies on the empty case having
    // returned above.
    context().check(calls<qzInputTable>(e, QZ_IF_INPUT)
                        .addStroke(e, inkInput(), &points[0].x, sizeof(Point), &points[0].y, sizeof(Point),
                                   static_cast<std::int32_t>(points.size()), id) != 0);
    // All strokes of a field go into one list, made with the first stroke. Drawing looks up an
    // engine range's unit as an index into these lists, so starting a second list here would
    // change which ink a range names.
    if (inputStrokes_.empty())
        inputStrokes_.emplace_back();
    inputStrokes_.back().push_back(points);
}

// Ends a field left open by the script, searching it if it has a resource. After a proper end of
// field there is no indexer and no ink left, so nothing is delivered twice.
void InkSearchRecognizer::startField(const std::wstring&)
{
    finishField();
}

void InkSearchRecognizer::clearInkInput()
{
    // Tests the member instead of calling inkInput(), which would make an input just to clear it.
    if (inkInput_.object() == nullptr)
        return;
    const qzEngine e = inkInput_.engine();
    context().check(calls<qzInputClearTable>(e, QZ_IF_INPUT_CLEAR).clear(e, inkInput_.object(), 1) != 0);
}

// The first text that is not empty wins, in the order string, vocabulary, boolean: with both a
// string and a boolean query given, the boolean one is never parsed. With no text the reference is
// null, which finishField turns into the missing query error.
EngineObjectRef InkSearchRecognizer::buildQuery(const EngineHandle& engine, qzObject charset,
                                                const std::wstring& stringQuery, const std::wstring& vocabularyQuery,
                                                const std::wstring& booleanQuery) const
{
    if (!stringQuery.empty())
        return createStringQueryObject(engine, charset, narrowToUtf8(stringQuery), accentuationSensitive_,
                                       caseSensitive_, interpretWildcards_);
    if (!vocabularyQuery.empty())
        return VocabularyQuery(context().resourceDirectories(), vocabularyQuery).build(engine, charset);
    if (!booleanQuery.empty()) {
        try {
            return parseBoolQuery(booleanQuery, accentuationSensitive_, caseSensitive_, interpretWildcards_,
                                  context().resourceDirectories())
                ->build(engine, charset);
        } catch (const BoolQueryParser::Error& error) {
            // Parser errors are turned into the exception type that processLine catches, so they
            // too get the script line in front.
            throw QuillaneException(narrowToUtf8(formatBoolQueryError(error)));
        }
    }
    return EngineObjectRef(engine, nullptr);
}

// Runs the two engine stages in a fixed order: the indexer needs its settings and input before its
// run, and the finder needs the index and the query attached before its own. A field without an
// indexer delivers nothing and needs no query.
void InkSearchRecognizer::finishField()
{
    // The field is forgotten whatever happens below; the settings stay.
    EngineObjectRef indexer = std::move(indexer_);
    std::vector<StrokeList> strokes = std::exchange(inputStrokes_, {});
    const std::wstring stringQuery = std::exchange(stringQuery_, {});
    const std::wstring vocabularyQuery = std::exchange(vocabularyQuery_, {});
    const std::wstring booleanQuery = std::exchange(booleanQuery_, {});
    if (indexer.object() == nullptr) {
        // Its strokes must not be searched in the next field.
        clearInkInput();
        return;
    }

    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    accuracyCompromise_.write(e, indexer.object());
    // inkInput() makes the input if need be, so a field with a resource but no strokes is indexed
    // with empty ink.
    context().check(calls<qzInputBindingTable>(e, QZ_IF_INPUT_BINDING).setInput(e, indexer.object(), inkInput()) != 0);
    const auto& runs = calls<qzRunTable>(e, QZ_IF_RUN);
    // Only the run itself is timed; setting up the indexer and later the finder and query stays
    // out of both times.
    const double t0 = recognitionClock();
    context().check(runs.run(e, indexer.object(), nullptr, nullptr) != 0);
    const double t1 = recognitionClock();
    EngineObjectRef index(engine, calls<qzIndexerTable>(e, QZ_IF_INDEXER).index(e, indexer.object()));
    context().check(index.object() != nullptr);
    indexer.release();

    EngineObjectRef finder = createFinderObject(engine);
    findScoreThreshold_.write(e, finder.object());
    EngineObjectRef charset(engine, createUtf8Charset(e));
    EngineObjectRef query = buildQuery(engine, charset.object(), stringQuery, vocabularyQuery, booleanQuery);
    // The query is built only after indexing, so a missing or malformed one is reported after the
    // indexer has run.
    if (query.object() == nullptr)
        failWith(QZ_E_MISSING_QUERY);
    charset.release();
    const auto& attachments = calls<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS);
    context().check(attachments.attach(e, finder.object(), index.object()) != 0);
    index.release();
    context().check(attachments.attach(e, finder.object(), query.object()) != 0);
    query.release();

    const double t2 = recognitionClock();
    context().check(runs.run(e, finder.object(), nullptr, nullptr) != 0);
    const double t3 = recognitionClock();
    const EngineObjectRef found(engine, calls<qzFinderTable>(e, QZ_IF_FINDER).result(e, finder.object()));
    context().check(found.object() != nullptr);

    // The strokes move into the result, which draws the engine's ranges on them.
    auto result = std::make_unique<InkSearchRecognitionResult>(std::move(strokes), found, L"InkSearch Result");
    result->setIndexTime(t1 - t0);
    result->setSearchTime(t3 - t2);
    context().deliverResult(std::move(result));
    // The input outlives the field, so its strokes are removed before the next field adds its own.
    clearInkInput();
}

} // namespace quillane
