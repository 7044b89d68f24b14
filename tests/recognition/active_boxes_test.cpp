// "AddActiveBox" on a field: boxes in random order, compared with the rule
// taken one box after the other, which the field's index must answer alike.
#include "recognition/recognition_field.h"

#include "recognition/test_kind/test_kind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace quillane;

namespace {

bool liesIn(const ActiveBox& inner, const ActiveBox& outer)
{
    return outer.x <= inner.x && inner.x + inner.width <= outer.x + outer.width && outer.y <= inner.y
        && inner.y + inner.height <= outer.y + outer.height;
}

// The refusal of the new box by the boxes before it, one after the other.
std::optional<std::wstring> refusal(const std::vector<ActiveBox>& boxes, const ActiveBox& box)
{
    for (const ActiveBox& existing : boxes) {
        if (box.isUnset() || liesIn(box, existing))
            return L"Active box already contained in " + boxNumbersText(existing);
        if (existing.isUnset() || liesIn(existing, box))
            return L"Active box contains " + boxNumbersText(existing);
    }
    return std::nullopt;
}

} // namespace

TEST(ActiveBoxes, TheFirstBoxThatHoldsOrLiesInTheNewOneRefusesIt)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float odd[] = {std::nanf(""), infinity, -infinity, 1e8f, -0.0f};
    std::mt19937 random(62);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Few places and sizes, so that boxes nest, meet and repeat often.
        const auto value = [&](int from, int to) {
            if (random() % 200 == 0)
                return odd[random() % std::size(odd)];
            return static_cast<float>(from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1)));
        };
        qztest::TestField field(L"Default");
        std::vector<ActiveBox> accepted;
        for (int i = 0; i < 400; ++i) {
            const ActiveBox box(value(0, 12), value(0, 12), value(round % 5 == 0 ? -1 : 0, 8), value(0, 8));
            const std::optional<std::wstring> expected = refusal(accepted, box);
            EXPECT_EQ(field.addActiveBox(box), !expected) << i;
            if (expected)
                EXPECT_EQ(field.errorText(), *expected) << i;
            else
                accepted.push_back(box);
        }
        ASSERT_EQ(field.activeBoxes().size(), accepted.size());
        for (std::size_t i = 0; i < accepted.size(); ++i)
            EXPECT_EQ(boxNumbersText(field.activeBoxes()[i]), boxNumbersText(accepted[i])) << i;
    }
}
