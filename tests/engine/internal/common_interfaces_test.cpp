// The interfaces several kinds share (iterator, attachments, input binding,
// run), answered by test classes that derive from the core's bases, called
// through the tables as the application calls them.
#include "engine/internal/registry_engine.h"

#include "engine/core/call.h"
#include "engine/core/character_candidates.h"
#include "engine/core/common_interfaces.h"

#include <gtest/gtest.h>

using namespace qzengine;

namespace {

// Runs small test classes behind the shared interface tables and checks what a caller of those
// tables sees. A registry ties three type ids to their classes: a plain object, an owner that also
// takes an input and runs, and a cursor of two steps. Each fixture test fetches a table by
// interface id, passes object handles through it, and compares the returned value with the code
// from qzGetError. Every handle obtained has to be released, because the fixture expects no live
// object at the end. The last test needs no engine and checks the candidate list alone.
constexpr qzTypeId kResourceLike = 700, kRecognizer = 701, kCursor = 702;

// Has none of the shared interfaces, so it serves both as an acceptable attachment or input and as
// the wrong object that calls must refuse.
class Plain : public Object {
public:
    Plain() : Object(kResourceLike) {}
};

class Recognizer : public Object, public AttachmentOwner, public InputBinding, public Runnable {
public:
    Recognizer() : Object(kRecognizer) {}
    // Keeps a reference of its own, so the input outlives the caller's handle; the run test
    // releases that handle before it runs.
    void setInput(Engine&, Object& object) override { input = Ref<Object>(&object); }
    void run(Engine&) override
    {
        // With no input bound the run fails here, before the count goes up; the caller of the
        // table sees 0 and this code.
        require(input != nullptr, QZ_E_INVALID_STATE);
        ++runs;
    }
    Ref<Object> input;
    int runs = 0;

protected:
    // Matches the exact type, so an owner, whether another one or itself, is not accepted as an
    // attachment.
    bool accepts(const Object& object) const override { return object.type() == kResourceLike; }
};

class Cursor : public Object, public Iterator {
public:
    Cursor() : Object(kCursor) {}
    // Tests for equality, and next() below has no bound: a step from 2 to 3 would make this false
    // again. The iterator test still reads 1 after one more next(), so the override is not reached
    // at the end.
    bool atEnd() const override { return position == 2; }
    void next() override { ++position; }
    int position = 0;
};

Registry sharedRegistry()
{
    Registry r;
    registerCore(r);
    r.addType({.id = kResourceLike, .create = [](Engine& e) -> Ref<Object> { return e.make<Plain>(); }});
    // The ids listed here are separate from the C++ bases of the class; a change to one needs the
    // same change to the other.
    r.addType({.id = kRecognizer,
               .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_INPUT_BINDING, QZ_IF_RUN},
               .create = [](Engine& e) -> Ref<Object> { return e.make<Recognizer>(); }});
    r.addType({.id = kCursor, .interfaces = {QZ_IF_ITERATOR},
               .create = [](Engine& e) -> Ref<Object> { return e.make<Cursor>(); }});
    r.check();
    return r;
}

class SharedInterfaceTest : public qztest::RegistryEngineTest {
protected:
    SharedInterfaceTest() : RegistryEngineTest(sharedRegistry()) {}
    template <class Table>
    const Table& table(qzInterfaceId id) const
    {
        // The cast is unchecked, so the caller must name the table struct that belongs to the id.
        return *static_cast<const Table*>(qzGetInterface(engine, id));
    }
};

