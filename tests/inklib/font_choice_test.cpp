// Which font draws a text: the search rule on its own, the installed-font
// catalogue, and the selection kept between text operations.
#include "font_choice.h"

#include "font_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <string>
#include <vector>

namespace qz {
namespace {

TEST(FontSearch, MostCoveredWinsFirstOfEqualsStays)
{
    // A candidate is tried only if its listed count beats what is covered so far, and it is chosen
    // only if its real count does too. With {2, 5, 3} the first raises the count to 2, the second
    // to 5, and the third is never tried.
    struct Case {
        const char* what;
        std::vector<int> listed; // what each candidate claims
        std::vector<int> real;   // what it covers when tried; -1: cannot be used
        int coveredBefore;
        int enough;
        long best;
        int covered;
        std::vector<size_t> tried;
    } cases[] = {
        {"the most covering wins", {2, 5, 3}, {2, 5, 3}, 0, 9, 1, 5, {0, 1}},
        {"the first of equals stays", {4, 4, 4}, {4, 4, 4}, 0, 9, 0, 4, {0}},
        {"stops once all are covered", {3, 3, 3}, {3, 3, 3}, 0, 3, 0, 3, {0}},
        {"an unusable font is passed over", {5, 4}, {-1, 4}, 0, 9, 1, 4, {0, 1}},
        {"listed counts only decide what is tried", {6, 6}, {1, 2}, 0, 9, 1, 2, {0, 1}},
        {"the font selected before must be beaten", {3, 4}, {3, 4}, 3, 9, 1, 4, {1}},
        {"nothing beats the font selected before", {2, 2}, {2, 2}, 2, 9, -1, 2, {}},
        {"nothing covers anything", {0, 0}, {0, 0}, 0, 4, -1, 0, {}},
        {"no candidates", {}, {}, 0, 4, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<size_t> tried;
        // Goes in as the count to beat and comes back as the best count reached. It stays
        // unchanged when the search returns -1.
        int covered = c.coveredBefore;
        const long best = searchFonts(
            c.listed.size(), covered, c.enough, [&](size_t i) { return c.listed[i]; },
            [&](size_t i) {
                // Recording the calls shows that the search avoids needless tries, which the
                // chosen index alone would not reveal.
                tried.push_back(i);
                return c.real[i];
            });
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(covered, c.covered);
        EXPECT_EQ(tried, c.tried);
    }
}

class FontChoiceTest : public qztest::PrivateFontsTest {};

TEST_F(FontChoiceTest, CatalogueHoldsProportionalOutlineFontsOnly)
{
    const FontCatalogue all = FontCatalogue::find(L"", false);
    ASSERT_GT(all.size(), 0u);
    FontEngine engine;
    bool sans = false, serif = false;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].file);
        EXPECT_NE(all[i].family, "DejaVu Sans Mono");
        // The face is opened again so that its pitch is read from the font itself and not taken
        // from the catalogue entry.
        auto face = engine.open(all[i].file, all[i].index);
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->isFixedPitch());
        sans = sans || all[i].family == "DejaVu Sans";
        serif = serif || all[i].family == "DejaVu Serif";
    }
    EXPECT_TRUE(sans);
    EXPECT_TRUE(serif);
}

TEST_F(FontChoiceTest, CatalogueOfANamedFamily)
{
    // Names match regardless of case but only as a whole: "DejaVu" alone finds nothing, although
    // families beginning with it are installed.
    struct Case {
        const wchar_t* name;
        bool bold;
        bool found;
    } cases[] = {
        {L"DejaVu Sans", false, true},
        {L"dejavu SANS", true, true},
        {L"DejaVu Serif", true, true},
        {L"No Such Face", false, false},
        {L"DejaVu", false, false},
        {L"DejaVu Sans Mono", false, false}, // installed, but fixed pitch
    };
    FontEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << (c.bold ? " bold" : ""));
        const FontCatalogue named = FontCatalogue::find(c.name, c.bold);
        EXPECT_EQ(named.size() > 0, c.found);
        if (named.size() == 0)
            continue;
        auto first = engine.open(named[0].file, named[0].index);
        ASSERT_TRUE(first);
        // Only the first entry has to have the wanted weight; later entries may differ, so callers
        // depend on the order of the list.
        EXPECT_EQ(first->isBold(), c.bold) << "the best fitting weight comes first";
        const std::wstring wanted(c.name);
        for (size_t i = 0; i < named.size(); ++i) {
            const std::string& family = named[i].family;
            // Passing both end iterators makes a difference in length count as a mismatch, so
            // "DejaVu Sans Mono" cannot pass for "DejaVu Sans".
            EXPECT_TRUE(std::equal(family.begin(), family.end(), wanted.begin(), wanted.end(),
                                   [](char a, wchar_t b) {
                                       return static_cast<wint_t>(std::tolower(a)) == std::towlower(b);
                                   }))
                << family;
        }
    }
}

