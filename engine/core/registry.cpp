/*
 * Collects what the core and the kinds register and answers lookups from it. Each add function
 * refuses only a key that is already taken or malformed; links between entries are left to
 * check(), which runs after all registration, so the order in which types and properties are added
 * does not matter. builtinRegistry() ties this together once and hands the result out as const.
 * Lookups return pointers into the maps, or null for an unknown key.
 */
#include "engine/core/registry.h"

#include "engine/core/error.h"

#include <algorithm>
#include <stdexcept>

namespace qzengine {

// The kind list is included twice with different meanings of the macro: here it declares one
// function per kind, in builtinRegistry() it calls them. The list must therefore stay includable
// more than once.
#define QZ_ENGINE_KIND(name) void registerKind_##name(Registry& registry);
#include "engine/kinds/kind_list.h"
#undef QZ_ENGINE_KIND

namespace {

// emplace leaves an existing entry as it is and reports false, so the first registration stands
// and the second throws. The message needs std::to_string, so this serves numeric keys only.
template <class Map, class Key, class Value>
void addUnique(Map& map, const Key& key, Value&& value, const char* what)
{
    if (!map.emplace(key, std::forward<Value>(value)).second)
        throw std::logic_error(std::string("engine registry: ") + what + " " + std::to_string(key) +
                               " is registered twice");
}

} // namespace

void Registry::addType(TypeInfo type)
{
    const qzTypeId id = type.id;
    addUnique(types_, id, std::move(type), "type");
}

void Registry::addInterface(qzInterfaceId id, const void* table) { addUnique(interfaces_, id, table, "interface"); }

void Registry::addProperty(PropertyInfo property)
{
    const qzPropertyId id = property.id;
    addUnique(properties_, id, std::move(property), "property");
}

void Registry::addTypeProperty(PropertyInfo property)
{
    // The low 16 bits are the index and the rest is the type: 0x01340000 is kept under type 0x134,
    // while 0x01340002 is refused. With the type as key, a type has at most one such property.
    if ((property.id & 0xFFFFu) != 0)
        throw std::logic_error("engine registry: type properties have index 0 only");
    const qzTypeId type = property.id >> 16;
    addUnique(typeProperties_, type, std::move(property), "type property of type");
}

void Registry::addAnswerKind(std::string kind, AnswerParser parse)
{
    if (!answerKinds_.emplace(kind, parse).second)
        throw std::logic_error("engine registry: answer kind " + kind + " is registered twice");
}

void Registry::addFileFormat(FileFormat format)
{
    for (const FileFormat& f : fileFormats_)
        if (f.contentType == format.contentType)
            throw std::logic_error("engine registry: file format " + f.contentType + " is registered twice");
    // Registration order is kept, because loadDocument and storeDocument take the first format
    // that fits.
    fileFormats_.push_back(std::move(format));
}

void Registry::check() const
{
    // This must come before the cycle test: compatible() gives up with false on an unknown type,
    // which could hide a cycle.
    for (const auto& [id, type] : types_)
        for (qzTypeId parent : type.parents)
            if (!types_.count(parent))
                throw std::logic_error("engine registry: type " + std::to_string(id) + " derives from unknown type " +
                                       std::to_string(parent));
    // A type lies on a cycle when one of its parents leads back to it. With A under B and B under
    // A, compatible(B, A) visits B, then A, and answers true.
    for (const auto& [id, type] : types_)
        for (qzTypeId parent : type.parents)
            if (compatible(parent, id))
                throw std::logic_error("engine registry: type " + std::to_string(id) + " derives from itself");
    for (const auto& [id, property] : properties_)
        if (!types_.count(id >> 16))
            throw std::logic_error("engine registry: property " + std::to_string(id) + " of an unknown type");
    for (const auto& [type, property] : typeProperties_)
        if (!types_.count(type))
            throw std::logic_error("engine registry: type property of unknown type " + std::to_string(type));
}

const TypeInfo* Registry::type(qzTypeId id) const
{
    const auto found = types_.find(id);
    return found == types_.end() ? nullptr : &found->second;
}

const void* Registry::interfaceTable(qzInterfaceId id) const
{
    const auto found = interfaces_.find(id);
    return found == interfaces_.end() ? nullptr : found->second;
}

const PropertyInfo* Registry::property(qzPropertyId id) const
{
    const auto found = properties_.find(id);
    return found == properties_.end() ? nullptr : &found->second;
}

const PropertyInfo* Registry::typeProperty(qzTypeId type) const
{
    const auto found = typeProperties_.find(type);
    return found == typeProperties_.end() ? nullptr : &found->second;
}

AnswerParser Registry::answerKind(std::string_view kind) const
{
    const auto found = answerKinds_.find(kind);
    return found == answerKinds_.end() ? nullptr : found->second;
}

bool Registry::compatible(qzTypeId t, qzTypeId u) const
{
    // Breadth-first over the parents; the visited list keeps a mistaken
    // cycle from looping before check() refuses it.
    std::vector<qzTypeId> seen{t};
    // Indexed rather than iterated, since push_back may move the list's storage during the walk.
    for (size_t next = 0; next < seen.size(); ++next) {
        const TypeInfo* info = type(seen[next]);
        // Tested before the comparison, so an unknown type is not compatible even with itself.
        if (!info)
            return false;
        if (seen[next] == u)
            return true;
        for (qzTypeId parent : info->parents)
            if (std::find(seen.begin(), seen.end(), parent) == seen.end())
                seen.push_back(parent);
    }
    return false;
}

// Looks at the type's own interfaces, then depth-first through its parents. No visited list is
// kept, so the recursion relies on check() having refused cycles; the parent != t test stops only
// a type that names itself.
bool Registry::implements(qzTypeId t, qzInterfaceId id) const
{
    const TypeInfo* info = type(t);
    if (!info)
        return false;
    if (std::find(info->interfaces.begin(), info->interfaces.end(), id) != info->interfaces.end())
        return true;
    for (qzTypeId parent : info->parents)
        if (parent != t && implements(parent, id))
            return true;
    return false;
}

const Registry& builtinRegistry()
{
    // Initialised once, even with several threads calling. If a registration or check() throws,
    // the caller gets the exception and the next call starts again.
    static const Registry registry = [] {
        Registry r;
        registerCore(r);
#define QZ_ENGINE_KIND(name) registerKind_##name(r);
#include "engine/kinds/kind_list.h"
#undef QZ_ENGINE_KIND
        r.check();
        return r;
    }();
    return registry;
}

} // namespace qzengine
