/*
 * Checks how engine failures become readable names, first as plain lookups and then through a live
 * engine. The expected names are kept as rows that share the top 16 bits of their codes, and a
 * word's position in its row supplies the low 16 bits, so the order of words is part of the data.
 * The remaining tests make real calls fail and compare the name carried by the exception with the
 * one expected. They need the engine configuration in place before a context asks for its engine,
 * which happens on first use and not when the context is built.
 */
#include "engine_support.h"
#include "recognition/engine_errors.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The names of the codes, as rows of a top half and the low halves' names
// from 0 ("-" where a low half has no name).
const std::vector<std::pair<uint32_t, std::string>> kErrorRows = {
    {0x0000, "NO_ERROR"},
    {0x0100, "INVALID_ARGUMENT"},
    {0x0101, "NO_SUCH_REFERENCE NO_SUCH_ENGINE NO_SUCH_OBJECT"},
    {0x0102, "INVALID_VERSION - INDEX_OUT_OF_BOUNDS INVALID_OBJECT INVALID_OPTION INVALID_SIZE NO_SUCH_ELEMENT"},
    {0x0103, "INVALID_USER_BUFFER INVALID_CALLBACK"},
    {0x0104, "NO_SUCH_TYPE TYPE_NOT_CONCRETE NO_SUCH_CONSTRUCTOR NO_SUCH_INTERFACE NO_SUCH_PROPERTY "
             "READ_ONLY_PROPERTY UNSUPPORTED_SERIALIZATION"},
    {0x0105, "REGEX_SUBEXP_IMBALANCE REGEX_UNMATCHED_OPEN_SET REGEX_UNMATCHED_OPEN_REF REGEX_TRAILING_ESCAPE "
             "REGEX_INVALID_CHARACTER REGEX_INVALID_REFERENCE REGEX_UNMATCHED_CLOSE_SET REGEX_UNMATCHED_CLOSE_REF "
             "REGEX_UNESCAPED_OPERATOR INPUT_LIMIT_EXCEEDED"},
    {0x0200, "INVALID_OPERATION"},
    {0x0300, "INVALID_STATE"},
    {0x0301, "LIMIT_EXCEEDED NOT_COMPILED MODIFICATION_ACCESS_DENIED UNMATCHED_INPUT_UNIT "
             "NOT_PERMITTED_FROM_THIS_THREAD"},
    {0x0302, "MISSING_ALPHABET_KNOWLEDGE MISSING_SOURCE CHAR_STROKE_LIMIT_EXCEEDED"},
    {0x0303, "MISSING_INDEX MISSING_QUERY"},
    {0x0304, "MISSING_SHAPE_KNOWLEDGE UNMATCHED_SHAPE_SEGMENT"},
    {0x0305, "MISSING_MATH_ALPHABET_KNOWLEDGE MISSING_MATH_GRAMMAR"},
    {0x0306, "MISSING_ANALYZER_KNOWLEDGE"},
    {0x0307, "MISSING_MUSIC_ALPHABET_KNOWLEDGE MISSING_MUSIC_GRAMMAR MISSING_MUSIC_STAFF"},
    {0x0308, "CONFIGURATION_BUNDLE_NOT_FOUND CONFIGURATION_NOT_FOUND RESOURCE_NOT_FOUND INVALID_CONFIGURATION"},
    {0x0309, "INVALID_STYLE_CLASS"},
    {0x0400, "RUNTIME_ERROR OUT_OF_MEMORY IO_FAILURE PREMATURE_END_OF_DATA INTERNAL_ERROR CANCELED NO_SUCH_FILE"},
};

} // namespace

