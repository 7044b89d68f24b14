// Random, mutated and truncated ink scripts: every parse ends with one of
// the parser's result codes, without a crash, a hang or unbounded memory
// (the sanitizer build checks the memory side).
#include "document/document_builder.h"
#include "document/ink_reader.h"
#include "ink_script_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace quillane;
using quillane::testing::ChunkedInput;

namespace {

// Starting points for truncation and mutation. Between them they hold counted and bare stroke
// lists, ranges, guides, units, escapes, a byte-order mark and junk, so that cuts and changes land
// inside different kinds of token. The empty seed lets a mutated script grow from nothing.
const std::vector<std::string> seeds = {
    "",
    "STROKES 1\n2\n0\n0\n10\n10\n",
    "2\n2\n0 0\n1.5 -1\n1\n5 5\n",
    "START_PAGE \"p1\" START_FIELD \"f1\" START_INPUT_UNIT WORD STROKES 1 1 1 1 ADD_STRING \"w\" START_PAGE \"p2\"",
    "STROKES 3 2 0 0 1 1 2 2 2 3 3 1 4 4 START_FIELD \"f\" SET_STROKES 0:1-2:0,1-2 2:0-2",
    "SET_GUIDE_BOX 1,2,3.5,4 GUIDE_LINES 3,10,20,5 SET_GUIDE_LINES 5,2 ADD_RESOURCE \"en.res\"",
    "RECOGNITION_UNIT INK ADD_STROKE 2 1e3 -2.5E-1 .5 +7 RECOGNITION_UNIT SPACE LABEL \"a\\101\\x42\\n\\\r\n\"",
    "\xEF\xBB\xBF# junk ; ( ) START_FIELD ; \"f\" STROKE 1 0 0 SET_STROKES 0",
};

// Pieces that random scripts are made of: commands, values of every token
// kind, and the bytes that end or break tokens.
const std::vector<std::string> pieces = {
    "STROKES", "ADD_STROKE", "STROKE", "START_PAGE", "FIELD", "START_INPUT_UNIT", "INPUT", "CHAR", "WORD", "TEXT",
    "RECOGNITION_UNIT", "INK", "SPACE", "POSSIBLY_MISSING_SPACE", "ADD_STRING", "LABEL", "SET_STROKES",
    "SET_GUIDE_BOX", "GUIDE_LINES", "ADD_RESOURCE", "start_page", "A.B", "0", "1", "2", "3", "7", "-1", "+4",
    "2147483647", "2147483648", "99999999999999999999", "1.5", ".5", "1e38", "1e39", "-3e-45", "0-0", "1-0", "0:1-2",
    "0-1:0", "5:0-5:99", "\"s\"", "\"a\\400b\"", "\"\\x41\"", "\"unterminated", "\\", "#", ",", ",,", ":", "-", ".",
    " ", "\n", "\r\n", "\t", std::string(1, '\0'), "\xEF\xBB\xBF", "\xFF",
};

// A fixed sequence of pseudo-random numbers, so that failures repeat.
class Random {
public:
    // A fixed seed gives the same engine output everywhere, but the standard leaves the
    // distribution's method open, so a failing script repeats only with the same standard library.
    explicit Random(unsigned seed) : engine_(seed) {}
    // Gives 0 to n - 1. n must be at least 1: for 0 the upper bound would wrap to the largest
    // size_t.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_); }
    const std::string& piece() { return pieces[below(pieces.size())]; }

private:
    std::mt19937 engine_;
};

// Passed to the callbacks as their void pointer.
struct Counts {
    std::size_t points = 0;
    std::size_t callbacks = 0;
};

// Each callback counts itself and returns 0, the answer that lets parsing go on. The lambdas
// capture nothing, so they convert to plain function pointers and reach the counts through d.
InkScriptCallbacks countingCallbacks()
{
    InkScriptCallbacks c;
    c.startPage = [](void* d, const char*) { return ++static_cast<Counts*>(d)->callbacks, 0; };
    // The same function serves all callbacks that take just a text.
    c.startField = c.startPage;
    c.addResource = c.startPage;
    c.addString = c.startPage;
    c.startInputUnit = [](void* d, std::int32_t) { return ++static_cast<Counts*>(d)->callbacks, 0; };
    c.addStroke = [](void* d, const float*, const float*, std::int32_t n) {
        static_cast<Counts*>(d)->points += static_cast<std::size_t>(n);
        return ++static_cast<Counts*>(d)->callbacks, 0;
    };
    c.setGuideBox = [](void* d, float, float, float, float) { return ++static_cast<Counts*>(d)->callbacks, 0; };
    c.setGuideLines = [](void* d, std::int32_t, float, float, float) {
        return ++static_cast<Counts*>(d)->callbacks, 0;
    };
    c.diagnostic = [](void* d, int, int, const char*) { return ++static_cast<Counts*>(d)->callbacks, 0; };
    return c;
}

// Feeds the script in pieces of the given size, so tokens are split at changing places. As the
// callbacks return 0, another result comes from the parser itself. The bound on points is loose:
// 100 bytes hold at most 50 points and 50 ranges, so 2,500 deliveries against an allowed 10,001.
void checkParse(const std::string& script, std::size_t chunk)
{
    ChunkedInput input{script, chunk};
    Counts counts;
    const int result = parseInkScript(ChunkedInput::read, &input, countingCallbacks(), &counts);
    ASSERT_GE(result, 0) << ::testing::PrintToString(script);
    ASSERT_LE(result, 4) << ::testing::PrintToString(script);
    // Stored points and ranges take at least two bytes each, and one range
    // delivers each stored point at most once.
    ASSERT_LE(counts.points, script.size() * script.size() + 1) << ::testing::PrintToString(script);
}

// Sends the script through the stream function and the adapter into a document. A refused script
// is a normal outcome here; exceptions of other types pass through and fail the test. Even after a
// refusal the builder has to give at least one page.
void checkRead(const std::string& script)
{
    std::istringstream stream(script);
    DocumentBuilder builder;
    Adapter adapter(builder);
    try {
        kestrane::utils::readInk(stream, adapter);
    } catch (const kestrane::utils::ReadInkHandler::Exception&) {
    }
    ASSERT_GE(builder.finish().pageCount(), 1u);
}

} // namespace

