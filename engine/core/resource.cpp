/*
 * Builds Resource objects from JSON documents, copies them and writes them back. loadResource goes
 * from cheap tests to costly ones: the survey's totals, then the parse, the version and the type,
 * and only then the optional members. The parsed document is shared and const, so clones can hold
 * the same one, and storing dumps that document instead of rebuilding it from the fields.
 */
#include "engine/core/resource.h"

#include "engine/core/engine.h"
#include "engine/core/json_survey.h"
#include "engine/core/text.h"

#include <array>
#include <limits>

namespace qzengine {

namespace {

using json = nlohmann::json;

struct ResourceTypeName {
    std::string_view name;
    qzTypeId type;
};

// One table serves three uses: names in files, the test for numeric types, and registration. A row
// added here takes effect in all of them.
constexpr std::array kResourceTypes = {
    ResourceTypeName{"text", QZ_T_TEXT_RESOURCE},
    ResourceTypeName{"text-312", QZ_T_TEXT_RESOURCE_312},
    ResourceTypeName{"text-318", QZ_T_TEXT_RESOURCE_318},
    ResourceTypeName{"text-319", QZ_T_TEXT_RESOURCE_319},
    ResourceTypeName{"shape", QZ_T_SHAPE_RESOURCE},
    ResourceTypeName{"analyzer", QZ_T_ANALYZER_RESOURCE},
    ResourceTypeName{"math", QZ_T_MATH_RESOURCE},
    ResourceTypeName{"music", QZ_T_MUSIC_RESOURCE},
    ResourceTypeName{"inksearch", QZ_T_INKSEARCH_RESOURCE},
    ResourceTypeName{"vocabulary", QZ_T_VOCABULARY},
};

void schema(bool condition) { require(condition, QZ_E_INVALID_CONFIGURATION); }

// Accepts a name from the table or its number. Negative and fractional numbers are not unsigned
// and are refused. The range is tested before narrowing, so that a number too large cannot wrap
// round to a known type.
qzTypeId resourceType(const json& value)
{
    if (value.is_string()) {
        for (const ResourceTypeName& entry : kResourceTypes)
            if (value.get_ref<const std::string&>() == entry.name)
                return entry.type;
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<qzTypeId>::max()) {
        const qzTypeId type = value.get<qzTypeId>();
        if (isResourceType(type))
            return type;
    }
    fail(QZ_E_INVALID_CONFIGURATION);
}

// A missing member gives the same empty list as an empty array. Order and duplicates are kept; one
// item that is not a string refuses the document.
std::vector<std::string> texts(const json& document, const char* member)
{
    std::vector<std::string> out;
    const auto found = document.find(member);
    if (found == document.end())
        return out;
    schema(found->is_array());
    for (const json& item : *found) {
        schema(item.is_string());
        out.push_back(item.get<std::string>());
    }
    return out;
}

qzErrorCode runErrorCode(const json& value)
{
    std::optional<qzErrorCode> code;
    if (value.is_string()) {
        code = errorCode(value.get_ref<const std::string&>());
    } else if (value.is_number_integer()) {
        // Codes are 32-bit patterns, written signed or unsigned.
        const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()
                                                     : value.get<int64_t>() >= std::numeric_limits<int32_t>::min();
        if (fits)
            code = static_cast<qzErrorCode>(static_cast<uint32_t>(value.get<int64_t>()));
    }
    // A run that fails must fail with a reason.
    schema(code.has_value() && *code != QZ_E_NO_ERROR);
    return *code;
}

bool recognizesResource(const JsonSurvey& survey) { return survey.hasMember("qzres"); }

// Judges by the C++ class, not the type id. storeResource casts without a test, so it may be
// called only after this has answered true.
bool storesResource(const Object& object) { return dynamic_cast<const Resource*>(&object) != nullptr; }

// Members that the loader ignores are written back too. The output is compact, with member names
// sorted, so the original spacing and order are not kept.
std::string storeResource(const Object& object) { return static_cast<const Resource&>(object).document().dump(); }

} // namespace

Resource::Resource(qzTypeId type, std::shared_ptr<const json> document)
    : Object(type), document_(std::move(document))
{
}

bool isResourceType(qzTypeId type)
{
    for (const ResourceTypeName& entry : kResourceTypes)
        if (entry.type == type)
            return true;
    return false;
}

Ref<Object> loadResource(Engine& engine, std::string_view bytes, const JsonSurvey& survey)
{
    // Checked on the survey's counts, before the parse spends memory on the whole document.
    schema(survey.nodeCount() <= kMaxJsonNodes && survey.longestText() <= kMaxTextBytes);
    auto document = std::make_shared<const json>(json::parse(bytes));

    schema(document->is_object());
    const auto version = document->find("qzres");
    schema(version != document->end() && version->is_number());
    // Tested before the other members, so a document of another version is reported as such: 2
    // gives INVALID_VERSION, but the string "1" gives INVALID_CONFIGURATION.
    require(*version == 1, QZ_E_INVALID_VERSION);
    const auto type = document->find("type");
    schema(type != document->end());

    // The object exists before the remaining members are checked; when one of them is refused, the
    // Ref drops it on the way out.
    Ref<Resource> resource = engine.make<Resource>(resourceType(*type), document);
    if (const auto name = document->find("name"); name != document->end()) {
        // The limit counts bytes, not characters: 55 bytes pass, 56 are refused.
        schema(name->is_string() && name->get_ref<const std::string&>().size() <= kMaxResourceNameBytes);
        resource->name_ = name->get<std::string>();
    }
    resource->words_ = texts(*document, "words");
    resource->models_ = texts(*document, "models");
    if (const auto answer = document->find("answer"); answer != document->end()) {
        schema(answer->is_object());
        const auto kind = answer->find("kind");
        schema(kind != answer->end() && kind->is_string());
        // Parsers come from the registry, so an answer loads only when its kind is registered.
        const AnswerParser parse = engine.registry().answerKind(kind->get_ref<const std::string&>());
        schema(parse != nullptr);
        // The parser gets the whole answer object, "kind" included. The kind is noted only after
        // the parser has delivered, so both fields are set or neither is.
        resource->answer_ = parse(*answer);
        schema(resource->answer_ != nullptr);
        resource->answerKind_ = kind->get<std::string>();
    }
    if (const auto runError = document->find("runError"); runError != document->end())
        resource->runError_ = runErrorCode(*runError);
    return resource;
}

// The document and the parsed answer are shared, which works because both are const; the rest is
// copied. A field added to Resource must be copied here as well.
Ref<Object> cloneResource(Engine& engine, const Resource& original)
{
    Ref<Resource> copy = engine.make<Resource>(original.type(), original.document_);
    copy->name_ = original.name_;
    copy->words_ = original.words_;
    copy->models_ = original.models_;
    copy->answerKind_ = original.answerKind_;
    copy->answer_ = original.answer_;
    copy->runError_ = original.runError_;
    return copy;
}

void registerResources(Registry& registry)
{
    // Made only from files; attached to the kinds' objects.
    for (const ResourceTypeName& entry : kResourceTypes)
        registry.addType({.id = entry.type});
    registry.addFileFormat({.contentType = "qzres",
                            .surveyed = {"qzres"},
                            .recognizes = recognizesResource,
                            .load = loadResource,
                            .stores = storesResource,
                            .store = storeResource});
}

} // namespace qzengine
