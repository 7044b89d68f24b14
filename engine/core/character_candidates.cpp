/*
 * Collects the labels and probabilities of a character and offers the list to callers through two
 * interface slots, which differ only in whether they mark it as typed. Both slots are one template
 * that reads the label in the given charset and calls add().
 */
#include "engine/core/character_candidates.h"

#include "engine/core/call.h"
#include "engine/core/text.h"

namespace qzengine {

void CharacterCandidates::add(std::string label, float probability, bool typed)
{
    // Written so that NaN is refused too.
    require(probability >= 0.0f && probability <= 1.0f, QZ_E_INVALID_ARGUMENT);
    // Reached only after the check, so a refused candidate changes neither the list nor the flag.
    // Equal labels are kept as separate entries.
    candidates_.push_back({std::move(label), probability});
    // One typed candidate marks the whole list, and later untyped ones do not clear it.
    typed_ = typed_ || typed;
}

namespace {

template <bool Typed>
qzBool addCandidate(qzEngine e, qzObject list, qzObject charset, const qzText* text, float probability)
{
    return slot<CharacterCandidates>(
        Typed ? "166/2" : "166/1", e, list, qzBool{0},
        [&](Engine& engine, CharacterCandidates& candidates) {
            candidates.add(readText(text, charsetOf(engine, charset)), probability, Typed);
            return qzBool{1};
        },
        charset, text, probability);
}

constexpr qzCharacterCandidatesTable kTable = {.addCandidate = addCandidate<false>,
                                               .addTypedCandidate = addCandidate<true>};

} // namespace

void registerCharacterCandidates(Registry& registry)
{
    registry.addType({.id = QZ_T_CHARACTER_CANDIDATES,
                      .interfaces = {QZ_IF_CHARACTER_CANDIDATES},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<CharacterCandidates>(); }});
    registry.addInterface(QZ_IF_CHARACTER_CANDIDATES, &kTable);
}

} // namespace qzengine
