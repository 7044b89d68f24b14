// Queries and what they find among the words of an index, each found word
// with a score:
//  - a string (808) finds the words equal to it: 1.0 for the same bytes, 0.8
//    for the same text once case (unless case-sensitive) and Latin accents
//    (unless accent-sensitive) are set aside, 0.6 for a match of "*" (any
//    run) and "?" (one character) when wildcards are interpreted;
//  - a vocabulary (807) finds its words, case set aside, accents not: 0.9;
//  - OR finds what either finds (a word found by both keeps the higher
//    score), AND what both find when each finds something, AND_NOT what the
//    left finds when the right finds nothing, NEAR what either finds within
//    two words of something the other finds.
// A search spends a bounded amount of work (LIMIT_EXCEEDED past it), so that
// no query (a long wildcard text, a combination that names one query many
// times over) can make it hang.
#pragma once

#include "engine/core/object.h"
#include "engine/kinds/inksearch/inksearch_index.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace qzengine {

class Engine;
class Resource;

struct Match {
    uint32_t word; // index in the index
    float score;
};
using Matches = std::vector<Match>; // by word

class SearchWork {
public:
    explicit SearchWork(uint64_t steps) : steps_(steps) {}
    void spend(uint64_t steps);

private:
    uint64_t steps_;
};

// The abstract QZ_T_QUERY.
class Query : public Object {
public:
    Query(qzTypeId type, size_t depth) : Object(type), depth_(depth) {}
    // How deep its combinations go: 1 for a string or a vocabulary.
    size_t depth() const { return depth_; }
    virtual Matches find(const IndexedWords& words, SearchWork& work) const = 0;

private:
    size_t depth_;
};

class StringQuery : public Query {
public:
    static Ref<Object> fromBlock(Engine& engine, const void* block, size_t size);
    StringQuery(std::string text, bool caseSensitive, bool accentSensitive, bool wildcards);
    Matches find(const IndexedWords& words, SearchWork& work) const override;

private:
    std::u32string folded(std::u32string text) const;

    std::string text_;
    std::u32string foldedText_;
    bool caseSensitive_, accentSensitive_, wildcards_;
};

class VocabularyQuery : public Query {
public:
    static Ref<Object> fromBlock(Engine& engine, const void* block, size_t size);
    explicit VocabularyQuery(Resource& vocabulary);
    Matches find(const IndexedWords& words, SearchWork& work) const override;

private:
    Ref<Resource> vocabulary_;
    std::unordered_set<std::u32string> words_; // lower case
};

class BinaryQuery : public Query {
public:
    static Ref<Object> fromBlock(Engine& engine, qzTypeId type, const void* block, size_t size);
    BinaryQuery(qzTypeId type, Query& left, Query& right);
    Matches find(const IndexedWords& words, SearchWork& work) const override;

private:
    Ref<Query> left_, right_;
};

void registerQueries(Registry& registry);

} // namespace qzengine
