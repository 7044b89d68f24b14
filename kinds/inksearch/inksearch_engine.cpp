/*
 * Wraps the engine calls of an ink search, so that callers hold references to engine objects. The
 * query makers fill a parameter struct and pass it to one template, which creates the object and
 * checks it. runFinder attaches an index and a query to a finder, runs it and reads the result.
 */
#include "kinds/inksearch/inksearch_engine.h"

#include "engine/include/qz_engine_inksearch.h"

namespace quillane {

namespace {

// The struct goes to the engine as an address and a size, so Params must be the one that belongs
// to the type id; the compiler cannot check that pairing.
template <class Params>
EngineObjectRef createQuery(const EngineHandle& engine, qzTypeId type, const Params& params)
{
    EngineObjectRef query(engine, engineApi().qzCreateObjectEx(engine.get(), type, &params, sizeof params));
    checkEngineCall(engine.get(), query.object() != nullptr);
    return query;
}

} // namespace

EngineObjectRef createIndexerObject(const EngineHandle& engine)
{
    return createCheckedEngineObject(engine, QZ_T_INDEXER);
}

EngineObjectRef createSlimIndexerObject(const EngineHandle& engine)
{
    return createCheckedEngineObject(engine, QZ_T_SLIM_INDEXER);
}

EngineObjectRef createFinderObject(const EngineHandle& engine)
{
    return createEngineObject(engine, QZ_T_FINDER);
}

EngineObjectRef createStringQueryObject(const EngineHandle& engine, qzObject charset, const std::string& utf8,
                                        bool accentuationSensitive, bool caseSensitive, bool interpretWildcards)
{
    // A named local because params holds its address, which must stay valid until createQuery
    // returns.
    const qzText text = engineText(utf8);
    // Zeroed first, so that a member not set below reaches the engine as 0.
    qzStringQueryParams params{};
    params.charset = charset;
    params.text = &text;
    params.accentuationSensitive = accentuationSensitive ? 1 : 0;
    params.caseSensitive = caseSensitive ? 1 : 0;
    params.interpretWildcards = interpretWildcards ? 1 : 0;
    return createQuery(engine, QZ_T_STRING_QUERY, params);
}

EngineObjectRef createVocabularyQueryObject(const EngineHandle& engine, qzObject vocabulary)
{
    return createQuery(engine, QZ_T_VOCABULARY_QUERY, qzVocabularyQueryParams{vocabulary});
}

EngineObjectRef createBinaryQueryObject(const EngineHandle& engine, std::uint32_t type, qzObject left,
                                        qzObject right)
{
    return createQuery(engine, type, qzBinaryQueryParams{left, right});
}

// Each step needs the one before: both attachments, then the run, then the result and its
// occurrences. A failed step goes to checkEngineCall at once, before a later call could use its
// null object.
bool runFinder(const EngineHandle& engine, qzObject finder, qzObject index, qzObject query)
{
    const qzEngine e = engine.get();
    const auto& attachments = requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS);
    checkEngineCall(e, attachments.attach(e, finder, index) != 0);
    checkEngineCall(e, attachments.attach(e, finder, query) != 0);
    checkEngineCall(e, requireEngineInterface<qzRunTable>(e, QZ_IF_RUN).run(e, finder, nullptr, nullptr) != 0);
    const EngineObjectRef result(engine, requireEngineInterface<qzFinderTable>(e, QZ_IF_FINDER).result(e, finder));
    checkEngineCall(e, result.object() != nullptr);
    const EngineObjectRef occurrences(
        engine, requireEngineInterface<qzFindResultTable>(e, QZ_IF_FIND_RESULT).occurrences(e, result.object()));
    checkEngineCall(e, occurrences.object() != nullptr);
    // An iterator that starts at its end means no occurrence; the hits are neither counted nor
    // read.
    return requireEngineInterface<qzIteratorTable>(e, QZ_IF_ITERATOR).atEnd(e, occurrences.object()) == 0;
}

} // namespace quillane
