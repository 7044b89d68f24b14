/*
 * Turns the JSON answer for a piece of music into specs of a score and its corrections, refusing
 * what does not fit with QZ_E_INVALID_CONFIGURATION. A Parser descends from result through score
 * and element to event; each JSON object is wrapped in a Members, read by name and closed with
 * finish. Objects are counted against kMaxAnswerObjects on the way down. Ties, slurs and tuplets
 * go into lists of the score, and events hold their indexes, so an id may be used before it is
 * described.
 */
#include "engine/kinds/music/music_answer.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <initializer_list>
#include <limits>
#include <map>

namespace qzengine::music {

namespace {

using json = nlohmann::json;

void schema(bool condition) { require(condition, QZ_E_INVALID_CONFIGURATION); }

// The members of one JSON object, read by name. A member that nothing read
// is refused: a misspelt member would otherwise vanish from the score.
class Members {
public:
    // Only a reference is kept, so the JSON value must outlive this object.
    explicit Members(const json& value) : value_(value) { schema(value.is_object()); }

    // Null when the member is absent or null.
    const json* find(const char* name)
    {
        // Noted before the lookup, so that a member given as null still counts as read and passes
        // finish. Asking twice for one name does no harm.
        read_.push_back(name);
        const auto found = value_.find(name);
        return found == value_.end() || found->is_null() ? nullptr : &*found;
    }
    // Must come after the last find on the object. Since it knows only the names asked for, it
    // also refuses members that belong to another kind, such as "head" on a rest.
    void finish() const
    {
        for (const auto& member : value_.items())
            schema(std::find(read_.begin(), read_.end(), member.key()) != read_.end());
    }

private:
    const json& value_;
    std::vector<std::string> read_;
};

int32_t integer(const json& value)
{
    // A number written 2.0 is a floating-point value to the JSON library and is refused, although
    // it is whole.
    schema(value.is_number_integer());
    // Large values must be compared as unsigned: 18446744073709551615 read as int64_t would turn
    // into -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        schema(value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()));
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    const int64_t number = value.get<int64_t>();
    schema(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(number);
}

float number(const json& value)
{
    schema(value.is_number());
    const double number = value.get<double>();
    // Checked as double, before narrowing: 1e39 is finite there but has no finite float.
    schema(std::isfinite(number) && std::fabs(number) <= FLT_MAX);
    return static_cast<float>(number);
}

// An absent member and an explicit 0 give the same result; use find where the difference matters.
int32_t integerOr(Members& members, const char* name)
{
    const json* value = members.find(name);
    return value ? integer(*value) : 0;
}

// Absent gives all zeros. A member that is present must have exactly N integers, so a shorter
// array is refused and not filled up.
template <size_t N>
std::array<int32_t, N> record(Members& members, const char* name)
{
    std::array<int32_t, N> out{};
    if (const json* value = members.find(name)) {
        schema(value->is_array() && value->size() == N);
        for (size_t i = 0; i < N; ++i)
            out[i] = integer((*value)[i]);
    }
    return out;
}

// Takes the pointer from find directly; an absent member and an empty array both give no ranges. A
// range is written as an integer and two numbers, for instance [0, 0, 12.5].
Ranges ranges(const json* value)
{
    Ranges out;
    if (value == nullptr)
        return out;
    schema(value->is_array());
    for (const json& range : *value) {
        schema(range.is_array() && range.size() == 3);
        out.push_back({integer(range[0]), number(range[1]), number(range[2])});
    }
    return out;
}

// The objects that notes share by id: ties, slurs, tuplets.
struct Shared {
    qzTypeId type;
    // Points into the ScoreSpec being read and is null until score sets it, so reference may run
    // only below score.
    std::vector<ValueSpec>* specs;
    // Maps an id to its index in specs. Each kind has its own map, so a tie and a slur may both be
    // called "a".
    std::map<std::string, int32_t, std::less<>> ids;
    // Runs parallel to specs, one flag for each entry, true once the entry has been described. The
    // two must grow together.
    std::vector<bool> defined;
};

// Holds the object count and the known ids of a single answer. Reading a second answer with the
// same parser would mix both, so parseMusicAnswer makes a new one for each call.
class Parser {
public:
    ResultSpec result(const json& answer)
    {
        ResultSpec out;
        Members members(answer);
        // The value is not looked at here; the call only makes finish accept the member.
        members.find("kind");
        if (const json* score = members.find("score"))
            out.score = this->score(*score);
        if (const json* corrections = members.find("corrections")) {
            schema(corrections->is_array());
            for (const json& correction : *corrections) {
                // A correction counts as one object, however many ranges it has.
                made();
                Members m(correction);
                out.corrections.push_back({ranges(m.find("scratch")), ranges(m.find("erased"))});
                m.finish();
            }
        }
        members.finish();
        return out;
    }

private:
    // Counts the objects a run will build from the answer.
    void made(size_t count = 1)
    {
        objects_ += count;
        // Exactly kMaxAnswerObjects still passes. The sum is never reset, so all parts of the
        // answer draw on one allowance.
        schema(objects_ <= kMaxAnswerObjects);
    }

    TextSpec text(const json& value)
    {
        made();
        TextSpec out;
        // A bare string is short for an object without ranges: "4" and {"text": "4"} give the same
        // spec.
        if (value.is_string()) {
            out.text = value.get<std::string>();
        } else {
            Members members(value);
            const json* text = members.find("text");
            schema(text != nullptr && text->is_string());
            out.text = text->get<std::string>();
            out.ranges = ranges(members.find("ranges"));
            members.finish();
        }
        // The limit is in bytes of UTF-8, so a character outside ASCII uses two or more of them.
        schema(out.text.size() <= kMaxMusicTextBytes);
        return out;
    }

    std::optional<TextSpec> optionalText(Members& members, const char* name)
    {
        const json* value = members.find(name);
        return value ? std::optional<TextSpec>(text(*value)) : std::nullopt;
    }

    // An object of numbers named in order; a bare integer is the first.
    ValueSpec values(const json& value, qzTypeId type, std::initializer_list<const char*> names)
    {
        if (value.is_number_integer()) {
            // Counted here only for the short form; the object form below is counted by the other
            // overload, so neither is counted twice.
            made();
            ValueSpec out{type};
            out.values[0] = integer(value);
            return out;
        }
        Members members(value);
        ValueSpec out = values(members, type, names);
        members.finish();
        return out;
    }

    // Leaves finish to the caller, because bars, keys and times read further members from the same
    // object afterwards.
    ValueSpec values(Members& members, qzTypeId type, std::initializer_list<const char*> names)
    {
        made();
        ValueSpec out{type};
        size_t i = 0;
        // The position in the list decides the slot: for a clef, "sign", "line" and "octave" fill
        // values 0, 1 and 2. The list must not be longer than the values array.
        for (const char* name : names)
            out.values[i++] = integerOr(members, name);
        out.ranges = ranges(members.find("ranges"));
        return out;
    }

    std::optional<ValueSpec> optionalValues(Members& members, const char* name, qzTypeId type,
                                            std::initializer_list<const char*> names)
    {
        const json* value = members.find(name);
        return value ? std::optional<ValueSpec>(values(*value, type, names)) : std::nullopt;
    }

    std::vector<ValueSpec> list(Members& members, const char* name, qzTypeId type,
                                std::initializer_list<const char*> names)
    {
        std::vector<ValueSpec> out;
        const json* value = members.find(name);
        if (value == nullptr)
            return out;
        schema(value->is_array());
        for (const json& item : *value)
            out.push_back(values(item, type, names));
        return out;
    }

    std::vector<ValueSpec> decorations(Members& members)
    {
        return list(members, "decorations", QZ_T_MUSIC_DECORATION, {"symbol", "placement"});
    }

    // A count of plain ledger lines, or a list of them with their ranges.
    std::vector<ValueSpec> ledgers(Members& members)
    {
        const json* value = members.find("ledgers");
        // The list form and an absent member are left to list, which looks the name up again. A
        // number such as 2 goes on below and gives two lines without ranges.
        if (value == nullptr || !value->is_number())
            return list(members, "ledgers", QZ_T_MUSIC_LEDGER_LINE, {});
        const int32_t count = integer(*value);
        schema(count >= 0);
        // Counted before the vector is made, so a number beyond the limit is refused before it can
        // take memory.
        made(static_cast<size_t>(count));
        return std::vector<ValueSpec>(static_cast<size_t>(count), ValueSpec{QZ_T_MUSIC_LEDGER_LINE});
    }

    // A tie, slur or tuplet by its id: "id", or {"id": "id", ...} where the
    // members describe it. Each id is described at most once.
    int32_t reference(const json& value, Shared& shared)
    {
        std::string id;
        // An object holding nothing but its id is a plain mention, like the string form; a second
        // member turns it into the description.
        const bool described = value.is_object() && value.size() > 1;
        std::optional<Members> members;
        if (value.is_string()) {
            id = value.get<std::string>();
        } else {
            members.emplace(value);
            const json* name = members->find("id");
            schema(name != nullptr && name->is_string());
            id = name->get<std::string>();
        }
        schema(!id.empty());
        auto found = shared.ids.find(id);
        if (found == shared.ids.end()) {
            // The first mention creates the entry, described or not, so the order of mention and
            // description is free. With two entries present, a new id gets index 2. Later mentions
            // find it and add nothing to the count.
            made();
            found = shared.ids.emplace(id, static_cast<int32_t>(shared.specs->size())).first;
            shared.specs->push_back(ValueSpec{shared.type});
            shared.defined.push_back(false);
        }
        const auto index = static_cast<size_t>(found->second);
        if (members) {
            if (described) {
                // Plain mentions may repeat, a second description is refused. An id that is never
                // described keeps the bare spec made above.
                schema(!shared.defined[index]);
                shared.defined[index] = true;
                // This reference stays valid to the end of the block because nothing called below
                // adds to a shared list; growing that list here would leave it dangling.
                ValueSpec& spec = (*shared.specs)[index];
                spec.values[0] = integerOr(*members, "placement");
                spec.ranges = ranges(members->find("ranges"));
                // The two names are asked for only on a tuplet, so "brackets" on a tie or slur is
                // refused by finish.
                if (shared.type == QZ_T_MUSIC_TUPLET) {
                    spec.items = list(*members, "brackets", QZ_T_MUSIC_TUPLET_BRACKET, {"type"});
                    spec.texts[0] = optionalText(*members, "number");
                }
            }
            members->finish();
        }
        return found->second;
    }

    int32_t optionalReference(Members& members, const char* name, Shared& shared)
    {
        const json* value = members.find(name);
        return value ? reference(*value, shared) : kNoShared;
    }

    std::vector<int32_t> references(Members& members, const char* name, Shared& shared)
    {
        std::vector<int32_t> out;
        const json* value = members.find(name);
        if (value == nullptr)
            return out;
        schema(value->is_array());
        for (const json& item : *value)
            out.push_back(reference(item, shared));
        return out;
    }

    // One reader serves notes, rests and chords, and looks up each member only for the types that
    // have it. A chord has no duration or dots of its own; they belong to its notes.
    EventSpec event(const json& value, qzTypeId type)
    {
        made();
        Members members(value);
        EventSpec out;
        out.type = type;
        const bool note = type == QZ_T_MUSIC_NOTE;
        const bool chord = type == QZ_T_MUSIC_CHORD;
        if (!chord) {
            out.noteType = integerOr(members, "type");
            out.timeModification = record<4>(members, "timeModification");
            // Not read with integerOr: an absent duration keeps the default of EventSpec, while a
            // given 0 is stored.
            if (const json* duration = members.find("duration"))
                out.duration = integer(*duration);
            // A count of dots, 0 for none, or a dots object.
            if (const json* dots = members.find("dots"); dots != nullptr && !(dots->is_number() && integer(*dots) == 0))
                out.dots = values(*dots, QZ_T_MUSIC_DOTS, {"count"});
        }
        if (note) {
            out.pitch = record<3>(members, "pitch");
            out.line = integerOr(members, "line");
            out.head = optionalValues(members, "head", QZ_T_MUSIC_HEAD, {"type"});
            out.accidental = optionalValues(members, "accidental", QZ_T_MUSIC_ACCIDENTAL, {"type"});
            // Start and stop look in the same map, so when one note starts "t1" and another stops
            // it, both hold the same index.
            out.tieStart = optionalReference(members, "tieStart", ties_);
            out.tieStop = optionalReference(members, "tieStop", ties_);
        }
        if (type != QZ_T_MUSIC_REST) {
            out.stem = optionalValues(members, "stem", QZ_T_MUSIC_STEM, {"type"});
            if (const json* beams = members.find("beams")) {
                schema(beams->is_array());
                for (const json& beam : *beams)
                    out.beams.push_back(integer(beam));
            }
            out.beamBegin = optionalValues(members, "beamBegin", QZ_T_MUSIC_BEAM, {"placement", "left", "right"});
            out.beamEnd = optionalValues(members, "beamEnd", QZ_T_MUSIC_BEAM, {"placement", "left", "right"});
            out.ledgers = ledgers(members);
        }
        if (chord) {
            out.arpeggiate = optionalValues(members, "arpeggiate", QZ_T_MUSIC_ARPEGGIATE, {"kind"});
            if (const json* notes = members.find("notes")) {
                // The entries are note bodies themselves, without the {"note": ...} wrapper used
                // for elements. They are read as notes, for which "notes" is not looked up, so the
                // recursion ends after one level.
                schema(notes->is_array());
                for (const json& member : *notes)
                    out.notes.push_back(event(member, QZ_T_MUSIC_NOTE));
            }
        }
        out.slurStarts = references(members, "slurStarts", slurs_);
        out.slurStops = references(members, "slurStops", slurs_);
        out.decorations = decorations(members);
        out.tupletStart = optionalReference(members, "tupletStart", tuplets_);
        out.tupletStop = optionalReference(members, "tupletStop", tuplets_);
        out.ranges = ranges(members.find("ranges"));
        members.finish();
        return out;
    }

    ElementSpec element(const json& value)
    {
        // An element has exactly one member, whose name is its kind, as in {"rest": {"duration":
        // 2}}. The size test also ensures that begin() below refers to a member.
        schema(value.is_object() && value.size() == 1);
        const std::string& kind = value.begin().key();
        const json& body = value.begin().value();
        if (kind == "note")
            return event(body, QZ_T_MUSIC_NOTE);
        if (kind == "rest")
            return event(body, QZ_T_MUSIC_REST);
        if (kind == "chord")
            return event(body, QZ_T_MUSIC_CHORD);
        Members members(body);
        ValueSpec out;
        if (kind == "clef") {
            out = values(members, QZ_T_MUSIC_CLEF, {"sign", "line", "octave"});
        } else if (kind == "bar") {
            out = values(members, QZ_T_MUSIC_BAR, {"style", "repeat"});
            out.items = decorations(members);
        } else if (kind == "key") {
            out = values(members, QZ_T_MUSIC_KEY, {"fifths", "cancel"});
            out.items = list(members, "accidentals", QZ_T_MUSIC_ACCIDENTAL, {"type"});
        } else if (kind == "time") {
            out = values(members, QZ_T_MUSIC_TIME, {"kind"});
            // The two texts of a time are told apart by slot alone: 0 is "beats", 1 is "beatType".
            // An absent one leaves its slot empty.
            out.texts[0] = optionalText(members, "beats");
            out.texts[1] = optionalText(members, "beatType");
        } else {
            schema(false);
        }
        members.finish();
        return out;
    }

    ScoreSpec score(const json& value)
    {
        made();
        ScoreSpec out;
        // Must be set before the parts are read, as the events below add to these lists. The
        // pointers serve only while this function fills out, so no reference may be read after it
        // returns.
        ties_.specs = &out.ties;
        slurs_.specs = &out.slurs;
        tuplets_.specs = &out.tuplets;
        Members members(value);
        if (const json* parts = members.find("parts")) {
            schema(parts->is_array());
            for (const json& part : *parts) {
                made();
                Members partMembers(part);
                PartSpec spec;
                if (const json* elements = partMembers.find("elements")) {
                    schema(elements->is_array());
                    for (const json& element : *elements)
                        spec.elements.push_back(this->element(element));
                }
                partMembers.finish();
                out.parts.push_back(std::move(spec));
            }
        }
        members.finish();
        return out;
    }

    size_t objects_ = 0;
    Shared ties_{QZ_T_MUSIC_TIE, nullptr, {}, {}};
    Shared slurs_{QZ_T_MUSIC_SLUR, nullptr, {}, {}};
    Shared tuplets_{QZ_T_MUSIC_TUPLET, nullptr, {}, {}};
};

} // namespace

// The answer is handed out only when parsing has run to its end; an error on the way leaves no
// half-filled result behind.
std::shared_ptr<const Answer> parseMusicAnswer(const nlohmann::json& answer)
{
    auto parsed = std::make_shared<MusicAnswer>();
    parsed->result = Parser().result(answer);
    return parsed;
}

} // namespace qzengine::music
