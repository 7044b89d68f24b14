#include "fuzz/gt_work_context.h"

#include "inkformats/groundtruth/gt_icu_context.h"

#include <cstdlib>

namespace qzfuzz {

namespace {

// The context of the input being run; the targets run one at a time.
GtWorkContext* current = nullptr;

} // namespace

GtWorkContext::GtWorkContext() : base_(gtIcuContextCreate())
{
    if (base_ == nullptr)
        std::abort();
    current = this;
    // The base's services find their state through the context they are
    // given, so this one shares it and replaces only some tables.
    context_ = *base_;
    memory_ = *base_->memory;
    memory_.reallocate = [](GtContext* c, void* p, size_t size, size_t count) {
        if (p != nullptr)
            current->work_ += size * count;
        return current->base_->memory->reallocate(c, p, size, count);
    };
    baseText_ = static_cast<const GtTextClassOperations*>(base_->objects->classOperations(base_, gtClassUnicodeText));
    text_ = *baseText_;
    text_.normalize = [](GtContext* c, GtObject* t, int32_t form) {
        current->work_ += current->baseText_->byteLength(c, t);
        return current->baseText_->normalize(c, t, form);
    };
    text_.characterCount = [](GtContext* c, GtObject* t) {
        current->work_ += current->baseText_->byteLength(c, t);
        return current->baseText_->characterCount(c, t);
    };
    text_.replace = [](GtContext* c, GtObject* t, GtTextPosition* b, GtTextPosition* e, const int32_t* p,
                       uint32_t n) {
        current->work_ += current->baseText_->byteLength(c, t) + n;
        return current->baseText_->replace(c, t, b, e, p, n);
    };
    objects_ = *base_->objects;
    objects_.classOperations = [](GtContext* c, int32_t id) -> const void* {
        return id == gtClassUnicodeText ? &current->text_ : current->base_->objects->classOperations(c, id);
    };
    context_.memory = &memory_;
    context_.objects = &objects_;
}

GtWorkContext::~GtWorkContext()
{
    gtIcuContextDestroy(base_);
    current = nullptr;
}

} // namespace qzfuzz
