/*
 * Picks the source of a parse tree from the attached objects, builds the tree as nodes and stores
 * it in the document. Scripted answer, grammar derivation and default recognition all yield the
 * same kind of description, so the limit check and the building are shared. Corrections come from
 * an answer only.
 */
#include "engine/kinds/math/math_recognizer.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/include/qz_engine_math.h"
#include "engine/kinds/math/math_answer.h"
#include "engine/kinds/math/math_default.h"
#include "engine/kinds/math/math_derivation.h"
#include "engine/kinds/math/math_document.h"

namespace qzengine {

MathRecognizer::MathRecognizer() : Object(QZ_T_MATH_RECOGNIZER) {}

bool MathRecognizer::accepts(const Object& object) const
{
    return isResourceType(object.type()) || dynamic_cast<const MathGrammar*>(&object) != nullptr;
}

void MathRecognizer::recognize(Engine& engine, MathDocument* document) const
{
    require(!attached_.empty(), QZ_E_MISSING_MATH_ALPHABET_KNOWLEDGE);
    const MathAnswer* answer = nullptr;
    const MathGrammar* grammar = nullptr;
    // The loop runs on after an answer is found, because a run error in a later resource still has
    // to fail the run, even without a document. The null checks keep the first answer and the
    // first grammar.
    for (const Ref<Object>& object : attached_) {
        if (const auto* resource = dynamic_cast<const Resource*>(object.get())) {
            if (resource->runError())
                fail(*resource->runError());
            if (answer == nullptr && resource->answerKind() == "math")
                answer = dynamic_cast<const MathAnswer*>(resource->answer());
        } else if (grammar == nullptr) {
            grammar = dynamic_cast<const MathGrammar*>(object.get());
        }
    }
    if (document == nullptr)
        return;

    NodeSpecPtr tree;
    if (answer != nullptr)
        tree = answer->tree;
    else if (grammar != nullptr)
        tree = deriveParseTree(*grammar);
    else
        tree = defaultParseTree(document->units());
    // A limit of 0 means none. Counting the description refuses a tree that is too large before
    // any node is made.
    const auto limit = engine.typeProperty<uint32_t>(QZ_T_MATH_NODE);
    if (tree && limit != 0)
        require(treeNodeCount(*tree) <= limit, QZ_E_LIMIT_EXCEEDED);

    const std::vector<int32_t> unitPoints = document->unitPoints();
    Ref<Object> root = tree ? buildTree(engine, *tree, unitPoints) : nullptr;
    std::vector<Ref<MathCorrection>> corrections;
    if (answer != nullptr)
        for (const CorrectionSpec& correction : answer->corrections)
            corrections.push_back(engine.make<MathCorrection>(resolveRanges(correction.scratch, unitPoints),
                                                              resolveRanges(correction.erased, unitPoints)));
    // The document is first changed here, after the steps that can refuse the run.
    document->setResult(std::move(root), std::move(corrections));
}

} // namespace qzengine
