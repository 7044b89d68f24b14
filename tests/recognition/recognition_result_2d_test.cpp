// The two-dimensional result's engine reference and its hit test, through
// the substitute engine.
#include "engine_support.h"
#include "recognition/recognition_context.h"
#include "recognition/recognition_result_2d.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// TearDown runs after the test's own variables are gone but while the fixture's members still
// live. The engine can therefore still be asked for its objects, and a count above 0 means that a
// reference was not given back.
class Result2D : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(qztest::liveObjects(e), 0) << "objects left unreleased"; }

    // The order of these members matters: the engine is configured before the context is asked for
    // one, and e is taken from the handle that keeps it.
    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    const EngineApi& api = engineApi();
};

// The two strokes, one of them a single point, span 10 to 30 across and 20 to 50 down.
std::vector<StrokeList> ink()
{
    StrokeList list;
    list.append(Stroke{{10, 20}, {30, 20}});
    list.append(Stroke{{15, 50}});
    return {list};
}

} // namespace

TEST_F(Result2D, HoldsItsOwnReferenceForItsWholeLife)
{
    EngineObjectRef object(engine, api.qzCreateObject(e, QZ_T_TRAK_INK));
    ASSERT_NE(object.object(), nullptr);
    // Compared as a difference, because results made by other tests in the same process may
    // already be counted.
    const std::uint32_t before = RecognitionResult2D::createdCount();
    {
        const RecognitionResult2D result(ink(), object, L"f", L"x", {{1, 2, 3, 4, 5}});
        EXPECT_EQ(RecognitionResult2D::createdCount(), before + 1);
        // Gives up the test's own reference; from here on the object lives only through the
        // result.
        object.reset();
        EXPECT_EQ(qztest::liveObjects(e), 1) << "the result keeps the object";
        EXPECT_FALSE(result.isEmpty());
        EXPECT_EQ(result.engineView(), e);
        EXPECT_EQ(result.characterBoxes(), (std::vector<CharacterBox>{{1, 2, 3, 4, 5}}));
        EXPECT_EQ(result.name(), L"f");
        EXPECT_EQ(result.label(), L"x");
        {
            // This is a further reference, released at the end of the inner block without touching
            // the one the result holds.
            const EngineObjectRef again = result.engineResult();
            ASSERT_NE(again.object(), nullptr);
            EXPECT_EQ(again.engine(), e);
        }
        EXPECT_EQ(qztest::liveObjects(e), 1) << "the second reference went with its holder";
    }
    EXPECT_EQ(qztest::liveObjects(e), 0);
}

TEST_F(Result2D, WithoutObjectItIsEmpty)
{
    // Has an engine but no object, while the one below has neither. Both are empty, and asking for
    // the engine of the second gives null.
    const RecognitionResult2D result(ink(), EngineObjectRef(engine, nullptr), L"", L"", {});
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(result.engineResult().object(), nullptr);
    const RecognitionResult2D unbound({}, EngineObjectRef(), L"", L"", {});
    EXPECT_TRUE(unbound.isEmpty());
    EXPECT_EQ(unbound.engineView(), nullptr);
}

TEST_F(Result2D, ContainsThePointsOfTheBoxOfItsInk)
{
    const RecognitionResult2D result(ink(), EngineObjectRef(), L"", L"", {});
    struct Case {
        Point p;
        bool inside;
    };
    // The corners themselves count as inside. 20,35 lies on neither stroke and is still a hit,
    // because the box decides and not the distance to the ink.
    for (const Case& c : std::vector<Case>{{{10, 20}, true},
                                           {{30, 50}, true},
                                           {{20, 35}, true},
                                           {{9.9f, 30}, false},
                                           {{20, 50.1f}, false}})
        EXPECT_EQ(result.containsPoint(c.p), c.inside) << c.p.x << " " << c.p.y;

    // Nothing was appended to this list, so there is no box to hit; the two points are ones that a
    // zero or a -1 box might wrongly contain.
    const RecognitionResult2D empty({StrokeList(3)}, EngineObjectRef(), L"", L"", {});
    EXPECT_FALSE(empty.containsPoint({0, 0}));
    EXPECT_FALSE(empty.containsPoint({-1, -1}));
}
