// The 22 entry points. Each runs inside call() (engine/core/call.h), which
// sets the engine's last error on every return.
#define QZ_ENGINE_BUILD
#include "engine/include/qz_engine.h"

#include "engine/core/call.h"
#include "engine/core/resource.h"
#include "engine/core/safe_write.h"
#include "engine/core/serialization.h"

#include <cstdio>
#include <cstring>
#include <exception>

using namespace qzengine;

namespace {

// A disabled type is reported like an unknown one, and before the abstract check, so a type both
// disabled and abstract gives NO_SUCH_TYPE.
const TypeInfo& concreteType(Engine& engine, qzTypeId type)
{
    const TypeInfo* info = engine.registry().type(type);
    require(info != nullptr && !engine.hooks().disabled(type), QZ_E_NO_SUCH_TYPE);
    require(!info->abstract, QZ_E_TYPE_NOT_CONCRETE);
    return *info;
}

qzObject handOutMade(Engine& engine, Ref<Object> made)
{
    // A factory that makes nothing without saying why is a fault of ours.
    require(made != nullptr, QZ_E_INTERNAL_ERROR);
    return engine.handOut(std::move(made));
}

// The type property that prop names for type: 0 or the type's index 0.
const PropertyInfo& typeProperty(Engine& engine, qzTypeId type, qzPropertyId prop)
{
    require(engine.registry().type(type) != nullptr, QZ_E_NO_SUCH_TYPE);
    const PropertyInfo* info = engine.registry().typeProperty(type);
    // A type without a type property fails here even for prop 0, so callers can use the returned
    // info without a null check.
    require(info != nullptr && (prop == 0 || prop == info->id), QZ_E_NO_SUCH_PROPERTY);
    return *info;
}

// The upper 16 bits of a property id are the type it belongs to: 0x00120003 belongs to type 0x12.
// The object's type must be compatible with that type, so an id the registry knows is still
// refused on an unrelated object.
const PropertyInfo& objectProperty(Engine& engine, const Object& object, qzPropertyId prop)
{
    const PropertyInfo* info = engine.registry().property(prop);
    require(info != nullptr && engine.registry().compatible(object.type(), prop >> 16), QZ_E_NO_SUCH_PROPERTY);
    return *info;
}

// Validates a caller's value and returns a copy. The size is tested first, so a null value of the
// wrong size gives INVALID_SIZE. The property's own check runs only once size and pointer are
// known to be good, because it receives the pointer alone. Bytes of the result beyond size stay
// zero.
PropertyValue checkedValue(const PropertyInfo& info, const void* value, size_t size)
{
    require(size == info.size, QZ_E_INVALID_SIZE);
    require(value != nullptr, QZ_E_INVALID_ARGUMENT);
    if (info.check != nullptr) {
        const qzErrorCode refused = info.check(value);
        require(refused == QZ_E_NO_ERROR, refused);
    }
    PropertyValue bytes{};
    std::memcpy(bytes.data(), value, size);
    return bytes;
}

// Where a property's value is to be copied: its size, and a buffer.
void checkBuffer(const PropertyInfo& info, const void* buffer, size_t size)
{
    require(size == info.size, QZ_E_INVALID_SIZE);
    require(buffer != nullptr, QZ_E_INVALID_USER_BUFFER);
}

// The engine after a callback, which may have destroyed it.
Engine& liveEngine(qzEngine e)
{
    Engine* engine = findEngine(e);
    require(engine != nullptr, QZ_E_NO_SUCH_ENGINE);
    return *engine;
}

} // namespace

