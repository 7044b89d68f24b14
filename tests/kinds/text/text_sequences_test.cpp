// The value of "AddSequence" lines: sentences, word lists and their
// transliterations, and what is refused.
#include "kinds/text/text_sequences.h"

#include "document/number_text.h"
#include "document/utf8_text.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The words of a part as its marks cut them, joined by "|".
std::string cut(const SequenceObject::Part& part)
{
    // Each mark is the end offset of a word within the joined text, so a word runs from the
    // previous mark to its own. Marks 8 and 13 cut "New YorkParis" into "New York|Paris". A part
    // without marks gives an empty string, which is how a row expects no transliterations.
    std::string words;
    std::size_t start = 0;
    for (std::size_t k = 0; k < part.wordCount(); ++k) {
        const auto end = static_cast<std::size_t>(part.marks[k]);
        words += (k == 0 ? "" : "|") + part.text.substr(start, end - start);
        start = end;
    }
    return words;
}

} // namespace

TEST(ReadSequence, SentencesListsAndTransliterations)
{
    struct Case {
        std::wstring arguments;
        bool valid;
        std::string words;            // the first part's text, cut at its marks when it has any
        std::string transliterations;
    };
    // The brace stays open so that one row can close it at the limit of 127 words and another can
    // add a 128th word first.
    std::wstring list127 = L"{";
    for (int k = 0; k < 127; ++k)
        list127 += L" \"w\"";
    const Case cases[] = {
        {L" the quick  fox ", true, "the quick  fox", ""},
        {L" a } b", true, "a } b", ""},
        {L" { \"New York\", \"Paris\" }", true, "New York|Paris", ""},
        {L" {\"a\"}", true, "a", ""},
        {L" { \"Moskva\" } { \"Москва\" }", true, "Moskva", "Москва"},
        {L" { \"a\" } { }", true, "a", ""},
        {L" { \"say \\\"hi\\\"\" , \"back\\\\slash\" }", true, "say \"hi\"|back\\slash", ""},
        {L" { \"a\", \"b\" } { \"x\" }", false, "", ""},
        {L" { \"a\" } { \"x\" } { \"y\" }", false, "", ""},
        {L" { }", false, "", ""},
        {L" { \"\" }", false, "", ""},
        {L" { \"a\" ", false, "", ""},
        {L" { \"a }", false, "", ""},
        {L" { a }", false, "", ""},
        {L" x { \"a\" }", false, "", ""},
        {L"", false, "", ""},
        {L" " + list127 + L" }", true, "", ""},
        {L" " + list127 + L" \"one too many\" }", false, "", ""},
    };
    for (const Case& c : cases) {
        std::wistringstream in = numberInput(c.arguments);
        SequenceObject sequence;
        // A preset text shows whether a refused line left the words alone.
        sequence.words.text = "unchanged";
        EXPECT_EQ(readSequence(in, sequence), c.valid) << narrowToUtf8(c.arguments);
        if (!c.valid) {
            EXPECT_EQ(sequence.words.text, "unchanged");
            continue;
        }
        // An empty expectation on a valid row stands for the full list, where the count is checked
        // instead of 127 joined words.
        if (c.words.empty()) {
            EXPECT_EQ(sequence.words.wordCount(), SequenceObject::kMaxWords);
            continue;
        }
        // An opening brace anywhere makes the row a list; " a } b" has only a closing one and
        // stays a sentence, whose text is compared uncut.
        const bool sentence = c.arguments.find(L'{') == std::wstring::npos;
        EXPECT_EQ(sentence ? sequence.words.text : cut(sequence.words), c.words) << narrowToUtf8(c.arguments);
        EXPECT_EQ(sentence, sequence.words.wordCount() == 0);
        EXPECT_EQ(cut(sequence.transliterations), c.transliterations) << narrowToUtf8(c.arguments);
    }
}
