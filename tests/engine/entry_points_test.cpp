// The entry points through the loaded library: creation and its refusals,
// the last error per engine and per thread, handles that are null, stale or
// another engine's, types and interfaces, and reference counting.
#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_text.h"
#include "temp_folder.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using qztest::EngineTest;
using qztest::ScopedEnv;

namespace {

// Serves the plain TEST cases and the helpers below, which have no fixture. Inside a TEST_F the
// fixture's member of the same name hides this function, which is why those tests write api. and
// not api().
const qztest::EngineApi& api() { return qztest::engineApi(); }

qzObject newInk(qzEngine e) { return api().CreateObject(e, QZ_T_TRAK_INK); }

// A builder cannot be made without a parameter block. This one declares two channels, X and Y,
// which match the two values passed to addPoint with "FF".
qzObject newBuilder(qzEngine e)
{
    const qzChannelParams params{0, qztest::zeroTerminated(R"({"channels":[{"name":"X"},{"name":"Y"}]})")};
    return api().CreateObjectEx(e, QZ_T_TRAK_STROKE_BUILDER, &params, sizeof params);
}

TEST(EngineCreation, RefusesEveryVersionButItsOwn)
{
    // The accepted version is 0x08010000, so the list includes its nearest misses: one higher in
    // the last digit, the neighbour 0x08000000, and 0x0801, the same digits without the shift.
    for (uint32_t version : {0u, 0x08010001u, 0x08000000u, 0x07010000u, 0x0801u, 0xFFFFFFFFu}) {
        EXPECT_EQ(api().CreateEngine(version), nullptr) << std::hex << version;
        // A refused creation leaves no engine to ask, so its error is read with a null engine.
        EXPECT_EQ(api().GetError(nullptr), QZ_E_INVALID_VERSION) << std::hex << version;
    }
    qzEngine first = api().CreateEngine(QZ_API_VERSION);
    qzEngine second = api().CreateEngine(QZ_API_VERSION);
    ASSERT_NE(first, nullptr);
    // Two engines can live side by side, each with a handle of its own.
    EXPECT_NE(first, second);
    EXPECT_EQ(api().GetError(nullptr), 0) << "a successful creation clears the error";
    EXPECT_EQ(api().GetError(first), 0);
    api().DestroyEngine(first);
    api().DestroyEngine(second);
}

TEST(EngineCreation, RefusalHookGivesItsCode)
{
    // The code may be written in hexadecimal or in decimal: 16842753 is 0x01010001. Text that is
    // no number and "0" both give the runtime error, since a refusal that reported 0 would look
    // like success.
    const struct {
        const char* value;
        qzErrorCode code;
    } cases[] = {
        {"0x03080003", QZ_E_INVALID_CONFIGURATION},
        {"16842753", QZ_E_NO_SUCH_ENGINE},
        {"0x04000001", QZ_E_OUT_OF_MEMORY},
        {"not a number", QZ_E_RUNTIME_ERROR},
        {"0", QZ_E_RUNTIME_ERROR},
    };
    for (const auto& c : cases) {
        // The variable is set for one round of the loop, so the creation after the loop runs
        // without it.
        ScopedEnv refuse("QZ_SUBSTITUTE_REFUSE_ENGINE", c.value);
        EXPECT_EQ(api().CreateEngine(QZ_API_VERSION), nullptr) << c.value;
        EXPECT_EQ(api().GetError(nullptr), c.code) << c.value;
    }
    // Read again at the next creation.
    qzEngine engine = api().CreateEngine(QZ_API_VERSION);
    EXPECT_NE(engine, nullptr);
    api().DestroyEngine(engine);
}

TEST(EngineCreation, ErrorWithoutEngineBelongsToItsThread)
{
    qzEngine engine = api().CreateEngine(QZ_API_VERSION);
    ASSERT_NE(engine, nullptr);
    qzErrorCode otherThread = 0;
    // Version 1 is refused in the new thread, which then reads its own error. The join comes
    // before the checks, so otherThread has been written when it is read.
    std::thread([&] {
        api().CreateEngine(1);
        otherThread = api().GetError(nullptr);
    }).join();
    EXPECT_EQ(otherThread, QZ_E_INVALID_VERSION);
    // The creation above succeeded in this thread and left 0 here; the other thread's refusal must
    // not have changed that.
    EXPECT_EQ(api().GetError(nullptr), 0);
    api().DestroyEngine(engine);
}

TEST(EngineLifetime, DestroyReleasesWhatIsStillHeldAndKillsEveryToken)
{
    qzEngine engine = api().CreateEngine(QZ_API_VERSION);
    ASSERT_NE(engine, nullptr);
    // Objects holding each other, some with extra references.
    qzObject ink = newInk(engine);
    qzObject builder = newBuilder(engine);
    const auto& builderTable =
        *static_cast<const qzTraksonBuilderTable*>(api().GetInterface(engine, QZ_IF_TRAK_STROKE_BUILDER));
    const auto& inkTable = *static_cast<const qzTraksonInkTable*>(api().GetInterface(engine, QZ_IF_TRAK_INK));
    ASSERT_EQ(builderTable.addPoint(engine, builder, "FF", 1.0, 2.0), 1);
    // The stroke is made from the point just added, and appending it gives it a second holder, the
    // ink.
    qzObject stroke = builderTable.makeStroke(engine, builder);
    ASSERT_EQ(inkTable.appendStroke(engine, ink, stroke), 1);
    // The ink now has two references of the caller's, one from its creation and one from here.
    // Nothing is released before the engine goes, so DestroyEngine has to deal with counts above
    // one.
    ASSERT_EQ(api().AcquireObject(engine, ink), ink);

    api().DestroyEngine(engine);

    // From here on the old handles are plain values to look up, and the library must recognise
    // them as dead without following them. GetError itself answers with the missing engine.
    EXPECT_EQ(api().GetError(engine), QZ_E_NO_SUCH_ENGINE);
    EXPECT_EQ(api().ReleaseObject(engine, ink), 0);
    // The error of a call on a dead engine cannot be kept in that engine, so it is found under the
    // null engine of this thread.
    EXPECT_EQ(api().GetError(nullptr), QZ_E_NO_SUCH_ENGINE);
    EXPECT_EQ(api().GetType(engine, stroke), QZ_NO_TYPE);
    // Destroying an engine twice is an error to report, not a crash.
    api().DestroyEngine(engine);
    EXPECT_EQ(api().GetError(nullptr), QZ_E_NO_SUCH_ENGINE);

    // A new engine never answers to the old tokens.
    qzEngine next = api().CreateEngine(QZ_API_VERSION);
    // The handle value is not used again, so a caller that kept the old one cannot reach the new
    // engine by accident.
    EXPECT_NE(next, engine);
    EXPECT_EQ(api().GetType(next, ink), QZ_NO_TYPE);
    // Here the engine is valid and the object is not, so the error names the object and is kept in
    // the new engine.
    EXPECT_EQ(api().GetError(next), QZ_E_NO_SUCH_OBJECT);
    api().DestroyEngine(next);
}

class EntryPointTest : public EngineTest {};

TEST_F(EntryPointTest, LastErrorIsSetByFailuresClearedBySuccessesAndKeptPerEngine)
{
    // The second engine shows that errors are kept apart: what fails in one leaves the other at 0.
    qzEngine other = api.CreateEngine(QZ_API_VERSION);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(api.CreateObject(engine, 0x12345), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_TYPE);
    EXPECT_EQ(api.GetError(other), 0);
    EXPECT_EQ(api.GetError(engine), QZ_E_NO_SUCH_TYPE) << "reading the error keeps it";

    // A successful call resets the error, so a caller must read it before making the next call.
    EXPECT_NE(api.GetInterface(engine, QZ_IF_DEBUG), nullptr);
    EXPECT_EQ(error(), 0);

    api.SetError(engine, QZ_E_MISSING_QUERY);
    EXPECT_EQ(error(), QZ_E_MISSING_QUERY);
    EXPECT_EQ(api.GetError(other), 0);
    // A null engine stands for the error slot that refused creations use, so it can be set by hand
    // too.
    api.SetError(nullptr, QZ_E_CANCELED);
    EXPECT_EQ(api.GetError(nullptr), QZ_E_CANCELED);
    // 0x7777 is no handle the library gave out. Setting an error on it must be harmless, and
    // asking for its error reports the missing engine, not the code just passed.
    api.SetError(reinterpret_cast<qzEngine>(0x7777), QZ_E_CANCELED);
    EXPECT_EQ(api.GetError(reinterpret_cast<qzEngine>(0x7777)), QZ_E_NO_SUCH_ENGINE);
    // Neither the null engine nor the invalid handle above has touched the error set on this
    // engine.
    EXPECT_EQ(error(), QZ_E_MISSING_QUERY);
    api.DestroyEngine(other);
}

TEST_F(EntryPointTest, EveryEntryRefusesAMissingEngine)
{
    qzObject ink = newInk(engine);
    const qzText path = qztest::zeroTerminated("/tmp/x");
    char buffer[16];
    // Each entry pairs a name with a call that returns true when it gave its failure value: null
    // for pointers, 0 for flags, QZ_NO_TYPE for a type, -1 for a count. The load and store calls
    // pass a null user pointer, which MemoryReader and MemoryWriter would follow, so the engine
    // must be checked before a callback is called.
    const std::pair<const char*, std::function<bool(qzEngine)>> calls[] = {
        {"GetInterface", [&](qzEngine e) { return api.GetInterface(e, QZ_IF_DEBUG) == nullptr; }},
        {"Implements", [&](qzEngine e) { return api.Implements(e, QZ_T_TRAK_INK, QZ_IF_TRAK_INK) == 0; }},
        {"IsCompatible", [&](qzEngine e) { return api.IsCompatible(e, QZ_T_TRAK_INK, QZ_T_TRAK_INK) == 0; }},
        {"GetTypeProperty", [&](qzEngine e) { return api.GetTypeProperty(e, 8001, 0, buffer, 4) == 0; }},
        {"SetTypeProperty", [&](qzEngine e) { return api.SetTypeProperty(e, 8001, 0, buffer, 4) == 0; }},
        {"CreateObject", [&](qzEngine e) { return api.CreateObject(e, QZ_T_TRAK_INK) == nullptr; }},
        {"CreateObjectEx", [&](qzEngine e) { return api.CreateObjectEx(e, QZ_T_TRAK_INK, nullptr, 0) == nullptr; }},
        {"LoadObject", [&](qzEngine e) { return api.LoadObject(e, qztest::MemoryReader::read, nullptr) == nullptr; }},
        {"StoreObject", [&](qzEngine e) { return api.StoreObject(e, ink, qztest::MemoryWriter::write, nullptr) == 0; }},
        {"AcquireObject", [&](qzEngine e) { return api.AcquireObject(e, ink) == nullptr; }},
        {"CloneObject", [&](qzEngine e) { return api.CloneObject(e, ink) == nullptr; }},
        {"ReleaseObject", [&](qzEngine e) { return api.ReleaseObject(e, ink) == 0; }},
        {"IsSame", [&](qzEngine e) { return api.IsSame(e, ink, ink) == 0; }},
        {"GetType", [&](qzEngine e) { return api.GetType(e, ink) == QZ_NO_TYPE; }},
        {"GetProperty", [&](qzEngine e) { return api.GetProperty(e, ink, 0, buffer, 4) == 0; }},
        {"SetProperty", [&](qzEngine e) { return api.SetProperty(e, ink, 0, buffer, 4) == 0; }},
        {"LoadObjectFromFile", [&](qzEngine e) { return api.LoadObjectFromFile(e, 0, &path, nullptr) == nullptr; }},
        {"StoreObjectToFile", [&](qzEngine e) { return api.StoreObjectToFile(e, ink, 0, &path, nullptr) == 0; }},
        {"slot 3128/0", [&](qzEngine e) { return table<qzTraksonSequenceTable>(QZ_IF_TRAK_SEQUENCE).count(e, ink) == -1; }},
    };
    // Two kinds of missing engine: null, and a live object's handle passed as an engine. The
    // second is a real token of the wrong kind, so being known to the library is not enough.
    for (qzEngine missing : {static_cast<qzEngine>(nullptr), reinterpret_cast<qzEngine>(ink)}) {
        for (const auto& [name, failed] : calls) {
            // The error is cleared first, so the code read below must come from this call and not
            // from the one before.
            api.SetError(nullptr, 0);
            EXPECT_TRUE(failed(missing)) << name;
            EXPECT_EQ(api.GetError(nullptr), QZ_E_NO_SUCH_ENGINE) << name;
        }
    }
    // The list included ReleaseObject on this ink; had it gone through, the handle would be dead
    // here.
    EXPECT_EQ(api.GetType(engine, ink), QZ_T_TRAK_INK) << "the object lives on";
    release(ink);
}

TEST_F(EntryPointTest, EveryObjectEntryRefusesNullStaleAndForeignObjects)
{
    qzEngine other = api.CreateEngine(QZ_API_VERSION);
    ASSERT_NE(other, nullptr);
    // Live, but in the other engine: a lookup across engines would wrongly accept it.
    qzObject foreign = newInk(other);
    qzObject stale = newInk(engine);
    // The ink's one reference is given back, so the handle was valid once and now names nothing.
    release(stale);
    qzObject live = newInk(engine);
    const qzText path = qztest::zeroTerminated("/tmp/never-written.trak");
    char buffer[16] = {};
    // Each call returns true when it gave its failure value. As the object must be checked before
    // anything else happens, the null user pointer of StoreObject is not followed and the path is
    // not written to.
    const std::pair<const char*, std::function<bool(qzObject)>> calls[] = {
        {"StoreObject", [&](qzObject o) { return api.StoreObject(engine, o, qztest::MemoryWriter::write, nullptr) == 0; }},
        {"AcquireObject", [&](qzObject o) { return api.AcquireObject(engine, o) == nullptr; }},
        {"CloneObject", [&](qzObject o) { return api.CloneObject(engine, o) == nullptr; }},
        {"ReleaseObject", [&](qzObject o) { return api.ReleaseObject(engine, o) == 0; }},
        {"IsSame first", [&](qzObject o) { return api.IsSame(engine, o, live) == 0; }},
        {"IsSame second", [&](qzObject o) { return api.IsSame(engine, live, o) == 0; }},
        {"GetType", [&](qzObject o) { return api.GetType(engine, o) == QZ_NO_TYPE; }},
        {"GetProperty", [&](qzObject o) { return api.GetProperty(engine, o, 0, buffer, 4) == 0; }},
        {"SetProperty", [&](qzObject o) { return api.SetProperty(engine, o, 0, buffer, 4) == 0; }},
        {"StoreObjectToFile", [&](qzObject o) { return api.StoreObjectToFile(engine, o, 0, &path, nullptr) == 0; }},
        {"slot 3128/0", [&](qzObject o) { return table<qzTraksonSequenceTable>(QZ_IF_TRAK_SEQUENCE).count(engine, o) == -1; }},
        {"slot argument 3126/2", [&](qzObject o) {
             // Here the bad handle is an argument and the receiver is live, so handles passed as
             // arguments must be looked up just as the object itself is.
             return table<qzTraksonInkTable>(QZ_IF_TRAK_INK).appendStroke(engine, live, o) == 0;
         }},
    };
    for (qzObject bad : {static_cast<qzObject>(nullptr), stale, foreign}) {
        for (const auto& [name, failed] : calls) {
            EXPECT_TRUE(failed(bad)) << name;
            // The engine is valid in these calls, so the error is kept in it and not under the
            // null engine.
            EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT) << name;
        }
    }
    EXPECT_EQ(api.GetType(other, foreign), QZ_T_TRAK_INK) << "the other engine's object is untouched";
    api.ReleaseObject(other, foreign);
    api.DestroyEngine(other);
    release(live);
}

