// One engine: the table of its live objects by token, its last error, its
// type properties and the test hooks read when it was created. Tokens of
// engines and objects come from one counter and are never reused, so a stale
// or foreign token is simply not found.
#pragma once

#include "engine/core/error.h"
#include "engine/core/hooks.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qzengine {

class Engine {
public:
    Engine(const Registry& registry, Hooks hooks);
    // Deletes every object still alive, whoever holds it.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const Registry& registry() const { return registry_; }
    const Hooks& hooks() const { return hooks_; }
    qzEngine handle() const { return handle_; }

    // A new object of this engine with one reference, held by the Ref.
    template <class T, class... Args>
    Ref<T> make(Args&&... args)
    {
        std::unique_ptr<T> object(new T(std::forward<Args>(args)...));
        adopt(*object);
        return Ref<T>::adopt(object.release());
    }
    // Null for a token that is not a live object of this engine.
    Object* find(qzObject token) const;
    // The live object, else NO_SUCH_OBJECT.
    Object& object(qzObject token) const;
    // The live object as T, else NO_SUCH_OBJECT or (another class) INVALID_OBJECT.
    template <class T>
    T& objectAs(qzObject token) const
    {
        T* typed = dynamic_cast<T*>(&object(token));
        require(typed != nullptr, QZ_E_INVALID_OBJECT);
        return *typed;
    }
    // Hands the reference to the caller of the entry point or slot.
    qzObject handOut(Ref<Object> object);

    size_t liveObjectCount() const { return objects_.size(); }
    size_t liveObjectCount(qzTypeId type) const;

    qzErrorCode error() const { return error_; }
    // The reason goes with the code it was given with.
    void setError(qzErrorCode code, std::string reason = {})
    {
        error_ = code;
        errorReason_ = std::move(reason);
    }
    const std::string& errorReason() const { return errorReason_; }

    // Values of qzSetTypeProperty, kept until the engine goes.
    PropertyValue typePropertyValue(qzTypeId type) const;
    void setTypePropertyValue(qzTypeId type, const PropertyValue& value) { typeProperties_[type] = value; }
    template <class T>
    T typeProperty(qzTypeId type) const
    {
        T value;
        const PropertyValue bytes = typePropertyValue(type);
        std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }

    // A line of the trace file when one was asked for.
    bool tracing() const { return hooks_.trace.open(); }
    void trace(std::string_view line) const { hooks_.trace.write(line); }

private:
    friend class Object;
    friend qzEngine addEngine(std::unique_ptr<Engine> engine);

    void adopt(Object& object);
    void forget(const Object& object) { objects_.erase(reinterpret_cast<uintptr_t>(object.token())); }

    const Registry& registry_;
    Hooks hooks_;
    qzEngine handle_ = nullptr;
    qzErrorCode error_ = QZ_E_NO_ERROR;
    std::string errorReason_;
    std::unordered_map<uintptr_t, Object*> objects_;
    std::map<qzTypeId, PropertyValue> typeProperties_;
};

// Every call into the library holds this lock; it is recursive because the
// callbacks of qzLoadObject and qzStoreObject may call back in.
std::recursive_mutex& engineLock();

// The live engines by token.
Engine* findEngine(qzEngine handle);
qzEngine addEngine(std::unique_ptr<Engine> engine);
void destroyEngine(qzEngine handle);

// The error of calls made on this thread without a (live) engine.
qzErrorCode& threadError();

} // namespace qzengine