TEST(InkScriptFuzz, TruncatedScripts)
{
    for (const std::string& seed : seeds) {
        // Includes length 0 and the whole seed, so each possible cut is tried. The chunk size goes
        // from 1 to 5 with the length; a cut at 7 is read 3 bytes at a time.
        for (std::size_t length = 0; length <= seed.size(); ++length) {
            checkParse(seed.substr(0, length), 1 + length % 5);
            checkRead(seed.substr(0, length));
        }
    }
}

TEST(InkScriptFuzz, MutatedScripts)
{
    Random random(20240517);
    for (int round = 0; round < 1500; ++round) {
        std::string script = seeds[random.below(seeds.size())];
        const std::size_t changes = 1 + random.below(4);
        for (std::size_t k = 0; k < changes; ++k) {
            // May equal the size, which insert and erase accept as the end of the string. Writing
            // a byte there is not allowed, hence the check in case 1.
            const std::size_t at = random.below(script.size() + 1);
            switch (random.below(3)) {
            case 0: script.insert(at, random.piece()); break;
            case 1:
                if (at < script.size())
                    script[at] = static_cast<char>(random.below(256));
                break;
            // Removes up to 7 bytes; erase stops at the end of the string by itself.
            default: script.erase(at, random.below(8)); break;
            }
        }
        checkParse(script, 1 + random.below(64));
        // Building a document is done for one round in four, while the parser sees them all.
        if (round % 4 == 0)
            checkRead(script);
    }
}

TEST(InkScriptFuzz, RandomPieces)
{
    Random random(7);
    for (int round = 0; round < 1500; ++round) {
        std::string script;
        const std::size_t count = 1 + random.below(40);
        for (std::size_t k = 0; k < count; ++k) {
            script += random.piece();
            // About a third of the pieces are joined to the next one, which makes tokens that
            // aren't in the list: "1" and ".5" become 1.5.
            if (random.below(3) != 0)
                script += " ";
        }
        checkParse(script, 1 + random.below(64));
        if (round % 4 == 0)
            checkRead(script);
    }
}

TEST(InkScriptFuzz, RandomBytes)
{
    Random random(99);
    for (int round = 0; round < 500; ++round) {
        // From 0 to 299 bytes of any value, zero bytes included.
        std::string script(random.below(300), '\0');
        for (char& c : script)
            c = static_cast<char>(random.below(256));
        checkParse(script, 1 + random.below(64));
    }
}
