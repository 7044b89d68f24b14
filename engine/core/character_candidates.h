// Character candidates (type 111): the labels with probabilities of one
// typed or boxed character, which the text, keyboard, math and music kinds
// all receive; so the list is the core's.
#pragma once

#include "engine/core/object.h"

#include <string>
#include <vector>

namespace qzengine {

class Registry;

class CharacterCandidates : public Object {
public:
    struct Candidate {
        std::string label; // UTF-8
        float probability;
    };

    CharacterCandidates() : Object(QZ_T_CHARACTER_CANDIDATES) {}
    const std::vector<Candidate>& candidates() const { return candidates_; }
    // Whether a candidate came through addTypedCandidate.
    bool typed() const { return typed_; }

    void add(std::string label, float probability, bool typed);

private:
    std::vector<Candidate> candidates_;
    bool typed_ = false;
};

void registerCharacterCandidates(Registry& registry);

} // namespace qzengine
