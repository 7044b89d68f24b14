/*
 * Walks a JSON text once without building a tree, counting its nodes and noting which of the
 * requested top-level members occur. The JsonSurvey constructor drives the parser, which calls the
 * handler below; the handler writes straight into the survey. A callback that returns false stops
 * the parse with its code, which the constructor throws, so a finished survey stands for
 * well-formed JSON with an object at its root.
 */
#include "engine/core/json_survey.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qzengine {

namespace {

constexpr size_t kNotedTextBytes = 64;

} // namespace

class JsonSurveyHandler {
public:
    using json = nlohmann::json;

    JsonSurveyHandler(JsonSurvey& survey, size_t size) : survey_(survey), size_(size) {}

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const std::string&) { return value(); }
    bool binary(json::binary_t&) { return value(); }
    bool string(std::string& text)
    {
        text_(text.size());
        // Only a string that is itself the member's value is noted, cut to 64 bytes; strings
        // nested inside the member just count as nodes.
        if (depth_ == 1 && current_ != nullptr) {
            current_->isString = true;
            current_->text = text.substr(0, kNotedTextBytes);
        }
        return value();
    }
    bool key(std::string& name)
    {
        text_(name.size());
        // Deeper keys leave current_ alone, so everything nested is counted to the enclosing
        // top-level member. A repeated or unrequested key leaves it null, and its value adds only
        // to the total.
        if (depth_ == 1) {
            current_ = nullptr;
            for (JsonSurvey::Member& m : survey_.members_)
                if (!m.present && m.name == name) {
                    m.present = true;
                    current_ = &m;
                    break;
                }
        }
        return true;
    }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t)
    {
        if (depth_ == 0) {
            code_ = QZ_E_UNSUPPORTED_SERIALIZATION;
            return false;
        }
        return open();
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        // The lexer reports a position past the last byte only when it ran
        // out of input: the text stopped short.
        code_ = position > size_ && sawValue_ ? QZ_E_PREMATURE_END_OF_DATA : QZ_E_UNSUPPORTED_SERIALIZATION;
        return false;
    }

    qzErrorCode code() const { return code_; }

private:
    void text_(size_t length) { survey_.longestText_ = std::max(survey_.longestText_, length); }
    bool value()
    {
        if (depth_ == 0) {
            code_ = QZ_E_UNSUPPORTED_SERIALIZATION;
            return false;
        }
        ++survey_.nodes_;
        if (current_ != nullptr)
            ++current_->nodes;
        return true;
    }
    // Counts the container itself, then descends. For {"a":[1,2]} the total is 4 (root, array, two
    // numbers) and member a has 3. The root is counted separately because value() refuses anything
    // at depth 0.
    bool open()
    {
        sawValue_ = true;
        if (depth_ > 0 && !value())
            return false;
        if (depth_ == 0)
            ++survey_.nodes_;
        if (++depth_ > kMaxJsonDepth) {
            code_ = QZ_E_INVALID_CONFIGURATION;
            return false;
        }
        return true;
    }
    bool close()
    {
        --depth_;
        return true;
    }

    JsonSurvey& survey_;
    size_t size_;
    size_t depth_ = 0;
    // Set once a container opens, so empty input reports UNSUPPORTED_SERIALIZATION and not a
    // premature end.
    bool sawValue_ = false;
    // Points into members_, which must not grow during the parse; the constructor fills it
    // beforehand.
    JsonSurvey::Member* current_ = nullptr;
    qzErrorCode code_ = QZ_E_NO_ERROR;
};

JsonSurvey::JsonSurvey(std::string_view bytes, const std::vector<std::string>& members)
{
    members_.reserve(members.size());
    for (const std::string& name : members)
        members_.push_back({name});
    JsonSurveyHandler handler(*this, bytes.size());
    const bool ok = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &handler);
    if (!ok)
        fail(handler.code() != QZ_E_NO_ERROR ? handler.code() : QZ_E_UNSUPPORTED_SERIALIZATION);
}

const JsonSurvey::Member* JsonSurvey::member(std::string_view name) const
{
    for (const Member& m : members_)
        if (m.present && m.name == name)
            return &m;
    return nullptr;
}

size_t JsonSurvey::nodeCount(std::string_view name) const
{
    const Member* m = member(name);
    return m ? m->nodes : 0;
}

bool JsonSurvey::hasMember(std::string_view name) const { return member(name) != nullptr; }

// The pointer refers into the survey and lasts no longer than it. Null covers both an absent
// member and one that is not a string.
const std::string* JsonSurvey::stringMember(std::string_view name) const
{
    const Member* m = member(name);
    return m && m->isString ? &m->text : nullptr;
}

} // namespace qzengine