TEST_F(FontChoiceTest, FallbackPicksTheFontCoveringMostCharacters)
{
    // An empty family means that any proportional font will do. The count is in characters: the
    // arcs found only in the monospaced face are lost, so just the "a" of that text counts.
    struct Case {
        const char* what;
        std::wstring text;
        std::string family;
        int covered;
    } cases[] = {
        {"Latin, covered whole", L"Hello", "", 5},
        {"only the sans face has the modifiers", L"a\u02CE\u02CF", "DejaVu Sans", 3},
        {"only the serif face has the modifiers", L"a\u02EF\u02F0", "DejaVu Serif", 3},
        {"only the monospaced face has them: never chosen", L"a\u2312\u2313\u2314", "", 1},
        {"a private-use character is covered by nobody", L"ab\uE000", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSelection selection;
        // Partial coverage is enough for success; prepare fails only when not a single character
        // can be drawn.
        EXPECT_TRUE(selection.prepare(c.text, false, L""));
        ASSERT_NE(selection.face(), nullptr);
        EXPECT_EQ(selection.coveredCount(), c.covered);
        EXPECT_NE(selection.face()->familyName(), "DejaVu Sans Mono");
        EXPECT_FALSE(selection.face()->isFixedPitch());
        if (!c.family.empty()) {
            EXPECT_EQ(selection.face()->familyName(), c.family);
        }
    }
}

TEST_F(FontChoiceTest, NothingCoveredNothingChosen)
{
    const std::wstring texts[] = {L"", L"\u2312\u2313", L"\uE000", std::wstring(1, static_cast<wchar_t>(-7))};
    for (const std::wstring& text : texts) {
        FontSelection selection;
        EXPECT_FALSE(selection.prepare(text, false, L""));
        // Naming an installed face does not help: a face that covers none of the text is refused
        // just as in the fallback.
        EXPECT_FALSE(selection.prepare(text, true, L"DejaVu Sans"));
    }
}

TEST_F(FontChoiceTest, ANamedFaceIsSearchedOnce)
{
    FontSelection selection;
    for (int i = 0; i < 3; ++i) {
        // Four letters and the space are covered, the private-use character is not. Searching
        // again for the same name and weight could not improve that, so the count of searches
        // stays at 1, unlike in the fallback.
        EXPECT_TRUE(selection.prepare(L"Text \uE000", false, L"DejaVu Serif"));
        EXPECT_EQ(selection.coveredCount(), 5) << "the face name holds even when a character is missing";
    }
    EXPECT_EQ(selection.searches(), 1);
    ASSERT_NE(selection.face(), nullptr);
    EXPECT_EQ(selection.face()->familyName(), "DejaVu Serif");
    EXPECT_FALSE(selection.face()->isBold());

    // Bold, then another name, each change one new search.
    EXPECT_TRUE(selection.prepare(L"Text", true, L"DejaVu Serif"));
    EXPECT_TRUE(selection.face()->isBold());
    EXPECT_EQ(selection.searches(), 2);
    EXPECT_TRUE(selection.prepare(L"Text", true, L"DejaVu Sans"));
    EXPECT_EQ(selection.face()->familyName(), "DejaVu Sans");
    EXPECT_EQ(selection.searches(), 3);
    EXPECT_TRUE(selection.chosenBold());
    EXPECT_EQ(selection.chosenName(), L"DejaVu Sans");
}

TEST_F(FontChoiceTest, AMissingNamedFaceSelectsNothing)
{
    FontSelection selection;
    // The second pass repeats the failed request, so a remembered failure must also answer false
    // and leave no face behind.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(selection.prepare(L"Hello", false, L"No Such Face"));
        EXPECT_EQ(selection.face(), nullptr);
        EXPECT_EQ(selection.coveredCount(), 0);
    }
    // Back to the fallback.
    EXPECT_TRUE(selection.prepare(L"Hello", false, L""));
    EXPECT_NE(selection.face(), nullptr);
}

TEST_F(FontChoiceTest, FallbackKeepsItsFontUntilATextNeedsMore)
{
    FontSelection selection;
    ASSERT_TRUE(selection.prepare(L"abc", false, L""));
    // A copy of the path, because the selection may replace its face in later calls.
    const std::string first = selection.face()->file();
    EXPECT_EQ(selection.searches(), 1);
    EXPECT_TRUE(selection.prepare(L"cab", false, L""));
    EXPECT_EQ(selection.searches(), 1) << "a covered text needs no search";
    EXPECT_EQ(selection.face()->file(), first);

    // Only the serif face has these: a new search finds it.
    EXPECT_TRUE(selection.prepare(L"a\u02EF\u02F0", false, L""));
    // This count relies on the font picked for "abc" not being the serif face; that one would
    // cover the new text without a search.
    EXPECT_EQ(selection.searches(), 2);
    EXPECT_EQ(selection.face()->familyName(), "DejaVu Serif");
    // A text that nothing covers whole searches each time but keeps the font.
    EXPECT_TRUE(selection.prepare(L"x\uE000", false, L""));
    EXPECT_TRUE(selection.prepare(L"x\uE000", false, L""));
    EXPECT_EQ(selection.searches(), 4);
    EXPECT_EQ(selection.face()->familyName(), "DejaVu Serif");
}

} // namespace
} // namespace qz
