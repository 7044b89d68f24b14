// The indexer (802, 804), the finder (813) and what they hand out: the index
// (900/0), the find result (901/0) and its occurrences, which hold copies of
// what they show and so outlive whatever made them.
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/kinds/inksearch/inksearch_index.h"
#include "engine/kinds/inksearch/inksearch_query.h"
#include "engine/kinds/text/text_result.h"

namespace qzengine {

class TextInput;

class Indexer : public Object, public AttachmentOwner, public InputBinding, public Runnable {
public:
    explicit Indexer(qzTypeId type) : Object(type) {}

    void setInput(Engine& engine, Object& input) override;
    // Reads the words of the bound input's current layout: those of the
    // first resource with a scripted answer, else the engine's own.
    void run(Engine& engine) override;
    // INVALID_STATE before a run.
    const Ref<InkIndex>& index() const;

protected:
    bool accepts(const Object& object) const override;

private:
    Ref<TextInput> input_;
    Ref<InkIndex> index_;
};

struct Occurrence {
    std::string label;
    float score;
    std::vector<qzInputRange> ranges;
};
using Occurrences = std::vector<Occurrence>;
using OccurrenceIterator = ListIterator<Occurrences, QZ_T_OCCURRENCE_ITERATOR>;

class FindResult : public Object {
public:
    explicit FindResult(std::shared_ptr<const Occurrences> occurrences);
    const std::shared_ptr<const Occurrences>& occurrences() const { return occurrences_; }
    float globalScore() const { return globalScore_; }

private:
    std::shared_ptr<const Occurrences> occurrences_;
    float globalScore_ = 0;
};

// Holds one index and one query; attaching another of either replaces it.
class Finder : public Object, public AttachmentOwner, public Runnable {
public:
    Finder() : Object(QZ_T_FINDER) {}

    void attach(Object& object) override;
    // MISSING_INDEX, MISSING_QUERY without them.
    void run(Engine& engine) override;
    // INVALID_STATE before a run.
    const Ref<FindResult>& result() const;

protected:
    bool accepts(const Object& object) const override;

private:
    Ref<FindResult> result_;
};


} // namespace qzengine