extern "C" {

// Runs outside call() because there is no engine yet to carry the error. The result code goes to
// the thread's error instead, and exceptions are caught here so that none crosses the C boundary.
qzEngine qzCreateEngine(uint32_t apiVersion)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    qzErrorCode code = QZ_E_NO_ERROR;
    qzEngine handle = nullptr;
    // Declared outside the try block because the trace below needs it after a failure too; if
    // readHooks() throws, it stays empty and nothing is traced.
    Hooks hooks;
    try {
        hooks = readHooks();
        // A wrong version wins over the refusal hook, so QZ_E_INVALID_VERSION is reported even
        // when both apply.
        if (apiVersion != QZ_API_VERSION)
            code = QZ_E_INVALID_VERSION;
        else if (hooks.refuseEngine)
            code = *hooks.refuseEngine;
        else
            handle = addEngine(std::make_unique<Engine>(builtinRegistry(), hooks));
        // Reached after a refused creation as well, so timing can start without an engine having
        // been made.
        if (hooks.timing)
            CallClock::enable();
    } catch (const std::bad_alloc&) {
        code = QZ_E_OUT_OF_MEMORY;
    } catch (const std::exception& error) {
        // A registry that does not hold together: say which part.
        std::fprintf(stderr, "qzCreateEngine: %s\n", error.what());
        code = QZ_E_INTERNAL_ERROR;
    } catch (...) {
        code = QZ_E_INTERNAL_ERROR;
    }
    // Set on success too, which clears the error an earlier failed creation left on this thread.
    threadError() = code;
    if (hooks.trace.open()) {
        char line[96];
        std::snprintf(line, sizeof line, "qzCreateEngine %u -> %#llx err=0x%08x", apiVersion,
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)), static_cast<unsigned>(code));
        // Writing builds a string and may throw; a lost trace line must not change the outcome of
        // the creation.
        try {
            hooks.trace.write(line);
        } catch (...) {
        }
    }
    return handle;
}

void qzDestroyEngine(qzEngine e)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    Engine* engine = findEngine(e);
    if (engine == nullptr) {
        threadError() = QZ_E_NO_SUCH_ENGINE;
        return;
    }
    // Traced before the destruction because the trace file is reached through the engine. Success
    // leaves the thread's error as it was.
    if (engine->tracing())
        traceCall(*engine, "qzDestroyEngine", 0, QZ_E_NO_ERROR, e);
    destroyEngine(e);
}

// Stays outside call(), which would overwrite the very error being read. A null handle reads this
// thread's error; a handle that is not live yields NO_SUCH_ENGINE without recording it anywhere.
qzErrorCode qzGetError(qzEngine e)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    if (e == nullptr)
        return threadError();
    const Engine* engine = findEngine(e);
    return engine ? engine->error() : QZ_E_NO_SUCH_ENGINE;
}

void qzSetError(qzEngine e, qzErrorCode code)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    if (e == nullptr) {
        threadError() = code;
        return;
    }
    // A handle that is neither null nor live is ignored. For a live engine, setting the code
    // without a reason also empties the reason kept from an earlier failure.
    if (Engine* engine = findEngine(e)) {
        engine->setError(code);
        if (engine->tracing())
            traceCall(*engine, "qzSetError", 0, code, e, code);
    }
}

const void* qzGetInterface(qzEngine e, qzInterfaceId iid)
{
    return call(
        "qzGetInterface", e, static_cast<const void*>(nullptr),
        [&](Engine& engine) {
            const void* table = engine.registry().interfaceTable(iid);
            require(table != nullptr, QZ_E_NO_SUCH_INTERFACE);
            return table;
        },
        iid);
}

qzBool qzImplements(qzEngine e, qzTypeId type, qzInterfaceId iid)
{
    return call(
        "qzImplements", e, qzBool{0},
        [&](Engine& engine) {
            // Tells an unknown type, which is an error, from a known type that lacks the
            // interface, which is a plain 0.
            require(engine.registry().type(type) != nullptr, QZ_E_NO_SUCH_TYPE);
            return qzBool{engine.registry().implements(type, iid)};
        },
        type, iid);
}

qzBool qzIsCompatible(qzEngine e, qzTypeId type, qzTypeId expected)
{
    // Neither id is checked here, so the answer for unknown types is whatever the registry's
    // compatible() gives.
    return call(
        "qzIsCompatible", e, qzBool{0},
        [&](Engine& engine) { return qzBool{engine.registry().compatible(type, expected)}; }, type, expected);
}

