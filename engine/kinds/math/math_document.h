// The math document (5000): the input units of one field in sending order
// (strokes and typed characters) and what the last run found on them, the
// parse tree and the corrections. The result stays with the document, so it
// outlives the recognizer that made it.
#pragma once

#include "engine/core/character_candidates.h"
#include "engine/kinds/math/math_nodes.h"

#include <array>
#include <vector>

namespace qzengine {

class MathDocument : public Object {
public:
    struct Unit {
        // x, y pairs; empty for a character.
        std::vector<float> points;
        // A typed character's candidates and box (x, y, width, height).
        bool character = false;
        std::vector<CharacterCandidates::Candidate> candidates;
        std::array<float, 4> box{};
    };

    MathDocument();

    // Strides in bytes; refuses a count below 1 or above the stroke limit,
    // strides outside 4 bytes .. 1 MiB and null coordinates.
    void addStroke(const float* x, int32_t xStride, const float* y, int32_t yStride, int32_t count);
    void addCharacter(const CharacterCandidates& candidates, const std::array<float, 4>& box);

    const std::vector<Unit>& units() const { return units_; }
    // The point count of each unit, 0 for a character.
    std::vector<int32_t> unitPoints() const;

    void setResult(Ref<Object> tree, std::vector<Ref<MathCorrection>> corrections);
    // Null when the last run found no tree, or none ran.
    const Ref<Object>& tree() const { return tree_; }
    const std::vector<Ref<MathCorrection>>& corrections() const { return corrections_; }

private:
    void addUnit(Unit unit);

    std::vector<Unit> units_;
    Ref<Object> tree_;
    std::vector<Ref<MathCorrection>> corrections_;
};

} // namespace qzengine
