// The ink search kind: its types, properties, answer kind and the slots of
// 900 to 903.
#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"
#include "engine/kinds/inksearch/inksearch_objects.h"

namespace qzengine {

namespace {

// Gives the ink search objects their C entry points and registers their types. Each entry point
// hands slot its name, the engine, the handle and a lambda that works on the typed object. An
// indexer leads to an index and a finder to a result; the result gives its score and makes an
// iterator, which is then asked about its current occurrence. registerKind_inksearch joins the two
// sides: types list interface ids, and those ids are bound to the tables of entry points.
qzObject indexOf(qzEngine e, qzObject indexer)
{
    return slot<Indexer>("900/0", e, indexer, qzObject{},
                         [](Engine& engine, Indexer& target) { return engine.handOut(target.index()); });
}

qzObject resultOf(qzEngine e, qzObject finder)
{
    return slot<Finder>("901/0", e, finder, qzObject{},
                        [](Engine& engine, Finder& target) { return engine.handOut(target.result()); });
}

float globalScore(qzEngine e, qzObject result)
{
    return slot<FindResult>("902/0", e, result, -1.0f, [](Engine&, FindResult& found) { return found.globalScore(); });
}

qzObject occurrences(qzEngine e, qzObject result)
{
    return slot<FindResult>("902/1", e, result, qzObject{}, [](Engine& engine, FindResult& found) {
        // A new iterator is made on each call, so two walks through one result do not share an
        // iterator object.
        return engine.handOut(engine.make<OccurrenceIterator>(found.occurrences()));
    });
}

qzBool occurrenceLabel(qzEngine e, qzObject it, qzObject charset, qzTextBuffer* label)
{
    // The charset is read, so it is also passed to slot after the lambda; the label buffer is
    // written, so it is just captured.
    return slot<OccurrenceIterator>(
        "903/3", e, it, qzBool{0},
        [&](Engine& engine, OccurrenceIterator& iterator) {
            answerText(label, iterator.current().label, charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

float occurrenceScore(qzEngine e, qzObject it)
{
    return slot<OccurrenceIterator>("903/4", e, it, -1.0f,
                                    [](Engine&, OccurrenceIterator& iterator) { return iterator.current().score; });
}

qzBool occurrenceRanges(qzEngine e, qzObject it, qzInputRangeBuffer* ranges)
{
    return slot<OccurrenceIterator>("903/5", e, it, qzBool{0}, [&](Engine&, OccurrenceIterator& iterator) {
        answerRanges(ranges, iterator.current().ranges);
        return qzBool{1};
    });
}

constexpr qzIndexerTable kIndexerTable = {indexOf};
constexpr qzFinderTable kFinderTable = {resultOf};
constexpr qzFindResultTable kFindResultTable = {globalScore, occurrences};
// Designated initializers must keep the order of the table's fields. Walking is done by the
// general iterator functions; just the last three entries belong to occurrences.
constexpr qzOccurrenceIteratorTable kOccurrenceTable = {.atEnd = iteratorAtEnd,
                                                        .next = iteratorNext,
                                                        .label = occurrenceLabel,
                                                        .score = occurrenceScore,
                                                        .ranges = occurrenceRanges};

// Both indexer types are one C++ class told apart by the id given to its constructor. As a
// template parameter the id needs no captured state, so each instance is a plain function that
// fits create.
template <qzTypeId Type>
Ref<Object> makeIndexer(Engine& engine)
{
    return engine.make<Indexer>(Type);
}

} // namespace

void registerKind_inksearch(Registry& registry)
{
    const std::vector<qzInterfaceId> indexing = {QZ_IF_ATTACHMENTS, QZ_IF_INPUT_BINDING, QZ_IF_RUN, QZ_IF_INDEXER};
    // Without a create function this type serves as the common parent of the two indexers below.
    registry.addType({.id = QZ_T_INDEXER_BASE, .abstract = true});
    registry.addType({.id = QZ_T_INDEXER,
                      .parents = {QZ_T_INDEXER_BASE},
                      .interfaces = indexing,
                      .create = makeIndexer<QZ_T_INDEXER>});
    registry.addType({.id = QZ_T_SLIM_INDEXER,
                      .parents = {QZ_T_INDEXER_BASE},
                      .interfaces = indexing,
                      .create = makeIndexer<QZ_T_SLIM_INDEXER>});
    registry.addType({.id = QZ_T_FINDER,
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_RUN, QZ_IF_FINDER},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<Finder>(); }});
    // Made by the runs only.
    registry.addType({.id = QZ_T_INK_INDEX});
    registry.addType({.id = QZ_T_FIND_RESULT, .interfaces = {QZ_IF_FIND_RESULT}});
    // Made by the occurrences entry point, hence no create function here.
    registry.addType({.id = QZ_T_OCCURRENCE_ITERATOR, .interfaces = {QZ_IF_ITERATOR, QZ_IF_OCCURRENCE_ITERATOR}});
    registerQueries(registry);

    // The size has to agree with the default's bytes: uint8_t gives one, while a bare 128 would be
    // an int.
    registry.addProperty({.id = QZ_P_INDEX_ACCURACY, .size = 1, .defaultValue = propertyBytes(uint8_t{128})});
    registry.addProperty({.id = QZ_P_FIND_THRESHOLD, .size = 4, .defaultValue = propertyBytes(0.0f)});
    registry.addAnswerKind("inksearch", parseInkSearchAnswer);

    // The registry is given addresses, which stay valid because the tables have static storage.
    registry.addInterface(QZ_IF_INDEXER, &kIndexerTable);
    registry.addInterface(QZ_IF_FINDER, &kFinderTable);
    registry.addInterface(QZ_IF_FIND_RESULT, &kFindResultTable);
    registry.addInterface(QZ_IF_OCCURRENCE_ITERATOR, &kOccurrenceTable);
}

} // namespace qzengine
