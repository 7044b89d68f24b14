/*
 * Wraps the engine's raw object calls in holders and turns failures into exceptions. The checked
 * forms build on the plain ones: they put the answer in a holder, then test it. Each check
 * directly follows its call, because the exception is named after the engine's last error.
 */
#include "recognition/engine_calls.h"

#include "document/script_values.h"
#include "document/utf8_text.h"

#include <chrono>

namespace quillane {

EngineObjectRef createEngineObject(const EngineHandle& engine, qzTypeId type)
{
    return EngineObjectRef(engine, engineApi().qzCreateObject(engine.get(), type));
}

EngineObjectRef createCheckedEngineObject(const EngineHandle& engine, qzTypeId type)
{
    EngineObjectRef object = createEngineObject(engine, type);
    checkEngineCall(engine.get(), object.object() != nullptr);
    return object;
}

EngineObjectRef acquireEngineObject(const EngineHandle& engine, qzObject object)
{
    // Null is answered here, so the engine is never asked to acquire it.
    if (object == nullptr)
        return EngineObjectRef(engine, nullptr);
    return EngineObjectRef(engine, engineApi().qzAcquireObject(engine.get(), object));
}

qzObject createUtf8Charset(qzEngine engine)
{
    const qzCharsetName name{"UTF-8"};
    return engineApi().qzCreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
}

EngineObjectRef utf8Charset(const EngineHandle& engine)
{
    EngineObjectRef charset(engine, createUtf8Charset(engine.get()));
    checkEngineCall(engine.get(), charset.object() != nullptr);
    return charset;
}

EngineObjectRef characterCandidateList(const EngineHandle& engine, const std::vector<CharacterCandidate>& candidates,
                                       CandidateEntry entry)
{
    const qzEngine e = engine.get();
    EngineObjectRef list = createCheckedEngineObject(engine, QZ_T_CHARACTER_CANDIDATES);
    const auto& lists = requireEngineInterface<qzCharacterCandidatesTable>(e, QZ_IF_CHARACTER_CANDIDATES);
    // Both entries take the same arguments, so the choice is made once, before the loop.
    const auto add = entry == CandidateEntry::typedNoCharset ? lists.addTypedCandidate : lists.addCandidate;
    for (const CharacterCandidate& candidate : candidates) {
        const std::string text = narrowToUtf8(candidate.text);
        const qzText record = engineText(text);
        // Lives for one pass and is released after the add; it stays empty unless the entry asks
        // for UTF-8. The text above must outlive the record, which only points into it.
        const EngineObjectRef charset(engine,
                                      entry == CandidateEntry::utf8Charset ? createUtf8Charset(e) : nullptr);
        checkEngineCall(e, add(e, list.object(), charset.object(), &record, candidate.probability) != 0);
    }
    return list;
}

EngineObjectRef optionalEngineObject(const EngineHandle& engine, qzObject answer)
{
    // Must come before any other engine call, which could change the last error. It throws only
    // when the answer is null, so no reference is lost.
    checkEngineCall(engine.get(), !optionalGetterFailed(engine.get(), answer));
    return EngineObjectRef(engine, answer);
}

double recognitionClock()
{
    using Seconds = std::chrono::duration<double>;
    // A steady clock is not moved by changes to the system time, and the double keeps fractions:
    // 1500 ms gives 1.5.
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace quillane
