/*
 * Reads and writes ink as trakson JSON and registers both directions as a file format. Loading
 * checks the survey's node counts, then streams the bytes through TraksonReader, a state machine
 * driven by the JSON parser's events. Its place_ says which container is open and expect_ what the
 * value after a key must be; together they route a value to the packed coordinates, to the member
 * tree or to nowhere. The finished strokes and the staffs then move into a TraksonInk, from which
 * storing writes text that loads again.
 */
#include "engine/kinds/trakson/trakson_file.h"

#include "engine/core/engine.h"
#include "engine/core/json_survey.h"
#include "engine/core/registry.h"
#include "engine/kinds/trakson/trakson_objects.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qzengine {

namespace {

using json = nlohmann::json;

// Reads the document in one pass: the points of "strokes" go into packed
// floats, every other top-level member into a small JSON tree. A value that
// breaks the layout stops the pass.
class TraksonReader {
public:
    // A handler that returns false stops the parse, and code() then tells why.
    bool null() { return scalar(json()); }
    bool boolean(bool value) { return scalar(json(value)); }
    // A number is passed on twice: as a double for a coordinate, and as a JSON node that keeps its
    // integer or float kind for the member tree.
    bool number_integer(json::number_integer_t value) { return number(static_cast<double>(value), json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return number(static_cast<double>(value), json(value)); }
    bool number_float(json::number_float_t value, const std::string&) { return number(value, json(value)); }
    bool string(std::string& value) { return scalar(json(std::move(value))); }
    bool binary(json::binary_t&) { return bad(); }

    bool key(std::string& name)
    {
        switch (place_) {
        case Place::Top:
            if (name == "strokes") {
                // A second "strokes" would add to the strokes of the first, so it is refused.
                // Another top-level member given twice keeps its last value.
                if (sawStrokes_)
                    return bad();
                sawStrokes_ = true;
                expect_ = Expect::Strokes;
            } else {
                memberName_ = std::move(name);
                expect_ = Expect::Member;
            }
            return true;
        case Place::Stroke:
            if (name == "X" || name == "Y") {
                // The axes fill separate buffers, so "Y" may come before "X".
                std::vector<float>& axis = name == "X" ? x_ : y_;
                bool& seen = name == "X" ? sawX_ : sawY_;
                if (seen)
                    return bad();
                seen = true;
                axis_ = &axis;
                expect_ = Expect::Coordinates;
            } else {
                expect_ = Expect::Skipped;
            }
            return true;
        case Place::Member:
            // Overwriting the key at every depth is harmless: add() uses it as soon as the value
            // starts, before any nested key arrives.
            memberKey_ = std::move(name);
            return true;
        default:
            return true;
        }
    }

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return bad(); }

    qzErrorCode code() const { return code_; }
    std::vector<std::shared_ptr<const TraksonPoints>>& strokes() { return strokes_; }
    const json& members() const { return members_; }
    bool sawStrokes() const { return sawStrokes_; }

private:
    enum class Place { Top, Strokes, Stroke, Coordinates, Skipped, Member, Outside };
    enum class Expect { Nothing, Strokes, Coordinates, Skipped, Member };

    bool bad(qzErrorCode code = QZ_E_INVALID_CONFIGURATION)
    {
        code_ = code;
        return false;
    }

    bool number(double value, json node)
    {
        // While a key's value is pending, place_ still names the enclosing object; only inside the
        // opened array is a number a coordinate.
        if (place_ == Place::Coordinates && expect_ == Expect::Nothing) {
            if (axis_->size() >= kMaxTraksonStrokePoints)
                return bad(QZ_E_INPUT_LIMIT_EXCEEDED);
            try {
                // The conversion's INVALID_ARGUMENT becomes INVALID_CONFIGURATION here, as the bad
                // value lies in the file.
                axis_->push_back(traksonCoordinate(value));
            } catch (const EngineError&) {
                return bad();
            }
            return true;
        }
        return scalar(std::move(node));
    }

