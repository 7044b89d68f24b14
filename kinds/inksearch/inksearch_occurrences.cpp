/*
 * Walks an engine find result with two interfaces on one iterator: the occurrence table reads the
 * item at the current position, the plain iterator table moves on. Everything is copied into plain
 * structures, so the caller can use the returned lists without further engine calls.
 */
#include "kinds/inksearch/inksearch_occurrences.h"

#include "document/utf8_text.h"
#include "engine/include/qz_engine_inksearch.h"
#include "recognition/engine_calls.h"

namespace quillane {

namespace {

std::vector<qzInputRange> readRanges(const qzOccurrenceIteratorTable& occurrences, qzEngine e, qzObject iterator)
{
    std::vector<qzInputRange> ranges;
    checkEngineCall(e, readEngineRanges(
                           [&](qzInputRangeBuffer* buffer) { return occurrences.ranges(e, iterator, buffer) != 0; },
                           ranges));
    return ranges;
}

} // namespace

InkFindResult readFindResult(const EngineObjectRef& findResult)
{
    InkFindResult read;
    const qzEngine e = findResult.engine();
    // No find result reads as score 0 and an empty list, not as an error.
    if (findResult.object() == nullptr)
        return read;
    const auto& results = requireEngineInterface<qzFindResultTable>(e, QZ_IF_FIND_RESULT);
    read.globalScore = results.globalScore(e, findResult.object());
    EngineObjectRef iterator(findResult.sharedEngine(), results.occurrences(e, findResult.object()));
    // A null iterator is a failed call; a search without hits gives an iterator already at its
    // end.
    checkEngineCall(e, iterator.object() != nullptr);
    const auto& steps = requireEngineInterface<qzIteratorTable>(e, QZ_IF_ITERATOR);
    // Without hits the function leaves here, before it asks for the occurrence interface or makes
    // a charset.
    if (steps.atEnd(e, iterator.object()) != 0)
        return read;
    const auto& occurrences = requireEngineInterface<qzOccurrenceIteratorTable>(e, QZ_IF_OCCURRENCE_ITERATOR);
    const EngineObjectRef charset = utf8Charset(findResult.sharedEngine());
    while (occurrences.atEnd(e, iterator.object()) == 0) {
        InkOccurrence occurrence;
        std::string label;
        checkEngineCall(e, readEngineText(
                               [&](qzTextBuffer* buffer) {
                                   return occurrences.label(e, iterator.object(), charset.object(), buffer) != 0;
                               },
                               label));
        occurrence.label = widenUtf8(label);
        occurrence.score = occurrences.score(e, iterator.object());
        occurrence.ranges = readRanges(occurrences, e, iterator.object());
        read.occurrences.push_back(std::move(occurrence));
        // The step comes last because label, score and ranges are all read at the current
        // position.
        checkEngineCall(e, steps.next(e, iterator.object()) != 0);
    }
    return read;
}

} // namespace quillane
