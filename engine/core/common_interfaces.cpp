/*
 * Implements the slots of the iterator, attachment, input and run interfaces once for the kinds
 * that share them. Each slot finds its object through slot<>, as the matching base class, and
 * calls that class's virtual methods or reads its list. Whatever those throw becomes the slot's
 * failure value. registerCommonInterfaces() makes the tables known to the registry.
 */
#include "engine/core/common_interfaces.h"

#include "engine/core/call.h"

#include <algorithm>

namespace qzengine {

void AttachmentOwner::attach(Object& object)
{
    // Compared by identity and before accepts(), so attaching an object again succeeds without a
    // second reference, even if accepts() would now refuse it.
    for (const Ref<Object>& held : attached_)
        if (held.get() == &object)
            return;
    require(accepts(object), QZ_E_INVALID_OBJECT);
    attached_.emplace_back(&object);
}

// Three answers: 1 at the end, 0 before it, -1 when the call failed, so a plain test for non-zero
// would take a failure for the end.
int32_t iteratorAtEnd(qzEngine e, qzObject iterator)
{
    return slot<Iterator>("150/0", e, iterator, int32_t{-1},
                          [](Engine&, Iterator& it) { return it.atEnd() ? 1 : 0; });
}

qzBool iteratorNext(qzEngine e, qzObject iterator)
{
    return slot<Iterator>("150/1", e, iterator, qzBool{0}, [](Engine&, Iterator& it) {
        // Keeps next()'s precondition. Stepping at the end still returns 1, so only iteratorAtEnd
        // tells whether an element is left.
        if (!it.atEnd())
            it.next();
        return qzBool{1};
    });
}

namespace {

qzBool attach(qzEngine e, qzObject owner, qzObject object)
{
    return slot<AttachmentOwner>(
        "152/0", e, owner, qzBool{0},
        [&](Engine& engine, AttachmentOwner& target) {
            // Object and AttachmentOwner are separate bases, so identity is tested after a cast to
            // the owner's side. An object that is no owner casts to null and passes. The test sits
            // here, ahead of the virtual attach(), so it also holds for classes that override
            // that.
            Object& attached = engine.object(object);
            // An owner holding itself would never be freed.
            require(dynamic_cast<AttachmentOwner*>(&attached) != &target, QZ_E_INVALID_OBJECT);
            target.attach(attached);
            return qzBool{1};
        },
        object);
}

int32_t attachmentCount(qzEngine e, qzObject owner)
{
    return slot<AttachmentOwner>("152/2", e, owner, int32_t{-1}, [](Engine&, AttachmentOwner& target) {
        // Capped so that a huge size cannot turn negative and look like the failure value -1.
        return static_cast<int32_t>(std::min<size_t>(target.attached().size(), INT32_MAX));
    });
}

qzObject attachmentAt(qzEngine e, qzObject owner, int32_t index)
{
    return slot<AttachmentOwner>(
        "152/3", e, owner, qzObject{},
        [&](Engine& engine, AttachmentOwner& target) {
            // The sign is tested first, since a negative index cast to size_t would become a huge
            // number.
            require(index >= 0 && static_cast<size_t>(index) < target.attached().size(), QZ_E_INDEX_OUT_OF_BOUNDS);
            return engine.handOut(target.attached()[static_cast<size_t>(index)]);
        },
        index);
}

qzBool setInput(qzEngine e, qzObject o, qzObject input)
{
    return slot<InputBinding>(
        "163/1", e, o, qzBool{0},
        [&](Engine& engine, InputBinding& target) {
            target.setInput(engine, engine.object(input));
            return qzBool{1};
        },
        input);
}

qzBool run(qzEngine e, qzObject o, void* progressCallback, void* userData)
{
    return slot<Runnable>(
        "164/0", e, o, qzBool{0},
        [&](Engine& engine, Runnable& target) {
            // Runs with the engine lock taken by call(), as every slot's body does, so other
            // threads' calls wait for it.
            target.run(engine);
            return qzBool{1};
        },
        progressCallback, userData);
}

constexpr qzIteratorTable kIteratorTable = {iteratorAtEnd, iteratorNext};
constexpr qzAttachmentsTable kAttachmentsTable = {
    .attach = attach, .attachmentCount = attachmentCount, .attachmentAt = attachmentAt};
constexpr qzInputBindingTable kInputBindingTable = {.setInput = setInput};
constexpr qzRunTable kRunTable = {run};

} // namespace

void registerCommonInterfaces(Registry& registry)
{
    registry.addInterface(QZ_IF_ITERATOR, &kIteratorTable);
    registry.addInterface(QZ_IF_ATTACHMENTS, &kAttachmentsTable);
    registry.addInterface(QZ_IF_INPUT_BINDING, &kInputBindingTable);
    registry.addInterface(QZ_IF_RUN, &kRunTable);
}

} // namespace qzengine
