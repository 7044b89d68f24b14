// Interfaces that objects of several kinds answer, implemented once: a kind's
// class derives from the matching base below (besides Object) and lists the
// interface id in its TypeInfo. Iterators of other interfaces whose slots 0
// and 1 behave as the iterator's put iteratorAtEnd and iteratorNext there.
#pragma once

#include "engine/core/object.h"

#include <vector>

namespace qzengine {

class Engine;
class Registry;

// QZ_IF_ITERATOR.
class Iterator {
public:
    virtual ~Iterator() = default;
    virtual bool atEnd() const = 0;
    // Called only when not at the end.
    virtual void next() = 0;
};

int32_t iteratorAtEnd(qzEngine e, qzObject iterator);
qzBool iteratorNext(qzEngine e, qzObject iterator);

// QZ_IF_ATTACHMENTS: resources and helpers attached to a recognizer. The
// owner keeps its own reference to each, in attach order.
class AttachmentOwner {
public:
    virtual ~AttachmentOwner() = default;
    // Keeps the object unless it is attached already; what accepts() refuses
    // is INVALID_OBJECT. An owner that keeps one object of a sort (replacing
    // the one before) overrides this.
    virtual void attach(Object& object);
    const std::vector<Ref<Object>>& attached() const { return attached_; }

protected:
    // May also refuse with a code of its own (fail(QZ_E_NOT_COMPILED)).
    virtual bool accepts(const Object& object) const = 0;
    std::vector<Ref<Object>> attached_;
};

// QZ_IF_INPUT_BINDING.
class InputBinding {
public:
    virtual ~InputBinding() = default;
    virtual void setInput(Engine& engine, Object& input) = 0;
};

// QZ_IF_RUN: a recognition, indexing or search run.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run(Engine& engine) = 0;
};

void registerCommonInterfaces(Registry& registry);

} // namespace qzengine
