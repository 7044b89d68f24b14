#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/recognizer.h"

#include "app/core/app_test_support.h"
#include "document/script.h"
#include "document/utf8_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace quillane;

namespace {

// Holds the vector by reference and writes to it in the destructor, so the vector must be declared
// before the context that owns the results.
class Result : public RecognitionResult {
public:
    // The id is built into the name, so result 2 is found as "field 2" by resultName. Without an
    // area, the default box is what containsPoint asks.
    Result(int id, std::vector<int>& destroyed, FloatBox area = {})
        : RecognitionResult({}, L"field " + std::to_wstring(id), {}), id(id), destroyed(destroyed), area(area)
    {
    }
    ~Result() override { destroyed.push_back(id); }
    bool containsPoint(const Point& point) const override { return area.contains(point); }
    bool isEmpty() const override { return false; }
    int id;
    std::vector<int>& destroyed;
    FloatBox area;
};

// Records the lines it receives; delivers a result at every "EndField" and
// throws on the line "Fail".
class Collecting : public Recognizer {
public:
    Collecting(RecognitionContext& context, std::vector<int>& destroyed)
        : Recognizer(context), context(context), destroyed(destroyed)
    {
    }
    bool processLine(const ScriptLine& line) override
    {
        // Recorded before anything can throw, so a line that fails is still in the list.
        lines.push_back(line.toText());
        if (line.command == L"Fail")
            throw QuillaneException("rejected");
        // The context sends "EndField" itself, so each completed run delivers at least one result
        // and every "Deliver" in the script adds one more.
        if (line.command == L"EndField" || line.command == L"Deliver")
            context.deliverResult(std::make_unique<Result>(nextId++, destroyed));
        return true;
    }
    RecognitionContext& context;
    std::vector<int>& destroyed;
    std::vector<std::wstring> lines;
    // Counts on over several runs of the same recognizer, so ids tell the results of a later run
    // from those of an earlier one.
    int nextId = 1;
};

} // namespace

TEST(RecognitionContext, SendsPrologueSegmentationAndEndField)
{
    std::vector<int> destroyed;  // outlives the context, whose results report here
    RecognitionContext context;
    Collecting recognizer(context, destroyed);
    // The prologue lines go first, then the script, then the closing "EndField", which the script
    // does not contain.
    context.runScript(&recognizer, {ScriptLine::fromText(L"LoadDravelinEngine x"), ScriptLine::fromText(L"SetMode Text")},
                      Script::parse(L"StartField a\nAddStroke 1 1\n"), nullptr);
    EXPECT_EQ(recognizer.lines, (std::vector<std::wstring>{L"LoadDravelinEngine x", L"SetMode Text", L"StartField a",
                                                           L"AddStroke 1 1", L"EndField"}));
    EXPECT_EQ(context.resultCount(), 1u);

    Collecting bare(context, destroyed);
    // Even with no prologue and an empty script the closing line is sent.
    context.runScript(&bare, {}, Script(), nullptr);
    EXPECT_EQ(bare.lines, std::vector<std::wstring>{L"EndField"});
}

TEST(RecognitionContext, ANewRunDropsThePreviousResultsFirst)
{
    std::vector<int> destroyed;  // outlives the context, whose results report here
    RecognitionContext context;
    Collecting first(context, destroyed);
    context.runScript(&first, {}, Script::parse(L"Deliver\n"), nullptr);
    // One result comes from "Deliver", the other from the closing "EndField".
    ASSERT_EQ(context.resultCount(), 2u);

    // Looks at the context from inside the run, since a count taken afterwards could not tell
    // whether the old results went before or after the first line.
    class CheckingEmpty : public Recognizer {
    public:
        explicit CheckingEmpty(RecognitionContext& c) : Recognizer(c), context(c) {}
        bool processLine(const ScriptLine&) override
        {
            // Once true it stays true, so a later line that finds no results cannot hide an
            // earlier one that did.
            sawResults = sawResults || context.resultCount() != 0;
            return true;
        }
        RecognitionContext& context;
        bool sawResults = false;
    } second(context);
    context.runScript(&second, {}, Script(), nullptr);
    EXPECT_FALSE(second.sawResults);
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

TEST(RecognitionContext, NullRecognizerRecordsTheCallbackOnly)
{
    std::vector<int> destroyed;  // outlives the context, whose results report here
    RecognitionContext context;
    Collecting recognizer(context, destroyed);
    context.runScript(&recognizer, {}, Script(), nullptr);
    ASSERT_EQ(context.resultCount(), 1u);

    std::vector<int> seen;
    // The cast holds because Collecting delivers nothing but Result objects.
    context.runScript(nullptr, {}, Script(), [&seen](RecognitionResult* r) { seen.push_back(static_cast<Result*>(r)->id); });
    EXPECT_EQ(context.resultCount(), 1u);  // the results stay

    std::vector<int> ignored;
    context.runScript(&recognizer, {}, Script::parse(L"Deliver\n"),
                      [&ignored](RecognitionResult* r) { ignored.push_back(static_cast<Result*>(r)->id); });
    // Result 1 was delivered before a callback was recorded and is not reported later. The run
    // above delivers 2 for "Deliver" and 3 for "EndField", and both go to the callback given with
    // the null recognizer.
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));  // the first callback recorded stays
    EXPECT_TRUE(ignored.empty());
}