TEST_F(EntryPointTest, SlotOfAnInterfaceTheObjectLacksIsRefused)
{
    qzObject ink = newInk(engine);
    // The ink exists but is no stroke, so the error is QZ_E_INVALID_OBJECT, not the one for a
    // missing object. The answer is -1 because 0 is a proper count, as the empty ink shows two
    // lines on.
    EXPECT_EQ(table<qzTraksonStrokeTable>(QZ_IF_TRAK_STROKE).pointCount(engine, ink), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(table<qzTraksonSequenceTable>(QZ_IF_TRAK_SEQUENCE).count(engine, ink), 0);
    EXPECT_EQ(error(), 0);
    release(ink);
}

TEST_F(EntryPointTest, InterfaceTablesAreSharedAndUnknownIdsRefused)
{
    qzEngine other = api.CreateEngine(QZ_API_VERSION);
    for (qzInterfaceId id : std::initializer_list<qzInterfaceId>{QZ_IF_TRAK_INK, QZ_IF_TRAK_SEQUENCE, QZ_IF_TRAK_STROKE, QZ_IF_TRAK_STROKE_BUILDER,
                             QZ_IF_TRAK_QUERY_RESULT, QZ_IF_JSON_VALUE, QZ_IF_DEBUG}) {
        const void* table = api.GetInterface(engine, id);
        EXPECT_NE(table, nullptr) << id;
        // Both engines return the same address, so a table belongs to the library and not to an
        // engine. That is why each slot takes the engine as an argument.
        EXPECT_EQ(table, api.GetInterface(other, id)) << id;
    }
    // 3127 lies between tables that exist; 0x7FFF0001 is in the private range.
    for (qzInterfaceId id : {0u, 3127u, 3220u, 0x7FFF0001u, 0xFFFFFFFFu}) {
        EXPECT_EQ(api.GetInterface(engine, id), nullptr) << id;
        EXPECT_EQ(error(), QZ_E_NO_SUCH_INTERFACE) << id;
    }
    api.DestroyEngine(other);
}

TEST_F(EntryPointTest, CompatibilityAndImplementedInterfaces)
{
    // An unknown type is not even compatible with itself, yet asking is no failure. The two text
    // resource types are refused in both directions, so neither stands in for the other.
    const struct {
        qzTypeId type, expected;
        qzBool answer;
    } compatible[] = {
        {QZ_T_TRAK_INK, QZ_T_TRAK_INK, 1},
        {QZ_T_TRAK_INK, QZ_T_TRAK_STROKE_BUILDER, 0},
        {QZ_T_TEXT_RESOURCE, QZ_T_TEXT_RESOURCE_312, 0},
        {QZ_T_TEXT_RESOURCE_312, QZ_T_TEXT_RESOURCE, 0},
        {0x12345, 0x12345, 0},
        {0x12345, QZ_T_TRAK_INK, 0},
    };
    for (const auto& c : compatible) {
        EXPECT_EQ(api.IsCompatible(engine, c.type, c.expected), c.answer) << c.type << " " << c.expected;
        EXPECT_EQ(error(), 0) << "unknown types are no failure";
    }
    EXPECT_EQ(api.Implements(engine, QZ_T_TRAK_INK, QZ_IF_TRAK_SEQUENCE), 1);
    EXPECT_EQ(api.Implements(engine, QZ_T_TRAK_INK, QZ_IF_TRAK_STROKE), 0);
    EXPECT_EQ(error(), 0);
    // Unlike IsCompatible, this call treats an unknown type as an error. For a known type that
    // lacks the interface, 0 is an ordinary answer and the error stays 0.
    EXPECT_EQ(api.Implements(engine, 0x12345, QZ_IF_TRAK_STROKE), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_TYPE);
}

TEST_F(EntryPointTest, CreationRefusalsNameTheirReason)
{
    // One valid charset block serves two refusals: given to a type that takes no block, and given
    // to the charset type with a size of 7, one byte less than its 8.
    const qzCharsetName utf8{"UTF-8"};
    const struct {
        const char* what;
        qzTypeId type;
        const void* block;
        size_t size;
        qzErrorCode code;
    } cases[] = {
        {"unknown type", 0x12345, nullptr, 0, QZ_E_NO_SUCH_TYPE},
        {"type 0", 0, nullptr, 0, QZ_E_NO_SUCH_TYPE},
        {"made by the engine only", QZ_T_TRAK_STROKE, nullptr, 0, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"made by a slot only", QZ_T_JSON_VALUE, nullptr, 0, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"needs a block", QZ_T_TRAK_STROKE_BUILDER, nullptr, 0, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"charset needs a block", QZ_T_CHARSET, nullptr, 0, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"loaded only", QZ_T_TEXT_RESOURCE, nullptr, 0, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"takes no block", QZ_T_TRAK_INK, &utf8, sizeof utf8, QZ_E_NO_SUCH_CONSTRUCTOR},
        {"block without bytes", QZ_T_CHARSET, nullptr, 8, QZ_E_INVALID_ARGUMENT},
        {"block of another size", QZ_T_CHARSET, &utf8, 7, QZ_E_INVALID_SIZE},
    };
    for (const auto& c : cases) {
        // Null with size 0 means no block and goes through CreateObject. Null with size 8 claims
        // bytes that are not there, so it has to go through CreateObjectEx, and its error differs
        // from that of a missing constructor.
        const qzObject made = c.block == nullptr && c.size == 0 ? api.CreateObject(engine, c.type)
                                                                : api.CreateObjectEx(engine, c.type, c.block, c.size);
        EXPECT_EQ(made, nullptr) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
    // Pins the header's constant to its number, so that renumbering the errors fails here.
    EXPECT_EQ(QZ_E_NO_SUCH_TYPE, 0x01040000) << "the value the Trakson reader relies on";
}

TEST_F(EntryPointTest, CharsetsByTheirExactNames)
{
    // The name field holds 8 bytes, and a shorter name is filled up with zeros. "UTF-32XY" fills
    // it with no closing zero, so the lookup must stop at 8 bytes and must not accept the name for
    // beginning with "UTF-32". Case and a trailing space count too.
    const struct {
        qzCharsetName name;
        bool known;
    } cases[] = {
        {{"UTF-8"}, true},
        {{"UTF-32"}, true},
        {{"utf-8"}, false},
        {{"UTF-16"}, false},
        {{"UTF-8 "}, false},
        {{{'U', 'T', 'F', '-', '3', '2', 'X', 'Y'}}, false},
        {{""}, false},
    };
    for (const auto& c : cases) {
        qzObject charset = api.CreateObjectEx(engine, QZ_T_CHARSET, &c.name, sizeof c.name);
        // The length is given because a name that fills the field has no zero to end it.
        EXPECT_EQ(charset != nullptr, c.known) << std::string(c.name.name, 8);
        if (charset != nullptr) {
            EXPECT_EQ(api.GetType(engine, charset), QZ_T_CHARSET);
            release(charset);
        } else {
            // The block itself is well formed, so the error says that no charset has this name and
            // does not complain about the argument or its size.
            EXPECT_EQ(error(), QZ_E_NO_SUCH_ELEMENT);
        }
    }
}

TEST_F(EntryPointTest, PlainCreationThroughEitherEntry)
{
    qzObject a = api.CreateObject(engine, QZ_T_TRAK_INK);
    // An empty block is the same as none: this is the plain creation through the other entry.
    qzObject b = api.CreateObjectEx(engine, QZ_T_TRAK_INK, nullptr, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(api.GetType(engine, b), QZ_T_TRAK_INK);
    // Two creations give two objects, which the count by type confirms.
    EXPECT_EQ(api.IsSame(engine, a, b), 0);
    EXPECT_EQ(liveObjects(QZ_T_TRAK_INK), 2);
    release(a);
    release(b);
}

TEST_F(EntryPointTest, ReferencesAreCountedOnePerAcquire)
{
    qzObject ink = newInk(engine);
    // Acquire returns the same handle and adds a reference: the creation gave 1, and these two
    // calls make it 3.
    EXPECT_EQ(api.AcquireObject(engine, ink), ink);
    EXPECT_EQ(api.AcquireObject(engine, ink), ink);
    EXPECT_EQ(api.IsSame(engine, ink, ink), 1);
    release(ink);
    release(ink);
    // Two releases leave one reference of the three. The debug count is of objects and not of
    // references, so it stays 1 until the last one goes.
    EXPECT_EQ(liveObjects(), 1);
    EXPECT_EQ(api.GetType(engine, ink), QZ_T_TRAK_INK);
    release(ink);
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(api.ReleaseObject(engine, ink), 0) << "one release too many";
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // A dead handle cannot be brought back by acquiring it.
    EXPECT_EQ(api.AcquireObject(engine, ink), nullptr);
}

// A caller's releases beyond its own references are refused: what another
// object holds, or lends out, stays alive and whole.
TEST_F(EntryPointTest, ACallerCannotReleaseWhatTheEngineHolds)
{
    const auto& attachments = table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
    qzObject text = api.CreateObject(engine, QZ_T_TEXT_OBJECT);
    qzObject words = load(R"({"qzres": 1, "type": "text", "name": "en", "words": ["hello"]})");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(words, nullptr);
    const qzTypeId wordsType = api.GetType(engine, words);
    // After this the words have two holders: this test and the text.
    ASSERT_EQ(attachments.attach(engine, text, words), 1);
    release(words);
    // The object is still alive through the text, but the caller has no reference left to give
    // back. Counting all references together would let this call take away the text's.
    EXPECT_EQ(api.ReleaseObject(engine, words), 0) << "released twice";
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // attachmentAt gives the caller a new reference to the same object, so it needs the release
    // below.
    qzObject held = attachments.attachmentAt(engine, text, 0);
    EXPECT_EQ(held, words);
    EXPECT_EQ(api.GetType(engine, held), wordsType);
    release(held);

    // The input's layout is lent, not handed over.
    const auto& support = table<qzObjectSupportTable>(QZ_IF_OBJECT_SUPPORT);
    qzObject input = api.CreateObject(engine, QZ_T_TEXT_INPUT);
    // nativeObject adds no reference for the caller, so unlike the attachment above the layout
    // must not be released.
    qzObject native = support.nativeObject(engine, input);
    ASSERT_NE(native, nullptr);
    // The support table and the plain entry are two ways to release an object, and both must
    // refuse.
    EXPECT_EQ(support.release(engine, native), 0) << "released without a retain";
    EXPECT_EQ(api.ReleaseObject(engine, native), 0) << "released without a retain";
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // After the two refusals the input still returns the same layout, and its type can still be
    // read.
    EXPECT_EQ(support.nativeObject(engine, input), native);
    EXPECT_EQ(api.GetType(engine, native), QZ_T_INPUT_LAYOUT);

    release(input);
    release(text);
    // Releasing the text also ends the attached words, and releasing the input ends its layout; a
    // reference lost on the way would show here.
    EXPECT_EQ(liveObjects(), 0);
}

TEST_F(EntryPointTest, NoPropertiesOnTypesWithoutThem)
{
    qzObject ink = newInk(engine);
    uint32_t value = 0;
    // The property's id is well formed and the size of 4 fits the variable, so the refusal is
    // about the type having no such property.
    EXPECT_EQ(api.SetProperty(engine, ink, QZ_PROPERTY_ID(QZ_T_TRAK_INK, 0), &value, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    EXPECT_EQ(api.GetProperty(engine, ink, QZ_PROPERTY_ID(QZ_T_TRAK_INK, 0), &value, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    EXPECT_EQ(api.SetTypeProperty(engine, QZ_T_TRAK_INK, 0, &value, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    // With an unknown type the error is about the type, which is looked up before the property.
    EXPECT_EQ(api.GetTypeProperty(engine, 0x12345, 0, &value, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_TYPE);
    release(ink);
}

TEST_F(EntryPointTest, DisabledTypesCannotBeCreated)
{
    qzEngine limited;
    {
        // The list mixes decimal and hexadecimal ids. The variable is gone when the block ends,
        // but the engine keeps refusing: it read the list when it was created.
        ScopedEnv disable("QZ_SUBSTITUTE_DISABLE_TYPES", "9000,3104,0x7FFE0062");
        limited = api.CreateEngine(QZ_API_VERSION);
    }
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(api.CreateObject(limited, QZ_T_TRAK_INK), nullptr);
    EXPECT_EQ(api.GetError(limited), QZ_E_NO_SUCH_TYPE);
    qzObject builder = newBuilder(limited);
    EXPECT_NE(builder, nullptr) << "other types stay";
    // The fixture counts live objects in its own engine alone, so this one is cleaned up by hand.
    api.ReleaseObject(limited, builder);
    api.DestroyEngine(limited);

    // Read at each creation: this fixture's engine came before the hook.
    qzObject ink = newInk(engine);
    EXPECT_NE(ink, nullptr);
    release(ink);
}

TEST(EngineTrace, OneLinePerCallInAFileOnlyItsOwnerReads)
{
    qztest::TempFolder folder;
    const std::string path = (folder.path() / "trace.log").string();
    qzEngine engine;
    {
        // The variable is set just for the creation, yet the later calls are expected in the file:
        // the engine keeps the trace going until it is destroyed.
        ScopedEnv trace("QZ_SUBSTITUTE_TRACE", path);
        engine = api().CreateEngine(QZ_API_VERSION);
    }
    ASSERT_NE(engine, nullptr);
    // This call fails on purpose, so that the trace also holds a line with an error.
    api().CreateObject(engine, 0x12345);
    qzObject ink = newInk(engine);
    api().ReleaseObject(engine, ink);
    // The engine is destroyed before the file is read, so that its last line is there too.
    api().DestroyEngine(engine);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The traced calls show what a program does, so group and others get no access: of the
    // permission bits, just the owner's read and write are set.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::stringstream lines;
    lines << in.rdbuf();
    const std::string text = lines.str();
    // Arguments are traced in decimal: 134283264 is 0x08010000, the version passed in, and the
    // 74565 looked for below is 0x12345, the unknown type.
    EXPECT_NE(text.find("qzCreateEngine 134283264 -> 0x"), std::string::npos) << text;
    EXPECT_NE(text.find("qzCreateObject 0x"), std::string::npos) << text;
    EXPECT_NE(text.find(" 74565 -> null err=0x01040000"), std::string::npos) << text;
    EXPECT_NE(text.find("qzReleaseObject"), std::string::npos) << text;
    EXPECT_NE(text.find("qzDestroyEngine"), std::string::npos) << text;
}

// The timing hook sums what calls take, each outermost call once: a load
// whose reader sleeps, and calls into the engine from that reader, add the
// sleep and no more than the load's own time.
TEST(EngineTiming, SumsTheTimeInsideCallsOnceTheHookIsSet)
{
    // A reader that is slow and calls back into the engine while the load is still running, which
    // makes that call a nested one.
    struct SleepyReader {
        qzEngine engine;
        std::string_view bytes = R"({"qzres": 1, "type": "text", "name": "t", "words": []})";
        static size_t read(void* buffer, size_t size, void* user)
        {
            auto* self = static_cast<SleepyReader*>(user);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            api().GetError(self->engine);
            // Hands out as much as fits. Once the bytes are used up n is 0, which tells the engine
            // that the document ends; that last call sleeps as well.
            const size_t n = std::min(size, self->bytes.size());
            std::memcpy(buffer, self->bytes.data(), n);
            self->bytes.remove_prefix(n);
            return n;
        }
    };
    // Returns how long LoadObject took by the test's own clock, in nanoseconds. The release comes
    // after the clock is read and is not part of the result.
    const auto load = [](qzEngine engine) {
        SleepyReader reader{engine};
        const auto start = std::chrono::steady_clock::now();
        qzObject loaded = api().LoadObject(engine, SleepyReader::read, &reader);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_NE(loaded, nullptr);
        api().ReleaseObject(engine, loaded);
        return std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    };
    const auto timed = [](qzEngine engine) {
        const auto* debug = static_cast<const qzDebugTable*>(api().GetInterface(engine, QZ_IF_DEBUG));
        return debug->timedNanoseconds(engine);
    };

    qzEngine untimed = api().CreateEngine(QZ_API_VERSION);
    ASSERT_NE(untimed, nullptr);
    // The sum is compared with its earlier value, so the check does not depend on what an engine
    // without the hook returns at first.
    const int64_t before = timed(untimed);
    load(untimed);
    EXPECT_EQ(timed(untimed), before) << "nothing is summed without the hook";

    qzEngine engine;
    {
        ScopedEnv timing("QZ_SUBSTITUTE_TIMING", "1");
        // The hook is read here, while the variable is set; the load below runs after the variable
        // is gone and is still timed.
        engine = api().CreateEngine(QZ_API_VERSION);
    }
    ASSERT_NE(engine, nullptr);
    // Taken before the load, so that what was summed until now drops out of the difference.
    const int64_t start = timed(engine);
    const int64_t took = load(engine);
    const int64_t added = timed(engine) - start;
    // At least the two sleeps of the reader (its end is read once more).
    EXPECT_GE(added, 20'000'000);
    // The upper bound is the load's own time plus 1 ms. The margin leaves room for the release
    // inside load and the call that fetches the debug table, which lie outside the measured time.
    EXPECT_LE(added, took + 1'000'000) << "a call from the reader counted again";
    api().DestroyEngine(engine);
    api().DestroyEngine(untimed);
}

} // namespace
