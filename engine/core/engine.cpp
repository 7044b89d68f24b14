/*
 * Keeps the live engines and their objects reachable through integer tokens, which are looked up
 * in hash tables and never dereferenced. An object joins its engine's table through adopt() and
 * leaves it when its last reference goes or the engine is destroyed. Internal references and
 * caller references are counted apart, and an object dies only when both counts are zero. Property
 * reads fall back from a stored value to the registered default, then to zero bytes.
 */
#include "engine/core/engine.h"

#include <vector>

namespace qzengine {

namespace {

bool teardown = false;

// Tokens start away from small numbers, which stray integers passed as
// handles tend to be.
uintptr_t lastToken = 0x10000;

// Engines and objects draw from the same counter: the first token is 0x10010, the next 0x10020.
uintptr_t nextToken() { return lastToken += 0x10; }

std::unordered_map<uintptr_t, std::unique_ptr<Engine>>& engines()
{
    static std::unordered_map<uintptr_t, std::unique_ptr<Engine>> live;
    return live;
}

} // namespace

bool tearingDown() { return teardown; }

void Object::release()
{
    if (--references_ == 0 && callerReferences_ == 0)
        destroy();
}

bool Object::releaseForCaller()
{
    // Without a caller reference nothing changes, so a caller cannot use up references the
    // engine's own objects hold.
    if (callerReferences_ == 0)
        return false;
    if (--callerReferences_ == 0 && references_ == 0)
        destroy();
    return true;
}

void Object::passToCaller()
{
    // Counting the caller first keeps the object alive when release() drops the last internal
    // reference.
    ++callerReferences_;
    release();
}

void Object::destroy()
{
    // The table entry goes before the delete, while the token that forget() looks up can still be
    // read.
    if (engine_)
        engine_->forget(*this);
    delete this;
}

PropertyValue Object::propertyValue(qzPropertyId id) const
{
    // A linear search; at most one entry exists per id because setPropertyValue() overwrites in
    // place.
    for (const auto& [key, value] : properties_)
        if (key == id)
            return value;
    const PropertyInfo* info = engine_ ? engine_->registry().property(id) : nullptr;
    return info ? info->defaultValue : PropertyValue{};
}

void Object::setPropertyValue(qzPropertyId id, const PropertyValue& value)
{
    for (auto& [key, stored] : properties_)
        if (key == id) {
            stored = value;
            return;
        }
    properties_.emplace_back(id, value);
}

Engine::Engine(const Registry& registry, Hooks hooks) : registry_(registry), hooks_(std::move(hooks)) {}

Engine::~Engine()
{
    // Objects refer to each other in any order; none of those references is
    // counted while they all go.
    std::vector<Object*> all;
    all.reserve(objects_.size());
    for (const auto& entry : objects_)
        all.push_back(entry.second);
    objects_.clear();
    // The previous value is restored rather than false, so an engine destroyed during another's
    // teardown does not end the outer one early.
    const bool outer = teardown;
    teardown = true;
    for (Object* object : all)
        delete object;
    teardown = outer;
}

void Engine::adopt(Object& object)
{
    const uintptr_t token = nextToken();
    objects_.emplace(token, &object);
    object.engine_ = this;
    object.token_ = reinterpret_cast<qzObject>(token);
}

Object* Engine::find(qzObject token) const
{
    const auto found = objects_.find(reinterpret_cast<uintptr_t>(token));
    return found == objects_.end() ? nullptr : found->second;
}

Object& Engine::object(qzObject token) const
{
    Object* found = find(token);
    require(found != nullptr, QZ_E_NO_SUCH_OBJECT);
    return *found;
}

qzObject Engine::handOut(Ref<Object> object)
{
    if (!object)
        return nullptr;
    // detach() gives up the Ref without releasing it; passToCaller() then turns that one reference
    // into the caller's.
    Object* handed = object.detach();
    handed->passToCaller();
    return handed->token();
}

size_t Engine::liveObjectCount(qzTypeId type) const
{
    size_t count = 0;
    for (const auto& entry : objects_)
        count += entry.second->type() == type;
    return count;
}

PropertyValue Engine::typePropertyValue(qzTypeId type) const
{
    const auto found = typeProperties_.find(type);
    if (found != typeProperties_.end())
        return found->second;
    const PropertyInfo* info = registry_.typeProperty(type);
    return info ? info->defaultValue : PropertyValue{};
}

std::recursive_mutex& engineLock()
{
    static std::recursive_mutex lock;
    return lock;
}

Engine* findEngine(qzEngine handle)
{
    const auto found = engines().find(reinterpret_cast<uintptr_t>(handle));
    return found == engines().end() ? nullptr : found->second.get();
}

qzEngine addEngine(std::unique_ptr<Engine> engine)
{
    const uintptr_t token = nextToken();
    engine->handle_ = reinterpret_cast<qzEngine>(token);
    // Taken before the move empties the pointer; the engine itself stays at the same address
    // inside the table.
    Engine* raw = engine.get();
    engines().emplace(token, std::move(engine));
    return raw->handle();
}

void destroyEngine(qzEngine handle)
{
    const auto found = engines().find(reinterpret_cast<uintptr_t>(handle));
    if (found == engines().end())
        return;
    // Out of the table first: nothing reached from the destructors finds it.
    std::unique_ptr<Engine> engine = std::move(found->second);
    engines().erase(found);
    engine.reset();
}

qzErrorCode& threadError()
{
    thread_local qzErrorCode error = QZ_E_NO_ERROR;
    return error;
}

} // namespace qzengine
