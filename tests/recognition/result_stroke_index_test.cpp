// A page's stroke found in a result's ink, as the page view asks before the
// result tree selects the item of a clicked stroke: the trees count strokes
// inside the result's input units, not the page.
#include "recognition/recognizer.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

class InkResult : public RecognitionResult {
public:
    using RecognitionResult::RecognitionResult;
    bool containsPoint(const Point&) const override { return false; }
    bool isEmpty() const override { return false; }
};

Stroke stroke(float x, float y)
{
    return Stroke{{x, y}, {x + 1.5f, y + 2.25f}, {x + 3.0f, y}};
}

} // namespace

TEST(ResultStrokeIndex, PageStrokesMapToTheirPlaceInTheirUnit)
{
    // A field of page strokes 4 to 7 in two input units.
    StrokeList first;
    first.append(stroke(100, 10));
    first.append(stroke(200, 10));
    StrokeList second;
    second.append(stroke(300, 10));
    // As the script's text carried it: six significant digits.
    second.append(Stroke{{1234.57f, 10}, {1235.57f, 12}});
    const InkResult result({first, second}, L"f", L"");

    struct Case {
        Stroke page;
        int unit;
        int index;
    };
    for (const Case& c : {Case{stroke(100, 10), 0, 0}, Case{stroke(200, 10), 0, 1}, Case{stroke(300, 10), 1, 0},
                          Case{Stroke{{1234.5678f, 10}, {1235.5678f, 12}}, 1, 1},
                          // Another stroke, a part of one, and no stroke at all.
                          Case{stroke(400, 10), -1, -1}, Case{Stroke{{100, 10}, {101.5f, 12.25f}}, -1, -1},
                          Case{Stroke{{1234.0f, 10}, {1235.57f, 12}}, -1, -1}, Case{Stroke{}, -1, -1}}) {
        EXPECT_EQ(result.inkPlaceOf(c.page).unit, c.unit);
        EXPECT_EQ(result.inkPlaceOf(c.page).stroke, c.index);
    }
    EXPECT_EQ(InkResult({}, L"", L"").inkPlaceOf(stroke(100, 10)).stroke, -1);
}
