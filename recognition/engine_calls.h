// The engine's typed calls, made the same way by every kind, result, tree and
// writer: interface tables fetched by id, checked calls, objects held so that
// each reference is released once, absent objects told from failed calls,
// texts passed and read in UTF-8, and properties written from typed values.
//
// Two styles of caller use them: code that throws (recognizers, results,
// trees) checks with the throwing forms, whose message is the name of the
// engine's last error, as RecognitionContext::check gives it; writers that
// answer -1 instead of throwing use the forms that answer false or null.
#pragma once

#include "recognition/engine_errors.h"
#include "recognition/engine_library.h"
#include "recognition/engine_object_ref.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace quillane {

struct CharacterCandidate;

// Interface tables by id: engineInterface (engine_library.h) answers null
// for an interface the engine lacks (its last error then says why); this is
// the same, checked: a missing table throws the engine's error.
template <class Table>
const Table& requireEngineInterface(qzEngine engine, qzInterfaceId id)
{
    const Table* table = engineInterface<Table>(engine, id);
    checkEngineCall(engine, table != nullptr);
    return *table;
}

// A share of an engine that owns nothing, for code handed a bare engine by a
// caller that keeps it alive for the call: holders made with it release
// their objects but never destroy the engine.
inline EngineHandle borrowedEngine(qzEngine engine)
{
    return EngineHandle(EngineHandle(), engine);
}

// A new object of the type, held; empty when the engine refused it, which
// callers of an unchecked creation test themselves.
EngineObjectRef createEngineObject(const EngineHandle& engine, qzTypeId type);
// The same, checked.
EngineObjectRef createCheckedEngineObject(const EngineHandle& engine, qzTypeId type);

// A new reference to an object held elsewhere (a result keeping what it
// reads later); empty for no object.
EngineObjectRef acquireEngineObject(const EngineHandle& engine, qzObject object);

// The character set object (type 101) through which texts pass in UTF-8; the
// caller releases it. Null when the engine refused it.
qzObject createUtf8Charset(qzEngine engine);
// The same, held and checked.
EngineObjectRef utf8Charset(const EngineHandle& engine);

// A new candidate list object (type 111) holding the candidates in order,
// their texts in UTF-8, checked; what the kinds send for a typed character.
EngineObjectRef characterCandidateList(const EngineHandle& engine, const std::vector<CharacterCandidate>& candidates);

// A text record over bytes that outlive it, with its exact length.
inline qzText engineText(const std::string& utf8)
{
    return {utf8.data(), utf8.size()};
}

// Getters of optional objects answer null both for an absent object (the
// engine then reports no error) and for a failed call (it reports one).
inline bool engineReportsError(qzEngine engine)
{
    return engineApi().qzGetError(engine) != QZ_E_NO_ERROR;
}
inline bool optionalGetterFailed(qzEngine engine, qzObject answer)
{
    return answer == nullptr && engineReportsError(engine);
}
// The answer of an optional getter, held: empty when absent; a failure throws
// the engine's error.
EngineObjectRef optionalEngineObject(const EngineHandle& engine, qzObject answer);

// No text the engine gives is larger than the largest resource it reads.
inline constexpr std::size_t kEngineTextLimit = 64u << 20;

// Reads a text that an engine call writes into a qzTextBuffer: first with no
// bytes, to learn its length, then into a buffer of that length. The call is
// any callable taking the buffer record and answering the engine's flag.
// False, the text unchanged, when a call fails, when the text is longer than
// the limit, or when the engine answers more than it measured.
template <class Call>
bool readEngineText(Call&& call, std::string& text, std::size_t limit = kEngineTextLimit)
{
    qzTextBuffer measure{nullptr, 0};
    if (!call(&measure) || measure.length > limit)
        return false;
    std::string bytes(static_cast<std::size_t>(measure.length), '\0');
    qzTextBuffer fill{bytes.data(), measure.length};
    if (!call(&fill) || fill.length > measure.length)
        return false;
    bytes.resize(static_cast<std::size_t>(fill.length));
    text = std::move(bytes);
    return true;
}

// No engine range list names more ink than one field can hold.
inline constexpr std::uint64_t kEngineRangeLimit = 1u << 16;

// Reads the ranges that an engine call writes into a qzInputRangeBuffer:
// first with no records, to learn the count, then into that many (none
// asked for a count of 0). False, the list unchanged, when a call fails, the
// count passes the limit, or the engine answers more than it measured.
template <class Call>
bool readEngineRanges(Call&& call, std::vector<qzInputRange>& ranges)
{
    qzInputRangeBuffer measure{nullptr, 0};
    if (!call(&measure) || measure.count > kEngineRangeLimit)
        return false;
    std::vector<qzInputRange> read(static_cast<std::size_t>(measure.count));
    if (!read.empty()) {
        qzInputRangeBuffer fill{read.data(), measure.count};
        if (!call(&fill) || fill.count > measure.count)
            return false;
        read.resize(static_cast<std::size_t>(fill.count));
    }
    ranges = std::move(read);
    return true;
}

// Numbered properties written and read from typed values (value address and
// size); true when the engine took them.
template <class T>
bool setEngineProperty(qzEngine engine, qzObject object, qzPropertyId id, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return engineApi().qzSetProperty(engine, object, id, &value, sizeof value) != 0;
}
template <class T>
bool getEngineProperty(qzEngine engine, qzObject object, qzPropertyId id, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return engineApi().qzGetProperty(engine, object, id, &value, sizeof value) != 0;
}
template <class T>
bool setEngineTypeProperty(qzEngine engine, qzTypeId type, qzPropertyId id, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return engineApi().qzSetTypeProperty(engine, type, id, &value, sizeof value) != 0;
}

// A recognizer setting kept until the end of a field: only a setting that a
// script line gave is written, so the engine keeps its own default otherwise.
template <class T>
class PendingProperty {
public:
    explicit PendingProperty(qzPropertyId id) : id_(id) {}

    void set(T value)
    {
        value_ = value;
        isSet_ = true;
    }
    bool isSet() const { return isSet_; }
    const T& value() const { return value_; }
    qzPropertyId id() const { return id_; }

    // Writes a set value to the object, checked; an unset one writes nothing.
    void write(qzEngine engine, qzObject object) const
    {
        if (isSet_)
            checkEngineCall(engine, setEngineProperty(engine, object, id_, value_));
    }

private:
    qzPropertyId id_;
    T value_{};
    bool isSet_ = false;
};

// The clock read around a recognition run, in seconds; only differences of
// two readings mean anything.
double recognitionClock();

} // namespace quillane