TEST_F(SharedInterfaceTest, AttachmentsAreKeptOnceInOrderByTheirOwner)
{
    const auto& attachments = table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
    qzObject owner = qzCreateObject(engine, kRecognizer);
    qzObject first = qzCreateObject(engine, kResourceLike);
    qzObject second = qzCreateObject(engine, kResourceLike);
    EXPECT_EQ(attachments.attach(engine, owner, first), 1);
    EXPECT_EQ(attachments.attach(engine, owner, second), 1);
    EXPECT_EQ(attachments.attach(engine, owner, first), 1) << "again: nothing changes";
    EXPECT_EQ(attachments.attachmentCount(engine, owner), 2);

    qzObject other = qzCreateObject(engine, kRecognizer);
    EXPECT_EQ(attachments.attach(engine, owner, other), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(attachments.attach(engine, owner, owner), 0) << "an owner holding itself would never go";
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(attachments.attach(engine, first, second), 0) << "not an owner";
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);

    // The owner's references keep them after the caller's go.
    qzReleaseObject(engine, first);
    qzReleaseObject(engine, second);
    // Index 1 is still the second object, so attaching the first one again added no entry. The
    // call hands out a new reference, which is why it gets a release of its own.
    qzObject got = attachments.attachmentAt(engine, owner, 1);
    EXPECT_EQ(got, second);
    qzReleaseObject(engine, got);
    EXPECT_EQ(attachments.attachmentAt(engine, owner, 2), nullptr);
    EXPECT_EQ(qzGetError(engine), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(attachments.attachmentAt(engine, owner, -1), nullptr);
    EXPECT_EQ(internals().liveObjectCount(kResourceLike), 2u);

    qzReleaseObject(engine, owner);
    EXPECT_EQ(internals().liveObjectCount(kResourceLike), 0u) << "the owner let go of them";
    qzReleaseObject(engine, other);
}

TEST_F(SharedInterfaceTest, RunAndInputBinding)
{
    qzObject recognizer = qzCreateObject(engine, kRecognizer);
    qzObject input = qzCreateObject(engine, kResourceLike);
    const auto& run = table<qzRunTable>(QZ_IF_RUN);
    EXPECT_EQ(run.run(engine, recognizer, nullptr, nullptr), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_STATE);
    EXPECT_EQ(table<qzInputBindingTable>(QZ_IF_INPUT_BINDING).setInput(engine, recognizer, input), 1);
    qzReleaseObject(engine, input);
    EXPECT_EQ(run.run(engine, recognizer, nullptr, nullptr), 1);
    EXPECT_EQ(qzGetError(engine), 0);
    // A null handle gives another code than a live object without the interface, which is tried
    // next.
    EXPECT_EQ(table<qzInputBindingTable>(QZ_IF_INPUT_BINDING).setInput(engine, recognizer, nullptr), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(run.run(engine, input, nullptr, nullptr), 0) << "kept alive by the recognizer, but no runner";
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);
    qzReleaseObject(engine, recognizer);
}

TEST_F(SharedInterfaceTest, IteratorStopsAtItsEnd)
{
    const auto& iterator = table<qzIteratorTable>(QZ_IF_ITERATOR);
    qzObject cursor = qzCreateObject(engine, kCursor);
    EXPECT_EQ(iterator.atEnd(engine, cursor), 0);
    EXPECT_EQ(iterator.next(engine, cursor), 1);
    EXPECT_EQ(iterator.next(engine, cursor), 1);
    EXPECT_EQ(iterator.atEnd(engine, cursor), 1);
    EXPECT_EQ(iterator.next(engine, cursor), 1) << "at the end it stays";
    EXPECT_EQ(iterator.atEnd(engine, cursor), 1);
    qzObject plain = qzCreateObject(engine, kResourceLike);
    // Failure is -1 here because 0 already means "not at the end".
    EXPECT_EQ(iterator.atEnd(engine, plain), -1);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);
    qzReleaseObject(engine, plain);
    qzReleaseObject(engine, cursor);
}

} // namespace

namespace {

TEST(CharacterCandidates, KeepLabelsProbabilitiesAndWhetherTyped)
{
    CharacterCandidates list;
    list.add("a", 0.5f, false);
    EXPECT_FALSE(list.typed());
    // One typed candidate makes the whole list typed, though the first was added as untyped; a
    // probability of 0 does not keep it out.
    list.add("\xCE\xA3", 0.0f, true);
    EXPECT_TRUE(list.typed());
    ASSERT_EQ(list.candidates().size(), 2u);
    EXPECT_EQ(list.candidates()[1].label, "\xCE\xA3");
    EXPECT_EQ(list.candidates()[0].probability, 0.5f);
}

} // namespace