TEST(EngineErrorNames, EveryNamedCodeAndNothingElse)
{
    // Counts the names actually compared, so a row or word lost from the table fails the total
    // even though the remaining comparisons would still pass.
    int named = 0;
    for (const auto& [top, names] : kErrorRows) {
        std::istringstream words(names);
        std::string name;
        // low moves on for a "-" too, which keeps later names at their codes: in row 0x0102
        // INDEX_OUT_OF_BOUNDS is the third word, so its code is 0x01020002, while 0x01020001 must
        // be unknown.
        for (uint32_t low = 0; words >> name; ++low) {
            const qzErrorCode code = static_cast<qzErrorCode>(top << 16 | low);
            EXPECT_EQ(engineErrorName(code), name == "-" ? "<<UNKNOWN>>" : name) << std::hex << code;
            named += name != "-";
        }
        EXPECT_STREQ(engineErrorName(static_cast<qzErrorCode>(top << 16 | 0xFFFF)), "<<UNKNOWN>>");
    }
    EXPECT_EQ(named, 62);
    // Values next to the named ones and at the extremes: 0x04000007 is one past the seven names of
    // the last row, and 0x05000000 lies beyond the last row. Negative codes must be handled as
    // well.
    for (qzErrorCode code : {-1, 0x04000007, 0x00000001, 0x05000000, INT32_MIN, INT32_MAX})
        EXPECT_STREQ(engineErrorName(code), "<<UNKNOWN>>") << std::hex << code;
}

TEST(EngineErrorNames, TextTagTypes)
{
    // The position in this list is the type's number, so the order must match the lookup:
    // TEXT_LINE is 0 and TEXT_COLUMN is 12.
    const std::vector<std::string> names = {
        "TEXT_LINE", "TEXT_BLOCK", "CORRECTION_BLOCK", "ERASURE", "ERASED_TEXT", "STRIKETHROUGH",
        "DOUBLE_STRIKETHROUGH", "CROSS_OUT", "SCRATCH_OUT", "INSERTED_TEXT", "MISSING_PEN_LIFT",
        "EMPHASIZED_CHARACTER", "TEXT_COLUMN"};
    for (int type = 0; type < 13; ++type)
        EXPECT_EQ(textTagTypeName(type), names[static_cast<std::size_t>(type)]);
    // 13 is the first number past the list, and the negative ones show that the lookup also guards
    // its lower end.
    for (int type : {13, -1, INT32_MIN})
        EXPECT_STREQ(textTagTypeName(type), "<<UNKNOWN>>");
}

// The check names the engine's real failures, with no prefix and no code.
TEST(EngineErrorCheck, NamesTheSubstitutesFailures)
{
    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    const EngineApi& api = engineApi();
    const qzEngine engine = context.engine().get();
    // call returns true on success, as check expects. The different results of the engine's
    // functions, a pointer or a number, are reduced to that by each lambda.
    struct Case {
        const char* expected;
        std::function<bool()> call;
    };
    const std::vector<Case> cases = {
        {"NO_SUCH_TYPE", [&] { return api.qzCreateObject(engine, 0x7FFD0000u) != nullptr; }},
        {"NO_SUCH_OBJECT", [&] { return api.qzReleaseObject(engine, nullptr) != 0; }},
        {"NO_SUCH_INTERFACE", [&] { return api.qzGetInterface(engine, 0x7FFD0000u) != nullptr; }},
        {"INVALID_CALLBACK", [&] { return api.qzLoadObject(engine, nullptr, nullptr) != nullptr; }},
    };
    // The failing call runs as the argument of check, so its error is the latest one when check
    // asks for the name.
    for (const Case& c : cases)
        EXPECT_EQ(qztest::thrownBy([&] { context.check(c.call()); }), c.expected);
    // Four failures have gone before on this same engine. check goes by its argument, so an
    // earlier error must not make a successful call throw.
    EXPECT_EQ(qztest::thrownBy([&] { context.check(true); }), "nothing thrown");
}

TEST(EngineErrorCheck, AFailedCreationNamesItsCodeAndTheNextNeedTriesAgain)
{
    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    {
        // The refusal lasts as long as this block. The value is the code the creation fails with:
        // top half 0x0308 and low half 0, the first name of that row above.
        const qztest::ScopedEnv refuse("QZ_SUBSTITUTE_REFUSE_ENGINE", "0x03080000");
        EXPECT_EQ(qztest::thrownBy([&] { context.engine(); }), "CONFIGURATION_BUNDLE_NOT_FOUND");
        EXPECT_EQ(qztest::thrownBy([&] { context.recreateEngine(); }), "CONFIGURATION_BUNDLE_NOT_FOUND");
    }
    // The same context is asked again once the refusal is lifted. Its two failed attempts must not
    // have been remembered as a final answer.
    EXPECT_NE(context.engine(), nullptr);
}
