// What the engine knows: its types with their compatibility, the interface
// tables, the properties, the answer kinds of resource files and the file
// formats. The core and each kind fill it once through their register
// function (engine/kinds/kind_list.h); afterwards it never changes.
#pragma once

#include "engine/core/object.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qzengine {

class Engine;
class JsonSurvey;

using Factory = Ref<Object> (*)(Engine& engine);
// Makes an object from the parameter block of qzCreateObjectEx; checks the
// block's size itself (INVALID_SIZE).
using BlockFactory = Ref<Object> (*)(Engine& engine, const void* block, size_t size);

struct TypeInfo {
    qzTypeId id = 0;
    // What qzIsCompatible walks, transitively.
    std::vector<qzTypeId> parents;
    // What qzImplements answers (the objects' slots check their class).
    std::vector<qzInterfaceId> interfaces;
    // qzCreateObject gives TYPE_NOT_CONCRETE.
    bool abstract = false;
    // qzCreateObject; without it NO_SUCH_CONSTRUCTOR.
    Factory create = nullptr;
    // qzCreateObjectEx with a block; without it NO_SUCH_CONSTRUCTOR.
    BlockFactory createFromBlock = nullptr;
};

// An object property (id = type << 16 | index), accepted on objects whose type
// is compatible with the id's type, or a type property (qzSetTypeProperty of
// the id's type, index 0 only).
struct PropertyInfo {
    qzPropertyId id = 0;
    uint32_t size = 0; // 1, 4 or 16
    PropertyValue defaultValue{};
    // A refused value gives the code (INVALID_ARGUMENT for an enumeration
    // value out of range); null accepts every value.
    qzErrorCode (*check)(const void* value) = nullptr;
    // For values that are more than their bytes (a text record is copied):
    // both replace the plain storage of the value.
    void (*store)(Object& object, const void* value) = nullptr;
    void (*load)(const Object& object, void* out) = nullptr;
};

// The parsed "answer" of a resource file; each kind derives its own.
class Answer {
public:
    virtual ~Answer() = default;
};

// Parses the "answer" member of a resource file whose "kind" is the kind's
// name; a broken answer throws EngineError(INVALID_CONFIGURATION).
using AnswerParser = std::shared_ptr<const Answer> (*)(const nlohmann::json& answer);

// A file format of qzLoadObject(FromFile) and qzStoreObject(ToFile), named by
// its content type.
struct FileFormat {
    std::string contentType;
    // The top-level members that recognizes and load look up in the survey.
    std::vector<std::string> surveyed;
    // Whether the JSON document is of this format, judged by its top level.
    bool (*recognizes)(const JsonSurvey& survey) = nullptr;
    Ref<Object> (*load)(Engine& engine, std::string_view bytes, const JsonSurvey& survey) = nullptr;
    bool (*stores)(const Object& object) = nullptr;
    std::string (*store)(const Object& object) = nullptr;
};

class Registry {
public:
    // Each add refuses (std::logic_error) an id that is already taken.
    void addType(TypeInfo type);
    void addInterface(qzInterfaceId id, const void* table);
    void addProperty(PropertyInfo property);
    void addTypeProperty(PropertyInfo property);
    void addAnswerKind(std::string kind, AnswerParser parse);
    void addFileFormat(FileFormat format);
    // Refuses a registry whose types name parents it does not hold.
    void check() const;

    const TypeInfo* type(qzTypeId id) const;
    const void* interfaceTable(qzInterfaceId id) const;
    const PropertyInfo* property(qzPropertyId id) const;
    const PropertyInfo* typeProperty(qzTypeId type) const;
    AnswerParser answerKind(std::string_view kind) const;
    const std::vector<FileFormat>& fileFormats() const { return fileFormats_; }

    // t equals u or derives from it; unknown types are compatible with nothing.
    bool compatible(qzTypeId t, qzTypeId u) const;
    bool implements(qzTypeId t, qzInterfaceId id) const;

private:
    std::map<qzTypeId, TypeInfo> types_;
    std::map<qzInterfaceId, const void*> interfaces_;
    std::map<qzPropertyId, PropertyInfo> properties_;
    std::map<qzTypeId, PropertyInfo> typeProperties_;
    std::map<std::string, AnswerParser, std::less<>> answerKinds_;
    std::vector<FileFormat> fileFormats_;
};

// The core's own types, interfaces and formats.
void registerCore(Registry& registry);

// The registry of this library: the core and every kind of the kind list,
// made on first use.
const Registry& builtinRegistry();

} // namespace qzengine
