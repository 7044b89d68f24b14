// The writers' text sink: lazy indentation, counting equal to filling, and a
// buffer never written at or beyond its capacity.
#include "recognition/text_sink.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// One fragment written after the level changed by `levels`.
struct Step {
    const char* text;
    int levels = 0;
};

struct Outcome {
    std::string text;
    std::int32_t length;
    bool atLineStart;
};

// The steps counted (capacity < 0) or filled into a buffer of the capacity,
// with guard bytes behind it that must stay untouched.
Outcome run(const std::vector<Step>& steps, std::int32_t capacity, bool atLineStart = false, int indent = 0)
{
    std::string buffer(static_cast<std::size_t>(std::max(capacity, 0)) + 8, '#');
    TextSink sink;
    sink.data = capacity < 0 ? nullptr : buffer.data();
    sink.capacity = std::max(capacity, 0);
    sink.atLineStart = atLineStart;
    sink.indent = indent;
    for (const Step& step : steps) {
        sink.indent += step.levels;
        textSinkWrite(sink, step.text);
    }
    if (capacity >= 0) {
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(capacity)), "########") << "written past the capacity";
        buffer.resize(static_cast<std::size_t>(sink.length));
    } else {
        buffer.clear();
    }
    return {buffer, sink.length, sink.atLineStart};
}

// The steps written into a string that grows.
Outcome grow(const std::vector<Step>& steps, bool atLineStart = false, int indent = 0)
{
    std::string text;
    TextSink sink;
    sink.grown = &text;
    sink.atLineStart = atLineStart;
    sink.indent = indent;
    for (const Step& step : steps) {
        sink.indent += step.levels;
        textSinkWrite(sink, step.text);
    }
    EXPECT_EQ(sink.length, static_cast<std::int32_t>(text.size()));
    return {text, sink.length, sink.atLineStart};
}

} // namespace

TEST(TextSink, LinesAreIndentedLazilyTwoBlanksPerLevel)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool atLineStart;
        int indent;
        const char* expected;
    } cases[] = {
        {"a second line at level 1", {{"a"}, {"\n"}, {"b"}}, false, 1, "a\n  b"},
        {"empty lines carry no blanks", {{"\n\nx"}}, false, 2, "\n\n    x"},
        {"level 0 adds nothing at a line start", {{"x\n"}}, true, 0, "x\n"},
        {"the level when the byte comes counts", {{"<a>\n"}, {"<b>\n", 1}, {"</b>\n"}, {"</a>\n", -1}}, false, 0,
         "<a>\n  <b>\n  </b>\n</a>\n"},
        {"an open line goes on whatever the level does", {{"<sign>"}, {"G", 1}, {"</sign>\n", -1}, {"x"}}, true, 1,
         "  <sign>G</sign>\n  x"},
        {"a level below zero counts as zero", {{"\nx"}}, false, -3, "\nx"},
        {"nothing written changes nothing", {{""}}, true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome counted = run(c.steps, -1, c.atLineStart, c.indent);
        const Outcome filled = run(c.steps, counted.length, c.atLineStart, c.indent);
        EXPECT_EQ(filled.text, c.expected);
        EXPECT_EQ(counted.length, static_cast<std::int32_t>(std::string(c.expected).size()));
        EXPECT_EQ(filled.length, counted.length);
        EXPECT_EQ(filled.atLineStart, counted.atLineStart);
        // Growing takes what filling the counted room takes, in one pass.
        const Outcome grown = grow(c.steps, c.atLineStart, c.indent);
        EXPECT_EQ(grown.text, c.expected);
        EXPECT_EQ(grown.atLineStart, counted.atLineStart);
    }
}

TEST(TextSink, AShortBufferTakesThePrefixAndNothingMore)
{
    // Three spaces of the four a level-2 line needs; the byte is dropped.
    Outcome cut = run({{"x"}}, 3, true, 2);
    EXPECT_EQ(cut.text, "   ");
    EXPECT_FALSE(cut.atLineStart);

    // Once full, further writes change nothing, not even the line state.
    cut = run({{"ab"}, {"\n"}}, 2);
    EXPECT_EQ(cut.text, "ab");
    EXPECT_FALSE(cut.atLineStart);

    // Every capacity gives the document's prefix of that length.
    const std::vector<Step> document = {{"<?xml?>\n"}, {"<a>\n"}, {"<b>", 1}, {"v", 1}, {"</b>\n", -1}, {"\n"},
                                        {"<c/>\n"},    {"</a>\n", -1}};
    const Outcome whole = run(document, -1);
    const std::string full = run(document, whole.length).text;
    ASSERT_EQ(full, "<?xml?>\n<a>\n  <b>v</b>\n\n  <c/>\n</a>\n");
    for (std::int32_t capacity = 0; capacity <= whole.length + 2; ++capacity) {
        SCOPED_TRACE(capacity);
        const Outcome filled = run(document, capacity);
        EXPECT_EQ(filled.text, full.substr(0, static_cast<std::size_t>(capacity)));
    }
}

TEST(TextSink, OpenAndCloseKeepTheLevelAndTheLengths)
{
    TextSink sink;
    sink.indent = 1;
    textSinkOpen(sink, "<a>\n");
    EXPECT_EQ(sink.indent, 2);
    textSinkClose(sink, "</a>\n");
    EXPECT_EQ(sink.indent, 1);
    EXPECT_EQ(sink.length, 4 + 2 + 5);  // the indentation comes before "</a>" only
    EXPECT_FALSE(textSinkTooLong(sink));

    // Explicit counts take that many bytes, zero bytes included.
    textSinkWrite(sink, "abc\0def", 7);
    textSinkWrite(sink, "xyz", 0);
    textSinkWrite(sink, nullptr);
    EXPECT_EQ(sink.length, 11 + 2 + 7);

    // Counting stops at the largest answer a writer can give.
    sink.length = std::numeric_limits<std::int32_t>::max() - 2;
    textSinkWrite(sink, "\nlong line");
    EXPECT_EQ(sink.length, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(textSinkTooLong(sink));
}

TEST(TextSink, XmlTextIsEscapedAndMadeOfXmlCharactersOnly)
{
    const struct {
        std::string text;
        const char* written;
    } cases[] = {
        {"6 & <8>", "6 &amp; &lt;8&gt;"},
        {"\xC3\xA9\xE2\x99\xA9\xF0\x9D\x84\x9E", "\xC3\xA9\xE2\x99\xA9\xF0\x9D\x84\x9E"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {std::string("x\0y\x1F", 4), "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFF\xC3(\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut \xE2\x99", "cut \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TextSink counting;
        counting.indent = 3;
        textSinkWriteXmlText(counting, c.text);
        std::string buffer(static_cast<std::size_t>(counting.length), '#');
        TextSink filling;
        filling.data = buffer.data();
        filling.capacity = counting.length;
        filling.indent = 3;
        textSinkWriteXmlText(filling, c.text);
        EXPECT_EQ(buffer, c.written);
    }
}

TEST(TextSink, XmlAttributeValuesEscapeTheirQuotesToo)
{
    TextSink counting;
    textSinkWriteXmlAttribute(counting, "\"<&>'\n");
    std::string buffer(static_cast<std::size_t>(counting.length), '#');
    TextSink filling;
    filling.data = buffer.data();
    filling.capacity = counting.length;
    textSinkWriteXmlAttribute(filling, "\"<&>'\n");
    EXPECT_EQ(buffer, "&quot;&lt;&amp;&gt;'&#10;");
    TextSink text;
    textSinkWriteXmlText(text, "\"");
    EXPECT_EQ(text.length, 1) << "character data keeps its quotes";
}