qzBool qzGetTypeProperty(qzEngine e, qzTypeId type, qzPropertyId prop, void* buffer, size_t size)
{
    return call(
        "qzGetTypeProperty", e, qzBool{0},
        [&](Engine& engine) {
            // typeProperty() runs first, so a wrong type or property is reported before a wrong
            // size or buffer. The copy is bounded because size must equal the registered size.
            checkBuffer(typeProperty(engine, type, prop), buffer, size);
            std::memcpy(buffer, engine.typePropertyValue(type).data(), size);
            return qzBool{1};
        },
        type, prop, size);
}

qzBool qzSetTypeProperty(qzEngine e, qzTypeId type, qzPropertyId prop, const void* value, size_t size)
{
    return call(
        "qzSetTypeProperty", e, qzBool{0},
        [&](Engine& engine) {
            const PropertyInfo& info = typeProperty(engine, type, prop);
            // The value is stored only if checkedValue() returns; a refused value leaves the
            // earlier one in force.
            engine.setTypePropertyValue(type, checkedValue(info, value, size));
            return qzBool{1};
        },
        type, prop, size);
}

qzObject qzCreateObject(qzEngine e, qzTypeId type)
{
    return call(
        "qzCreateObject", e, qzObject{},
        [&](Engine& engine) {
            const TypeInfo& info = concreteType(engine, type);
            // A type can be concrete and still have no default constructor; it may then be made
            // only through qzCreateObjectEx with a parameter block.
            require(info.create != nullptr, QZ_E_NO_SUCH_CONSTRUCTOR);
            return handOutMade(engine, info.create(engine));
        },
        type);
}

qzObject qzCreateObjectEx(qzEngine e, qzTypeId type, const void* params, size_t size)
{
    return call(
        "qzCreateObjectEx", e, qzObject{},
        [&](Engine& engine) {
            const TypeInfo& info = concreteType(engine, type);
            // Null with size 0 means the same as qzCreateObject. Null with size 8 fails as
            // INVALID_ARGUMENT, while a non-null pointer with size 0 still goes to the block
            // constructor, which is handed the size.
            if (params == nullptr && size == 0) {
                require(info.create != nullptr, QZ_E_NO_SUCH_CONSTRUCTOR);
                return handOutMade(engine, info.create(engine));
            }
            require(params != nullptr, QZ_E_INVALID_ARGUMENT);
            require(info.createFromBlock != nullptr, QZ_E_NO_SUCH_CONSTRUCTOR);
            return handOutMade(engine, info.createFromBlock(engine, params, size));
        },
        type, size);
}

qzObject qzLoadObject(qzEngine e, qzReadCallback read, void* userData)
{
    return call("qzLoadObject", e, qzObject{}, [&](Engine&) {
        // The stream is read to its end before anything is built. The engine passed in is left
        // unnamed because the read callback may destroy it; the handle is looked up again
        // afterwards.
        const std::string bytes = readStream(read, userData);
        Engine& engine = liveEngine(e);
        return handOutMade(engine, loadDocument(engine, bytes, std::nullopt));
    });
}

qzBool qzStoreObject(qzEngine e, qzObject o, qzWriteCallback write, void* userData)
{
    return call(
        "qzStoreObject", e, qzBool{0},
        [&](Engine& engine) {
            // The whole document is made in memory first, so an object that cannot be stored fails
            // before the callback has received a byte.
            const std::string bytes = storeDocument(engine, engine.object(o), std::nullopt);
            // Nothing of the engine is touched once the callback has run.
            writeStream(write, userData, bytes);
            return qzBool{1};
        },
        o);
}

qzObject qzAcquireObject(qzEngine e, qzObject o)
{
    return call(
        "qzAcquireObject", e, qzObject{},
        [&](Engine& engine) {
            // The same token comes back with one more caller reference, so each successful acquire
            // has to be matched by a release of its own.
            engine.object(o).acquireForCaller();
            return o;
        },
        o);
}

qzObject qzCloneObject(qzEngine e, qzObject o)
{
    return call(
        "qzCloneObject", e, qzObject{},
        [&](Engine& engine) {
            // Only objects derived from Resource can be cloned. A live object of another class
            // gives INVALID_OPERATION, a token that is not live NO_SUCH_OBJECT.
            const Resource* resource = dynamic_cast<const Resource*>(&engine.object(o));
            require(resource != nullptr, QZ_E_INVALID_OPERATION);
            return handOutMade(engine, cloneResource(engine, *resource));
        },
        o);
}

