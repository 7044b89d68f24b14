// Resources: what a resource file ("qzres") holds, loaded by qzLoadObject or
// qzLoadObjectFromFile and attached to the kinds' objects. A resource keeps
// its document so that it stores back as it was read.
//
//   {"qzres": 1, "type": "text" | 308 | ..., "name": "en", "words": [...],
//    "models": [...], "answer": {"kind": "text", ...}, "runError": "NAME" | code}
#pragma once

#include "engine/core/registry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qzengine {

// Names longer than this would overflow the application's 56-byte source buffer.
constexpr size_t kMaxResourceNameBytes = 55;

class Resource : public Object {
public:
    Resource(qzTypeId type, std::shared_ptr<const nlohmann::json> document);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& words() const { return words_; }
    const std::vector<std::string>& models() const { return models_; }
    // The answer's kind ("text", "shape", ...), empty without an answer.
    const std::string& answerKind() const { return answerKind_; }
    // The parsed answer; null without one.
    const Answer* answer() const { return answer_.get(); }
    // The code a run with this resource fails with; none by default.
    std::optional<qzErrorCode> runError() const { return runError_; }

    const nlohmann::json& document() const { return *document_; }

private:
    friend Ref<Object> loadResource(Engine&, std::string_view, const JsonSurvey&);
    friend Ref<Object> cloneResource(Engine&, const Resource&);

    std::shared_ptr<const nlohmann::json> document_;
    std::string name_;
    std::vector<std::string> words_;
    std::vector<std::string> models_;
    std::string answerKind_;
    std::shared_ptr<const Answer> answer_;
    std::optional<qzErrorCode> runError_;
};

// The "type" member's names and numbers; true for a resource type.
bool isResourceType(qzTypeId type);

// The resource file format and the resource types, for the core's registration.
void registerResources(Registry& registry);

// A copy of the resource with a reference for the caller (qzCloneObject).
Ref<Object> cloneResource(Engine& engine, const Resource& resource);

} // namespace qzengine
