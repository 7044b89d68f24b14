/*
 * Enters the text kind's input, results, knowledge and object into the registry, together with its
 * answer parser.
 */
#include "engine/core/registry.h"
#include "engine/kinds/text/text_answer.h"
#include "engine/kinds/text/text_input.h"
#include "engine/kinds/text/text_knowledge.h"
#include "engine/kinds/text/text_object.h"
#include "engine/kinds/text/text_result.h"

namespace qzengine {

void registerKind_text(Registry& registry)
{
    registerTextInput(registry);
    registerTextResults(registry);
    registerTextKnowledge(registry);
    registerTextObject(registry);
    // The explicit return type turns the parsed answer into the common Answer pointer.
    registry.addAnswerKind("text", [](const nlohmann::json& answer) -> std::shared_ptr<const Answer> {
        return parseTextAnswer(answer);
    });
}

} // namespace qzengine
