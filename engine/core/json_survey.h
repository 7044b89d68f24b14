// A first pass over a JSON document that allocates nothing in proportion to
// it: it checks the syntax, bounds the nesting, counts the values, and notes
// the top-level members it is asked for, by which a file format is
// recognised, wherever they stand. Only then is a document parsed for real,
// within the limits its format sets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qzengine {

// No read of a stream or a file goes beyond this many bytes (LIMIT_EXCEEDED).
constexpr size_t kMaxReadBytes = 64 * 1024 * 1024;
// Deeper documents are refused (INVALID_CONFIGURATION).
constexpr size_t kMaxJsonDepth = 64;
// A format refuses documents with more values than this, outside the bulk it
// reads into packed storage of its own (INVALID_CONFIGURATION).
constexpr size_t kMaxJsonNodes = 100000;

class JsonSurvey {
public:
    // Refuses what is not one JSON object (UNSUPPORTED_SERIALIZATION), a
    // document that ends inside a value (PREMATURE_END_OF_DATA) and one nested
    // deeper than kMaxJsonDepth (INVALID_CONFIGURATION). The members named
    // are noted (the first of a name that repeats); the others only count
    // with the whole.
    explicit JsonSurvey(std::string_view bytes, const std::vector<std::string>& members = {});

    // Every value, containers included.
    size_t nodeCount() const { return nodes_; }
    // The values of one noted top-level member, its own included.
    size_t nodeCount(std::string_view member) const;
    bool hasMember(std::string_view member) const;
    // The top-level member's value when it is a string (its first 64 bytes).
    const std::string* stringMember(std::string_view member) const;
    // The longest string or member name, in bytes.
    size_t longestText() const { return longestText_; }

private:
    friend class JsonSurveyHandler;
    struct Member {
        std::string name;
        bool present = false;
        size_t nodes = 0;
        bool isString = false;
        std::string text;
    };
    const Member* member(std::string_view name) const;

    size_t nodes_ = 0;
    size_t longestText_ = 0;
    std::vector<Member> members_;
};

} // namespace qzengine