    bool scalar(json node)
    {
        // The pending expectation goes before place_, which does not yet tell whose value this is.
        // Strokes and coordinates must be arrays, so a scalar there is an error.
        switch (expect_) {
        case Expect::Strokes:
        case Expect::Coordinates:
            return bad();
        case Expect::Skipped:
            expect_ = Expect::Nothing;
            return true;
        case Expect::Member:
            expect_ = Expect::Nothing;
            members_[memberName_] = std::move(node);
            return true;
        case Expect::Nothing:
            break;
        }
        if (place_ == Place::Skipped)
            return true;
        if (place_ == Place::Member) {
            add(std::move(node));
            return true;
        }
        // A stroke that is not an object, or a coordinate that is not a number.
        return bad();
    }

    // Puts a value into the member tree being built; answers where it went.
    json& add(json node)
    {
        json& parent = *tree_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(node));
            return parent.back();
        }
        // A key repeated within an object replaces its earlier value.
        return parent[memberKey_] = std::move(node);
    }

    bool open(bool object)
    {
        const json empty = object ? json::object() : json::array();
        // The expectation is cleared on entry, or the first value inside the container would be
        // taken for the awaited one.
        switch (std::exchange(expect_, Expect::Nothing)) {
        case Expect::Strokes:
            if (object)
                return bad();
            return enter(Place::Strokes);
        case Expect::Coordinates:
            if (object)
                return bad();
            return enter(Place::Coordinates);
        case Expect::Skipped:
            // A skipped value takes a single entry in places_ however deep it nests; skipDepth_
            // counts the levels still open.
            skipDepth_ = 1;
            return enter(Place::Skipped);
        case Expect::Member:
            tree_.push_back(&(members_[memberName_] = empty));
            return enter(Place::Member);
        case Expect::Nothing:
            break;
        }
        switch (place_) {
        case Place::Outside:
            return object ? enter(Place::Top) : bad();
        case Place::Strokes:
            if (!object)
                return bad();
            // Checked as the stroke opens, before any of its points are read.
            if (strokes_.size() >= kMaxTraksonStrokes)
                return bad(QZ_E_INPUT_LIMIT_EXCEEDED);
            // Clearing keeps the buffers' capacity, so later strokes can reuse it.
            x_.clear();
            y_.clear();
            sawX_ = sawY_ = false;
            return enter(Place::Stroke);
        case Place::Skipped:
            ++skipDepth_;
            return true;
        case Place::Member:
            // The pointers in tree_ stay valid because only the innermost open container grows,
            // and its closed children are no longer pointed to.
            tree_.push_back(&add(empty));
            return true;
        default:
            // Reached, for instance, by an array or object among the coordinates.
            return bad();
        }
    }

    bool close()
    {
        switch (place_) {
        case Place::Skipped:
            // For [[1], [2]] the depth runs 1, 2, 1, 2, 1, 0, and only the 0 leaves the skipped
            // place.
            if (--skipDepth_ > 0)
                return true;
            break;
        case Place::Member:
            tree_.pop_back();
            // The place ends with the member's outermost container, when the tree's stack is
            // empty.
            if (!tree_.empty())
                return true;
            break;
        case Place::Stroke:
            // Both axes must be present and equally long. Two empty arrays pass and give a stroke
            // without points.
            if (!sawX_ || !sawY_ || x_.size() != y_.size())
                return bad();
            strokes_.push_back(interleaved());
            break;
        default:
            break;
        }
        // Goes back to the enclosing container, or to Outside once the root object closes.
        places_.pop_back();
        place_ = places_.empty() ? Place::Outside : places_.back();
        return true;
    }

    bool enter(Place place)
    {
        places_.push_back(place);
        place_ = place;
        return true;
    }

    std::shared_ptr<const TraksonPoints> interleaved() const
    {
        // X [1, 2] and Y [5, 6] become 1, 5, 2, 6.
        auto points = std::make_shared<TraksonPoints>();
        points->reserve(2 * x_.size());
        for (size_t i = 0; i < x_.size(); ++i) {
            points->push_back(x_[i]);
            points->push_back(y_[i]);
        }
        return points;
    }

    Place place_ = Place::Outside;
    Expect expect_ = Expect::Nothing;
    // The open places, outermost first; place_ repeats the last one.
    std::vector<Place> places_;
    qzErrorCode code_ = QZ_E_INVALID_CONFIGURATION;

    bool sawStrokes_ = false;
    std::vector<std::shared_ptr<const TraksonPoints>> strokes_;
    std::vector<float> x_, y_;
    // Points to x_ or y_, set by the key before its array opens.
    std::vector<float>* axis_ = nullptr;
    bool sawX_ = false, sawY_ = false;
    size_t skipDepth_ = 0;

    json members_ = json::object();
    std::string memberName_, memberKey_;
    // Pointers into members_ to the containers still open, the innermost last.
    std::vector<json*> tree_;
};

