// Every engine object: its type, its token, its reference counts and the
// properties set on it. Objects hold each other through Ref; callers hold
// what they were handed out. The two are counted apart, so that a caller who
// releases once too often is refused instead of freeing what the engine still
// holds; an object is deleted when the last reference of either kind goes.
#pragma once

#include "engine/include/qz_engine.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace qzengine {

class Engine;

// A property's bytes as the caller passed them (1, 4 or 16 bytes).
using PropertyValue = std::array<unsigned char, 16>;

template <class T>
PropertyValue propertyBytes(T value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(PropertyValue));
    PropertyValue bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class Object {
public:
    explicit Object(qzTypeId type) : type_(type) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    qzTypeId type() const { return type_; }
    qzObject token() const { return token_; }
    Engine& engine() const { return *engine_; }

    // The engine's own references (Ref).
    void acquire() { ++references_; }
    // Deletes the object when this was the last reference.
    void release();
    // The caller's references: tokens handed out and qzAcquireObject.
    void acquireForCaller() { ++callerReferences_; }
    // False, changing nothing, when the caller holds no reference of its own.
    bool releaseForCaller();
    // One of the engine's references becomes the caller's.
    void passToCaller();

    // The value set with qzSetProperty, else the property's default. T must
    // have the property's size.
    template <class T>
    T property(qzPropertyId id) const
    {
        T value;
        const PropertyValue bytes = propertyValue(id);
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(PropertyValue));
        std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
    PropertyValue propertyValue(qzPropertyId id) const;
    void setPropertyValue(qzPropertyId id, const PropertyValue& value);

private:
    friend class Engine;

    void destroy();

    qzTypeId type_;
    Engine* engine_ = nullptr;
    qzObject token_ = nullptr;
    uint64_t references_ = 1;
    uint64_t callerReferences_ = 0;
    std::vector<std::pair<qzPropertyId, PropertyValue>> properties_;
};

// While an engine is destroyed every object of it goes at once, whatever holds
// it; references between them are then dropped without counting.
bool tearingDown();

// A counted reference to an object of the same engine.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes one more reference.
    explicit Ref(T* object) : object_(object)
    {
        if (object_)
            object_->acquire();
    }
    // Takes over a reference the caller holds.
    static Ref adopt(T* object)
    {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) : object_(other.detach())
    {
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref()
    {
        if (object_ && !tearingDown())
            object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const Ref& ref, std::nullptr_t) { return ref.object_ == nullptr; }
    // Hands the reference over to the caller.
    T* detach() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

} // namespace qzengine
