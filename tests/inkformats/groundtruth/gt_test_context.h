// Contexts for the ground-truth tests: the shipped ICU context, and a fake
// built over it whose property lookups come from a table, whose memory can be
// made to fail after a number of allocations, and which counts the
// reallocations and the text operations that cost a text's length.
#pragma once

#include "gt_icu_context.h"

#include <cstdlib>
#include <map>

class IcuContext {
public:
    IcuContext() : context_(gtIcuContextCreate()) {}
    ~IcuContext() { gtIcuContextDestroy(context_); }
    IcuContext(const IcuContext&) = delete;
    IcuContext& operator=(const IcuContext&) = delete;
    GtContext* get() const { return context_; }
    operator GtContext*() const { return context_; }

private:
    GtContext* context_;
};

// One fake at a time; the services find it through a static pointer.
class FakeContext {
public:
    FakeContext() : context_(*base_.get())
    {
        current() = this;
        memory_ = *context_.memory;
        memory_.allocate = [](GtContext* c, size_t s, size_t n) {
            return current()->admit() ? current()->base_.get()->memory->allocate(c, s, n) : nullptr;
        };
        memory_.reallocate = [](GtContext* c, void* p, size_t s, size_t n) {
            if (p)
                ++current()->reallocations;
            return current()->admit() ? current()->base_.get()->memory->reallocate(c, p, s, n) : nullptr;
        };
        memory_.allocateZeroed = [](GtContext* c, size_t s, size_t n) {
            return current()->admit() ? current()->base_.get()->memory->allocateZeroed(c, s, n) : nullptr;
        };
        properties_ = *context_.properties;
        properties_.propertyBits = [](GtContext*, int32_t c) { return current()->lookUp(current()->bits, c, 0); };
        properties_.classLookup = [](GtContext*, int32_t c) { return current()->lookUp(current()->classes, c, 0); };
        properties_.scriptLookup = [](GtContext*, int32_t c) { return current()->lookUp(current()->scripts, c, 0); };
        baseText_ = static_cast<const GtTextClassOperations*>(
            context_.objects->classOperations(&context_, gtClassUnicodeText));
        text_ = *baseText_;
        text_.characterCount = [](GtContext* c, GtObject* t) {
            ++current()->characterCounts;
            return current()->baseText_->characterCount(c, t);
        };
        text_.replace = [](GtContext* c, GtObject* t, GtTextPosition* b, GtTextPosition* e, const int32_t* p,
                           uint32_t n) {
            ++current()->replaces;
            return current()->baseText_->replace(c, t, b, e, p, n);
        };
        objects_ = *context_.objects;
        objects_.classOperations = [](GtContext* c, int32_t id) -> const void* {
            return id == gtClassUnicodeText ? &current()->text_
                                            : current()->base_.get()->objects->classOperations(c, id);
        };
        context_.memory = &memory_;
        context_.properties = &properties_;
        context_.objects = &objects_;
    }
    ~FakeContext() { current() = nullptr; }
    FakeContext(const FakeContext&) = delete;
    FakeContext& operator=(const FakeContext&) = delete;

    GtContext* get() { return &context_; }
    operator GtContext*() { return &context_; }
    int32_t lastError() const { return gtIcuContextLastError(base_.get()); }

    // Allocations left before every further one fails; negative: no limit.
    long allocationsLeft = -1;
    std::map<int32_t, int32_t> bits, classes, scripts;
    // Calls made so far; reallocations of blocks that exist (which may move).
    long reallocations = 0;
    long characterCounts = 0;
    long replaces = 0;

private:
    IcuContext base_;
    GtContext context_;
    GtMemoryServices memory_;
    GtCharacterProperties properties_;
    GtObjectServices objects_;
    const GtTextClassOperations* baseText_;
    GtTextClassOperations text_;

    static FakeContext*& current()
    {
        static FakeContext* fake = nullptr;
        return fake;
    }

    bool admit()
    {
        if (allocationsLeft == 0)
            return false;
        if (allocationsLeft > 0)
            --allocationsLeft;
        return true;
    }

    static int32_t lookUp(const std::map<int32_t, int32_t>& table, int32_t c, int32_t otherwise)
    {
        const auto found = table.find(c);
        return found == table.end() ? otherwise : found->second;
    }
};
