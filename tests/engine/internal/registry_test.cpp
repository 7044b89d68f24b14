// What the core gives the kinds, tried with types of a test registry in an
// engine of the static library, through the same entry points the loaded
// library exports: compatibility, properties and type properties, answer
// kinds of resource files, and the frame that turns exceptions into codes.
#include "engine/internal/registry_engine.h"

#include "engine/core/call.h"
#include "engine/core/resource.h"
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qzengine;

namespace {

// Tries the registry and the engine on a small family of types: kOther derives from kDerived,
// which has both kBase and kSettings as parents, while kAbstract stands alone. Registry tests work
// on the tables directly. The others run in an engine built from testRegistry(), act through the
// entry points and look through internals() at what the engine holds. A refused call is checked
// twice, by its return value and by the code left in the engine. Objects must be released before a
// test ends, as the fixture counts them.
constexpr qzTypeId kBase = 600, kSettings = 601, kDerived = 602, kOther = 603, kAbstract = 604;
constexpr qzPropertyId kLevel = QZ_PROPERTY_ID(kBase, 0);
// The type inside the id decides who has the property: this one belongs to kSettings, so a
// kDerived object takes it through its second parent and a kBase object refuses it.
constexpr qzPropertyId kFlag = QZ_PROPERTY_ID(kSettings, 3);
constexpr qzPropertyId kName = QZ_PROPERTY_ID(kDerived, 1);

// One class serves all the creatable types, so what sets a kBase object apart from a kOther object
// is the registry and not C++ inheritance.
class Thing : public Object {
public:
    explicit Thing(qzTypeId type) : Object(type) {}
    std::string name;
};

// The type id is a template argument, so each type gets a creator that needs nothing but the
// engine.
template <qzTypeId Type>
Ref<Object> make(Engine& engine)
{
    return engine.make<Thing>(Type);
}

// A class of its own lets the test tell by dynamic_cast that the registered parser built the
// answer.
struct TestAnswer : Answer {
    int value;
};

std::shared_ptr<const Answer> parseTestAnswer(const nlohmann::json& answer)
{
    const auto value = answer.find("value");
    // A missing member and one of the wrong JSON type fail alike. The end() test has to come
    // first, since the iterator may not be dereferenced then. A number written as 4.0 is no
    // integer here and is refused too.
    require(value != answer.end() && value->is_number_integer(), QZ_E_INVALID_CONFIGURATION);
    auto parsed = std::make_shared<TestAnswer>();
    parsed->value = value->get<int>();
    return parsed;
}

// Adds the core first, then the types with their properties and the answer kind, and calls check()
// last so that it judges the complete set.
Registry testRegistry()
{
    Registry r;
    registerCore(r);
    r.addType({.id = kBase, .create = make<kBase>});
    r.addType({.id = kSettings, .abstract = true});
    r.addType({.id = kDerived, .parents = {kBase, kSettings}, .interfaces = {7000}, .create = make<kDerived>});
    // Names neither kBase, kSettings nor interface 7000; whatever it has of them comes through
    // kDerived, which the compatibility test relies on.
    r.addType({.id = kOther, .parents = {kDerived}, .create = make<kOther>});
    // Has a creator and is abstract all the same, so creation must be refused because of the flag.
    // kSettings covers the abstract type with nothing to call.
    r.addType({.id = kAbstract, .abstract = true, .create = make<kAbstract>});
    r.addProperty({.id = kLevel,
                   .size = 4,
                   .defaultValue = propertyBytes<int32_t>(4),
                   .check = [](const void* value) -> qzErrorCode {
                       int32_t level;
                       // The value comes as untyped bytes; copying them avoids any assumption
                       // about their alignment.
                       std::memcpy(&level, value, 4);
                       // Both ends are allowed: the default 4 passes its own check, and 5 is the
                       // first value refused above it.
                       return level >= 1 && level <= 4 ? QZ_E_NO_ERROR : QZ_E_INVALID_ARGUMENT;
                   }});
    r.addProperty({.id = kFlag, .size = 1});
    // Needs its own store and load, because keeping the bytes of a qzText would keep the caller's
    // pointer and not the text.
    r.addProperty({.id = kName,
                   .size = sizeof(qzText),
                   .store = [](Object& o, const void* value) {
                       // The unchecked cast holds because the types that have this property,
                       // kDerived and kOther, are both created as Thing.
                       static_cast<Thing&>(o).name = readText(static_cast<const qzText*>(value));
                   },
                   .load = [](const Object& o, void* out) {
                       const std::string& name = static_cast<const Thing&>(o).name;
                       // Points into the object's own string, so the text a caller reads is good
                       // only until the name is stored again or the object goes.
                       const qzText text{name.c_str(), name.size()};
                       std::memcpy(out, &text, sizeof text);
                   }});
    // The same id as kLevel without a clash: type properties are kept apart from object
    // properties. No default is given, and the first read yields 0.
    r.addTypeProperty({.id = QZ_PROPERTY_ID(kBase, 0), .size = 4});
    r.addAnswerKind("test", parseTestAnswer);
    r.check();
    return r;
}

class CoreTest : public qztest::RegistryEngineTest {
protected:
    CoreTest() : RegistryEngineTest(testRegistry()) {}
};

TEST(Registry, RefusesWhatDoesNotHoldTogether)
{
    // Each entry spoils an otherwise sound registry in one way; the label is printed when nothing
    // is thrown.
    const std::pair<const char*, std::function<void(Registry&)>> broken[] = {
        {"type twice", [](Registry& r) { r.addType({.id = QZ_T_TRAK_INK}); }},
        {"interface twice", [](Registry& r) { r.addInterface(QZ_IF_DEBUG, nullptr); }},
        {"file format twice", [](Registry& r) { r.addFileFormat({.contentType = "qzres"}); }},
        {"unknown parent", [](Registry& r) { r.addType({.id = 9, .parents = {8}}); }},
        {"cycle", [](Registry& r) {
             r.addType({.id = 8, .parents = {9}});
             r.addType({.id = 9, .parents = {8}});
         }},
        {"property of an unknown type", [](Registry& r) { r.addProperty({.id = QZ_PROPERTY_ID(77, 0), .size = 4}); }},
        {"type property with an index", [](Registry& r) { r.addTypeProperty({.id = QZ_PROPERTY_ID(8001, 1)}); }},
        {"type property of an unknown type", [](Registry& r) { r.addTypeProperty({.id = QZ_PROPERTY_ID(8001, 0)}); }},
        {"answer kind twice", [](Registry& r) {
             r.addAnswerKind("x", parseTestAnswer);
             r.addAnswerKind("x", parseTestAnswer);
         }},
    };
    for (const auto& [what, add] : broken) {
        // A fresh registry each round keeps one entry's damage from making the next one throw. The
        // core and the extra type are added first so that the entries adding something "twice"
        // have something to collide with.
        Registry r;
        registerCore(r);
        r.addType({.id = QZ_T_TRAK_INK});
        // Adding and checking share the block, so the test leaves open which of the two steps
        // notices the problem.
        EXPECT_THROW(
            {
                add(r);
                r.check();
            },
            std::logic_error)
            << what;
    }
    EXPECT_NO_THROW(builtinRegistry());
}

TEST(Registry, CompatibilityWalksEveryParentTransitively)
{
    const Registry r = testRegistry();
    EXPECT_TRUE(r.compatible(kOther, kOther));
    EXPECT_TRUE(r.compatible(kOther, kDerived));
    EXPECT_TRUE(r.compatible(kOther, kBase));
    // Reached from kOther through kDerived and then its second parent; a walk along first parents
    // alone would miss it.
    EXPECT_TRUE(r.compatible(kOther, kSettings));
    EXPECT_FALSE(r.compatible(kBase, kDerived));
    EXPECT_FALSE(r.compatible(kDerived, kOther));
    // An unknown type is not compatible even with itself, so comparing the two ids for equality is
    // not enough.
    EXPECT_FALSE(r.compatible(12345, 12345));
    EXPECT_TRUE(r.implements(kOther, 7000)) << "inherited";
    // Interfaces pass from parent to child only: kDerived declares 7000, and its parent kBase
    // gains nothing.
    EXPECT_FALSE(r.implements(kBase, 7000));
}

TEST_F(CoreTest, CreationFollowsTheTypeTable)
{
    qzObject other = qzCreateObject(engine, kOther);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(qzIsCompatible(engine, qzGetType(engine, other), kSettings), 1);
    qzReleaseObject(engine, other);
    EXPECT_EQ(qzCreateObject(engine, kAbstract), nullptr);
    EXPECT_EQ(qzGetError(engine), QZ_E_TYPE_NOT_CONCRETE);
    EXPECT_EQ(qzCreateObject(engine, kSettings), nullptr);
    EXPECT_EQ(qzGetError(engine), QZ_E_TYPE_NOT_CONCRETE);
}

TEST_F(CoreTest, PropertiesOnCompatibleObjects)
{
    qzObject derived = qzCreateObject(engine, kDerived);
    qzObject base = qzCreateObject(engine, kBase);
    int32_t level = 0;
    EXPECT_EQ(qzGetProperty(engine, derived, kLevel, &level, 4), 1);
    EXPECT_EQ(level, 4) << "the default";
    level = 2;
    EXPECT_EQ(qzSetProperty(engine, derived, kLevel, &level, 4), 1);
    level = 0;
    EXPECT_EQ(qzGetProperty(engine, derived, kLevel, &level, 4), 1);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(internals().object(derived).property<int32_t>(kLevel), 2) << "what the kind reads";
    EXPECT_EQ(qzGetProperty(engine, base, kLevel, &level, 4), 1);
    EXPECT_EQ(level, 4) << "set on one object only";

    const uint8_t flag = 1;
    EXPECT_EQ(qzSetProperty(engine, derived, kFlag, &flag, 1), 1);

    const int32_t bad = 5;
    // At this point level holds 4, read back from the base object, which is a valid value; the
    // rows using it can fail only for their size, type or index. In the row of size 8 the variable
    // has just 4 bytes, so the size must be judged before the value is read.
    const struct {
        const char* what;
        qzObject object;
        qzPropertyId id;
        const void* value;
        size_t size;
        qzErrorCode code;
    } refused[] = {
        {"value refused", derived, kLevel, &bad, 4, QZ_E_INVALID_ARGUMENT},
        {"size", derived, kLevel, &level, 1, QZ_E_INVALID_SIZE},
        {"size too", derived, kLevel, &level, 8, QZ_E_INVALID_SIZE},
        {"no value", derived, kLevel, nullptr, 4, QZ_E_INVALID_ARGUMENT},
        {"type not compatible", base, kFlag, &flag, 1, QZ_E_NO_SUCH_PROPERTY},
        {"unknown index", derived, QZ_PROPERTY_ID(kBase, 9), &level, 4, QZ_E_NO_SUCH_PROPERTY},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(qzSetProperty(engine, c.object, c.id, c.value, c.size), 0) << c.what;
        EXPECT_EQ(qzGetError(engine), c.code) << c.what;
    }
    // A null pointer has a code of its own when reading; the same mistake when setting gave
    // QZ_E_INVALID_ARGUMENT above.
    EXPECT_EQ(qzGetProperty(engine, derived, kLevel, nullptr, 4), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(qzGetProperty(engine, derived, kLevel, &level, 1), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_SIZE);
    EXPECT_EQ(internals().object(derived).property<int32_t>(kLevel), 2) << "refusals change nothing";

    // A value that is more than its bytes: the text is copied.
    std::string name = "user_model";
    const qzText text{name.c_str(), QZ_TEXT_ZERO_TERMINATED};
    EXPECT_EQ(qzSetProperty(engine, derived, kName, &text, sizeof text), 1);
    // Changes the caller's string after the set; had only its pointer been kept, the read below
    // would not give the first name.
    name = "overwritten";
    qzText back{};
    EXPECT_EQ(qzGetProperty(engine, derived, kName, &back, sizeof back), 1);
    // The length read back is the real one, 10 for this name, although the text was passed in with
    // the zero-terminated marker.
    EXPECT_EQ(std::string(back.bytes, back.length), "user_model");

    qzReleaseObject(engine, derived);
    qzReleaseObject(engine, base);
}

TEST_F(CoreTest, TypePropertiesByIdZeroOrIndexZeroStayWithTheEngine)
{
    uint32_t limit = 0;
    // Id 0 means the one property the type itself may have. The value set that way is read back
    // below through the full id, so both forms reach the same value.
    EXPECT_EQ(qzGetTypeProperty(engine, kBase, 0, &limit, 4), 1);
    EXPECT_EQ(limit, 0u);
    limit = 12;
    EXPECT_EQ(qzSetTypeProperty(engine, kBase, 0, &limit, 4), 1);
    limit = 0;
    EXPECT_EQ(qzGetTypeProperty(engine, kBase, QZ_PROPERTY_ID(kBase, 0), &limit, 4), 1);
    EXPECT_EQ(limit, 12u);
    EXPECT_EQ(internals().typeProperty<uint32_t>(kBase), 12u);

    EXPECT_EQ(qzSetTypeProperty(engine, kBase, QZ_PROPERTY_ID(kBase, 1), &limit, 4), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_NO_SUCH_PROPERTY);
    // kBase is a parent of kDerived, but type properties are not inherited: id 0 asks for
    // kDerived's own, and there is none.
    EXPECT_EQ(qzSetTypeProperty(engine, kDerived, 0, &limit, 4), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_NO_SUCH_PROPERTY);
    EXPECT_EQ(qzSetTypeProperty(engine, kBase, 0, &limit, 2), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_SIZE);
    EXPECT_EQ(qzSetTypeProperty(engine, kBase, 0, nullptr, 4), 0);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_ARGUMENT);

    // Built from the same registry after the first engine was set to 12, so reading 0 shows that
    // the value lives in the engine. The fixture destroys only its own engine, hence the explicit
    // destroy below.
    qzEngine fresh = newEngine();
    EXPECT_EQ(qzGetTypeProperty(fresh, kBase, 0, &limit, 4), 1);
    EXPECT_EQ(limit, 0u) << "each engine its own";
    qzDestroyEngine(fresh);
}

// Loads an object from a string through the read callback. Each call copies the smaller of the
// buffer size and what is left, then drops that part: with 10 bytes left and a buffer of 4, the
// calls return 4, 4, 2 and then 0 for the end. The source lives on this stack frame, so the
// callback may be used only during the load.
qzObject loadText(qzEngine engine, const std::string& text)
{
    struct Source {
        std::string_view rest;
    } source{text};
    return qzLoadObject(
        engine,
        [](void* buffer, size_t size, void* user) -> size_t {
            auto* s = static_cast<Source*>(user);
            const size_t n = std::min(size, s->rest.size());
            std::memcpy(buffer, s->rest.data(), n);
            s->rest.remove_prefix(n);
            return n;
        },
        &source);
}

TEST_F(CoreTest, AnswersGoToTheParserOfTheirKind)
{
    qzObject loaded = loadText(engine, R"({"qzres": 1, "type": "math", "name": "sums",
        "answer": {"kind": "test", "value": 42}, "runError": 50659328})");
    ASSERT_NE(loaded, nullptr) << std::hex << qzGetError(engine);
    const Resource& resource = internals().objectAs<Resource>(loaded);
    EXPECT_EQ(resource.answerKind(), "test");
    // Has to hold before the static_cast below may be used, so the test stops here if another
    // class built the answer.
    ASSERT_NE(dynamic_cast<const TestAnswer*>(resource.answer()), nullptr);
    EXPECT_EQ(static_cast<const TestAnswer*>(resource.answer())->value, 42);
    EXPECT_EQ(resource.runError(), QZ_E_MISSING_MATH_ALPHABET_KNOWLEDGE);
    EXPECT_EQ(resource.name(), "sums");