bool recognizesTrakson(const JsonSurvey& survey)
{
    const std::string* format = survey.stringMember("format");
    return format != nullptr && *format == "trakson";
}

Ref<Object> loadTrakson(Engine& engine, std::string_view bytes, const JsonSurvey& survey)
{
    // Nodes under "strokes" do not count here, since they become floats under limits of their own;
    // the rest may end up in a JSON tree.
    require(survey.nodeCount() - survey.nodeCount("strokes") <= kMaxJsonNodes, QZ_E_INVALID_CONFIGURATION);
    TraksonReader reader;
    if (!json::sax_parse(bytes.begin(), bytes.end(), &reader))
        fail(reader.code());
    const json& members = reader.members();
    const auto version = members.find("version");
    // A missing or non-numeric version makes the file malformed, while a number other than 1 is an
    // unsupported version. 1.0 compares equal to 1 and passes.
    require(version != members.end() && version->is_number(), QZ_E_INVALID_CONFIGURATION);
    require(*version == 1, QZ_E_INVALID_VERSION);
    require(reader.sawStrokes(), QZ_E_INVALID_CONFIGURATION);

    Ref<TraksonInk> ink = engine.make<TraksonInk>();
    for (auto& stroke : reader.strokes())
        ink->append(std::move(stroke));
    if (const auto staffs = members.find("staffs"); staffs != members.end()) {
        require(staffs->is_array(), QZ_E_INVALID_CONFIGURATION);
        // A copy of its own, since the member tree goes away with the reader.
        ink->setStaffs(std::make_shared<const json>(*staffs));
    }
    return ink;
}

bool storesTrakson(const Object& object) { return dynamic_cast<const TraksonInk*>(&object) != nullptr; }

void appendNumber(std::string& out, float value)
{
    // Shortest form that reads back as the same float, whatever the locale;
    // "-0" would read back as the integer 0.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminator, so
    // the end comes from result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendAxis(std::string& out, const TraksonPoints& points, size_t axis)
{
    out += '[';
    // Starting at 0 takes the x values, starting at 1 the y values.
    for (size_t i = axis; i < points.size(); i += 2) {
        if (i > axis)
            out += ", ";
        appendNumber(out, points[i]);
    }
    out += ']';
}

std::string storeTrakson(const Object& object)
{
    // This cast checks nothing, so the object must be one that storesTrakson accepts.
    const TraksonInk& ink = static_cast<const TraksonInk&>(object);
    std::string out = "{\"format\": \"trakson\", \"version\": 1,\n"
                      " \"channels\": [{\"name\": \"X\"}, {\"name\": \"Y\"}],\n"
                      " \"strokes\": [";
    bool first = true;
    for (const auto& points : ink.strokes()) {
        out += first ? "\n  {\"X\": " : ",\n  {\"X\": ";
        first = false;
        appendAxis(out, *points, 0);
        out += ", \"Y\": ";
        appendAxis(out, *points, 1);
        out += '}';
    }
    out += "]";
    // The member is left out when there are no staffs, so loading gives null again.
    if (ink.staffs() != nullptr)
        out += ",\n \"staffs\": " + ink.staffs()->dump();
    out += "}\n";
    return out;
}

} // namespace

void registerTraksonFile(Registry& registry)
{
    // The surveyed names are those the functions here ask the survey about: "format" to recognize
    // a file, "strokes" to leave its nodes out of the count.
    registry.addFileFormat({.contentType = "trakson",
                            .surveyed = {"format", "strokes"},
                            .recognizes = recognizesTrakson,
                            .load = loadTrakson,
                            .stores = storesTrakson,
                            .store = storeTrakson});
}

} // namespace qzengine