TEST(RecognitionContext, ExceptionsPassThroughKeepingEarlierResults)
{
    std::vector<int> destroyed;  // outlives the context, whose results report here
    RecognitionContext context;
    Collecting recognizer(context, destroyed);
    try {
        context.runScript(&recognizer, {}, Script::parse(L"Deliver\nFail\nDeliver\n"), nullptr);
        FAIL() << "no exception";
    } catch (const QuillaneException& e) {
        EXPECT_STREQ(e.what(), "rejected");
    }
    // The exception ends the run at once: neither the second "Deliver" nor the closing "EndField"
    // arrives, and the result of the first "Deliver" is kept.
    EXPECT_EQ(recognizer.lines, (std::vector<std::wstring>{L"Deliver", L"Fail"}));
    EXPECT_EQ(context.resultCount(), 1u);
}

TEST(RecognitionContext, DeliverResult)
{
    std::vector<int> destroyed;  // outlives the context, whose results report here
    RecognitionContext context;
    context.deliverResult(nullptr);
    EXPECT_EQ(context.resultCount(), 0u);
    context.deliverResult(std::make_unique<Result>(1, destroyed));

    // The callback meets the result as the last one, so that an item it adds
    // for it has the result's index; when it throws, nothing of it is kept.
    std::vector<std::size_t> seenAt;
    // Only records the callback; result 1 is already held, so the first call comes with result 7
    // at index 1.
    context.runScript(nullptr, {}, Script(), [&context, &seenAt](RecognitionResult* result) {
        seenAt.push_back(context.resultCount() - 1);
        EXPECT_EQ(context.result(context.resultCount() - 1), result);
        if (static_cast<Result*>(result)->id == 7)
            throw std::runtime_error("callback");
    });
    EXPECT_THROW(context.deliverResult(std::make_unique<Result>(7, destroyed)), std::runtime_error);
    EXPECT_EQ(context.resultCount(), 1u);
    // The result that the callback refused is destroyed by the time the exception arrives here,
    // not when the context ends.
    EXPECT_EQ(destroyed, std::vector<int>{7});
    context.deliverResult(std::make_unique<Result>(8, destroyed));
    // Result 8 takes the index that 7 had for a moment, so both calls saw index 1.
    EXPECT_EQ(seenAt, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(context.resultName(1), L"field 8");
}

TEST(RecognitionContext, ResultLookups)
{
    std::vector<int> destroyed;
    RecognitionContext context;
    EXPECT_EQ(context.resultAt({5, 5}), nullptr);
    EXPECT_EQ(context.resultName(0), L"");
    context.deliverResult(std::make_unique<Result>(1, destroyed, FloatBox(0, 0, 10, 10)));
    // The boxes reach from 0 to 10 and from 4 to 14, so 5,5 lies in both and 12,12 in the second
    // alone.
    context.deliverResult(std::make_unique<Result>(2, destroyed, FloatBox(4, 4, 10, 10)));
    EXPECT_EQ(context.resultAt({5, 5}), context.result(0));  // both contain it: the first delivered
    EXPECT_EQ(context.resultAt({12, 12}), context.result(1));
    EXPECT_EQ(context.resultAt({50, 50}), nullptr);
    // Before the first, one past the last, and a value whose lower 32 bits are 0, which would find
    // "field 1" if the index were narrowed.
    for (long long index : {-1LL, 2LL, 1LL << 40})
        EXPECT_EQ(context.resultName(index), L"") << index;
    EXPECT_EQ(context.resultName(1), L"field 2");
}

TEST(RecognitionContext, ResourceDirectories)
{
    const qztest::ScopedEnv home("HOME", std::string("/home/someone"));
    const qztest::ScopedEnv variable("QZ_TEST_RESOURCES", std::string("/data/res"));
    RecognitionContext context;
    const std::wstring current = widenUtf8(std::filesystem::current_path().string());
    // A new context already lists the current directory, and the list checked at the end builds on
    // that.
    ASSERT_EQ(context.resourceDirectories(), std::vector<std::wstring>{current});
    // The two forms of "/a/b" give one entry without the closing slash, while "/" keeps its own.
    // "~" and both spellings of the variable are replaced, the relative path is kept as written,
    // and the empty text adds nothing.
    for (const wchar_t* directory : {L"/a/b/", L"/a/b", L"~/res", L"$QZ_TEST_RESOURCES", L"${QZ_TEST_RESOURCES}/",
                                     L"../rel/./x", L"", L"/"})
        context.addResourceDirectory(directory);
    context.addResourceDirectory(current);
    EXPECT_EQ(context.resourceDirectories(), (std::vector<std::wstring>{current, L"/a/b", L"/home/someone/res",
                                                                         L"/data/res", L"../rel/./x", L"/"}));
}

TEST(RecognitionContext, SwapResultsAndDestruction)
{
    std::vector<int> destroyed;
    {
        // Both contexts end with this block, so the check after it sees what their destruction
        // did.
        RecognitionContext a, b;
        a.deliverResult(std::make_unique<Result>(1, destroyed));
        a.swapResults(b);
        EXPECT_EQ(a.resultCount(), 0u);
        ASSERT_EQ(b.resultCount(), 1u);
        EXPECT_EQ(static_cast<Result*>(b.result(0))->id, 1);
        // The swap hands the result over without destroying or copying it; the single 1 in the
        // list below comes from the end of b.
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<int>{1});
}