    qzObject copy = qzCloneObject(engine, loaded);
    // Compares addresses, not contents: the clone shares the parsed answer with the original.
    EXPECT_EQ(internals().objectAs<Resource>(copy).answer(), resource.answer()) << "an answer never changes";
    qzReleaseObject(engine, copy);
    qzReleaseObject(engine, loaded);

    // The kind is known but "value" is missing, so the code comes from the require() in
    // parseTestAnswer and passes out through the load.
    EXPECT_EQ(loadText(engine, R"({"qzres": 1, "type": "math", "answer": {"kind": "test"}})"), nullptr);
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_CONFIGURATION);
    // The run error may also be given by name, without the QZ_E_ prefix. With no answer in the
    // text, the resource's answer is null.
    qzObject named = loadText(engine, R"({"qzres": 1, "type": "text", "runError": "INVALID_STATE"})");
    EXPECT_EQ(internals().objectAs<Resource>(named).runError(), QZ_E_INVALID_STATE);
    EXPECT_FALSE(internals().objectAs<Resource>(named).answer());
    qzReleaseObject(engine, named);
}

TEST_F(CoreTest, NoExceptionLeavesACall)
{
    qzObject thing = qzCreateObject(engine, kBase);
    // The bodies throw a standard exception with a code of its own, another standard exception,
    // something that is no exception class, and the engine's own error; the last one returns
    // normally.
    const std::pair<std::function<int32_t(Engine&, Thing&)>, qzErrorCode> bodies[] = {
        {[](Engine&, Thing&) -> int32_t { throw std::bad_alloc(); }, QZ_E_OUT_OF_MEMORY},
        {[](Engine&, Thing&) -> int32_t { throw std::runtime_error("x"); }, QZ_E_INTERNAL_ERROR},
        {[](Engine&, Thing&) -> int32_t { throw 7; }, QZ_E_INTERNAL_ERROR},
        {[](Engine&, Thing&) -> int32_t { fail(QZ_E_MISSING_INDEX); }, QZ_E_MISSING_INDEX},
        {[](Engine&, Thing&) -> int32_t { return 3; }, QZ_E_NO_ERROR},
    };
    for (const auto& [body, code] : bodies) {
        // The -1 is what slot returns on failure; it differs from the 3 of the good body, so the
        // two cannot be confused.
        const int32_t result = slot<Thing>("test", engine, thing, int32_t{-1}, body);
        EXPECT_EQ(result, code == QZ_E_NO_ERROR ? 3 : -1);
        // The good body runs after failures, so this also shows that success resets the code.
        EXPECT_EQ(qzGetError(engine), code);
    }
    // Another class than the slot's: the object lacks the interface.
    EXPECT_EQ(slot<Resource>("test", engine, thing, int32_t{-1}, [](Engine&, Resource&) { return 0; }), -1);
    // The body would have returned 0; the -1 shows that the object was refused because a Thing is
    // no Resource.
    EXPECT_EQ(qzGetError(engine), QZ_E_INVALID_OBJECT);
    qzReleaseObject(engine, thing);
}

} // namespace