qzBool qzReleaseObject(qzEngine e, qzObject o)
{
    // With one caller reference and one internal reference, the first release returns 1 and leaves
    // the object alive; a second fails with NO_SUCH_OBJECT although the object still exists.
    return call(
        "qzReleaseObject", e, qzBool{0},
        [&](Engine& engine) {
            // What the engine holds stays however often a caller releases it.
            require(engine.object(o).releaseForCaller(), QZ_E_NO_SUCH_OBJECT);
            return qzBool{1};
        },
        o);
}

qzBool qzIsSame(qzEngine e, qzObject a, qzObject b)
{
    return call(
        "qzIsSame", e, qzBool{0},
        [&](Engine& engine) {
            // Both lookups are made only for their failure on a token that is not live. Comparing
            // tokens is then enough, since an object has exactly one.
            engine.object(a);
            engine.object(b);
            return qzBool{a == b};
        },
        a, b);
}

qzTypeId qzGetType(qzEngine e, qzObject o)
{
    return call(
        "qzGetType", e, QZ_NO_TYPE, [&](Engine& engine) { return engine.object(o).type(); }, o);
}

qzBool qzGetProperty(qzEngine e, qzObject o, qzPropertyId prop, void* buffer, size_t size)
{
    return call(
        "qzGetProperty", e, qzBool{0},
        [&](Engine& engine) {
            const Object& object = engine.object(o);
            const PropertyInfo& info = objectProperty(engine, object, prop);
            checkBuffer(info, buffer, size);
            // A property with a load function is read from the object's own state. Others come
            // from the stored value, or from the registered default if none was set.
            if (info.load != nullptr)
                info.load(object, buffer);
            else
                std::memcpy(buffer, object.propertyValue(prop).data(), size);
            return qzBool{1};
        },
        o, prop, size);
}

qzBool qzSetProperty(qzEngine e, qzObject o, qzPropertyId prop, const void* value, size_t size)
{
    return call(
        "qzSetProperty", e, qzBool{0},
        [&](Engine& engine) {
            Object& object = engine.object(o);
            const PropertyInfo& info = objectProperty(engine, object, prop);
            // Needed even when a store function takes over and the copy goes unused: it checks
            // size, pointer and value before store() sees the caller's pointer.
            const PropertyValue bytes = checkedValue(info, value, size);
            if (info.store != nullptr)
                info.store(object, value);
            else
                object.setPropertyValue(prop, bytes);
            return qzBool{1};
        },
        o, prop, size);
}

qzObject qzLoadObjectFromFile(qzEngine e, uint32_t flags, const qzText* path, const qzText* contentType)
{
    return call(
        "qzLoadObjectFromFile", e, qzObject{},
        [&](Engine& engine) {
            // Flags are tested before the path and content type are looked at, so an unsupported
            // flag is reported whatever the other arguments hold.
            require(flags == 0, QZ_E_INVALID_OPTION);
            const std::string file = pathArgument(path);
            const std::optional<std::string> type = contentTypeArgument(contentType);
            const std::string bytes = readRegularFile(file);
            return handOutMade(engine, loadDocument(engine, bytes, type));
        },
        flags, path, contentType);
}

qzBool qzStoreObjectToFile(qzEngine e, qzObject o, uint32_t flags, const qzText* path, const qzText* contentType)
{
    return call(
        "qzStoreObjectToFile", e, qzBool{0},
        [&](Engine& engine) {
            const Object& object = engine.object(o);
            require(flags == 0, QZ_E_INVALID_OPTION);
            const std::string file = pathArgument(path);
            const std::optional<std::string> type = contentTypeArgument(contentType);
            // The document is complete before replaceFile() is entered, so a failure to serialize
            // leaves an existing file untouched.
            replaceFile(file, storeDocument(engine, object, type));
            return qzBool{1};
        },
        o, flags, path, contentType);
}

} // extern "C"
