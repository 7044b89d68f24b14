// Character candidates (type 111), which the text, keyboard, math and music
// kinds receive: labels in either charset, probabilities within [0, 1].
#include "engine/engine_fixture.h"

#include <limits>

using qztest::EngineTest;

namespace {

class CharacterCandidatesTest : public EngineTest {};

TEST_F(CharacterCandidatesTest, LabelsAndProbabilitiesThatAreTakenOrRefused)
{
    // The local variable hides the fixture's member template of the same name, even in its own
    // initializer, so the call needs this->.
    const auto& table = this->table<qzCharacterCandidatesTable>(QZ_IF_CHARACTER_CANDIDATES);
    qzObject list = api.CreateObject(engine, QZ_T_CHARACTER_CANDIDATES);
    ASSERT_NE(list, nullptr);
    const qzText a = qztest::zeroTerminated("a");
    // The built-in keyboard layouts give every key probability 0.
    for (float p : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(table.addCandidate(engine, list, nullptr, &a, p), 1) << p;
        EXPECT_EQ(table.addTypedCandidate(engine, list, nullptr, &a, p), 1) << p;
    }
    // NaN compares false with both bounds, so a test such as p < 0 || p > 1 would let it through;
    // it has to be refused as well.
    for (float p : {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(table.addCandidate(engine, list, nullptr, &a, p), 0) << p;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT) << p;
    }
    // With no charset given the label is read as UTF-8, in which the byte 0xFF never occurs.
    const qzText broken{"\xFF", 1};
    EXPECT_EQ(table.addCandidate(engine, list, nullptr, &broken, 0.5f), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    EXPECT_EQ(table.addCandidate(engine, list, nullptr, nullptr, 0.5f), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);

    const qzCharsetName utf32Name{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &utf32Name, sizeof utf32Name);
    const char32_t sigma[] = {0x3A3};
    // The size counts bytes, not characters: one char32_t gives 4.
    const qzText wide{reinterpret_cast<const char*>(sigma), sizeof sigma};
    EXPECT_EQ(table.addCandidate(engine, list, utf32, &wide, 0.9f), 1);
    // The handle is live but of the wrong type, so the error is QZ_E_INVALID_OBJECT and not the
    // one for a missing object.
    EXPECT_EQ(table.addCandidate(engine, list, list, &wide, 0.9f), 0) << "a list is no charset";
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // The fixture counts live objects after the test, so the charset must be released as well as
    // the list.
    release(utf32);
    release(list);
}

} // namespace
