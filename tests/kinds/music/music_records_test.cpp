// The music script records: command words, word lists and readers, checked
// against the script language as users write it.
#include "kinds/music/music_records.h"

#include "document/number_text.h"

#include <cwctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Default stream formatting keeps the expected strings short: 10 prints as "10" and -1.5 as
// "-1.5", with no trailing zeros. Changing precision or flags here would alter the box part of the
// expected texts.
std::string boxText(const FloatBox& box)
{
    std::ostringstream out;
    out << box.x << ' ' << box.y << ' ' << box.width << ' ' << box.height;
    return out.str();
}

// Turns an enumerator into its number, so the cases can show that it matches the word's position
// in its list: "heavy-light" is the fifth bar style and must come out as 4.
template <class Enum>
int value(Enum e)
{
    return static_cast<int>(e);
}

// Each reader over an argument text, its record written as numbers with the
// box after "|", or "fail"; what the reader left in the stream after "~".
using Reader = std::function<std::string(std::wistream&)>;

// Only Record has to be named by the caller; the two callables are deduced. The lambda holds its
// own copies of both, so the Reader stays valid after this call returns.
template <class Record, class Read, class Describe>
Reader reader(Read read, Describe describe)
{
    return [read, describe](std::wistream& in) {
        // A new record for each call, so no case can pass on fields left by an earlier one.
        Record record;
        // The record is described only after a successful read, so whatever a failing reader may
        // have stored in it never reaches the result. The explicit std::string matters because the
        // lambda's return type is deduced and both returns must agree.
        if (!read(in, record))
            return std::string("fail");
        return describe(record);
    };
}

const Reader staffReader = reader<Staff>(readStaff, [](const Staff& s) {
    // A stream rather than std::to_string, which would write 100.5 as "100.500000" and miss the
    // expected "100.5".
    std::ostringstream out;
    out << s.count << ' ' << s.top << ' ' << s.gap;
    return out.str();
});
const Reader decorationReader = reader<Decoration>(readDecoration, [](const Decoration& d) {
    return std::to_string(value(d.symbol)) + ' ' + std::to_string(value(d.placement)) + " | " + boxText(d.box);
});
const Reader barReader = reader<Bar>(readBar, [](const Bar& b) {
    return std::to_string(value(b.style)) + ' ' + std::to_string(value(b.repeatDirection)) + " | " + boxText(b.box);
});
const Reader clefReader = reader<Clef>(readClef, [](const Clef& c) {
    std::ostringstream out;
    out << value(c.symbol) << ' ' << c.octave << ' ' << c.yAnchor << " | " << boxText(c.box);
    return out.str();
});
// Fields print in the order the script gives them, so a reader that swapped two would show up:
// "above 1 2 horizontal 0.5" followed by its box gives "0 1 2 0 0.5" before the bar.
const Reader beamReader = reader<Beam>(readBeam, [](const Beam& b) {
    std::ostringstream out;
    out << value(b.placement) << ' ' << b.leftCount << ' ' << b.rightCount << ' ' << value(b.slope) << ' ' << b.gap
        << " | " << boxText(b.box);
    return out.str();
});
const Reader dotsReader =
    reader<Dots>(readDots, [](const Dots& d) { return std::to_string(d.count) + " | " + boxText(d.box); });
const Reader tieOrSlurReader = reader<TieOrSlur>(
    readTieOrSlur, [](const TieOrSlur& t) { return std::to_string(value(t.placement)) + " | " + boxText(t.box); });
// This command has no argument besides the box, so its text starts directly with the bar.
const Reader ledgerLineReader = reader<LedgerLine>(
    readLedgerLine,
    [](const LedgerLine& l) { return "| " + boxText(l.box); });

// Serves the records whose single field before the box is called type. Taking a plain function
// pointer lets Record be deduced from the reader passed in, so typedReader(readHead) needs no
// template argument.
template <class Record>
Reader typedReader(bool (*read)(std::wistream&, Record&))
{
    return reader<Record>(read,
                          [](const Record& r) { return std::to_string(value(r.type)) + " | " + boxText(r.box); });
}

// Runs one reader over one argument text and returns the string the case table compares. A failure
// returns at once, so the cases say nothing about where a failing reader stops in the stream.
std::string run(const Reader& read, const std::wstring& arguments)
{
    std::wistringstream in(arguments);
    std::string out = read(in);
    if (out == "fail")
        return out;
    // The rest is taken unformatted, so the blank before it counts: "white 1 2 3 4 5" gives "1 | 1
    // 2 3 4 ~ 5". If the reader has already reached the end of the text, getline fails and rest
    // stays empty.
    std::wstring rest;
    std::getline(in, rest);
    if (!rest.empty())
        out += " ~" + std::string(rest.begin(), rest.end());
    return out;
}

} // namespace

TEST(MusicRecords, CommandWords)
{
    const std::vector<std::pair<std::wstring, const wchar_t*>> words = {
        {addStaffKeyword(), L"AddStaff"},
        {addDecorationKeyword(), L"AddDecoration"},
        {addBarKeyword(), L"AddBar"},
        {addClefKeyword(), L"AddClef"},
        {addAccidentalKeyword(), L"AddAccidental"},
        {addTimeSignatureKeyword(), L"AddTimeSignature"},
        {addHeadKeyword(), L"AddHead"},
        {addStemKeyword(), L"AddStem"},
        {addBeamKeyword(), L"AddBeam"},
        {addDotsKeyword(), L"AddDots"},
        {addTieOrSlurKeyword(), L"AddTieOrSlur"},
        {addLedgerLineKeyword(), L"AddLedgerLine"},
        {addRestKeyword(), L"AddRest"},
        {addArpeggiateKeyword(), L"AddArppegiate"},
        {addTupletBracketKeyword(), L"AddTupletBracket"},
    };
    // The left side is a std::wstring, so this compares characters and not pointers. The match is
    // letter for letter, AddArppegiate included.
    for (const auto& [word, expected] : words)
        EXPECT_EQ(word, expected);
}

TEST(MusicRecords, EveryWordListGivesItsIndexesAndNothingElse)
{
    // The order within each expected list is part of the check, because a word's position is the
    // number it must yield. Inserting a word in the middle shifts every later index.
    const std::vector<std::pair<std::span<const char* const>, std::vector<std::string>>> lists = {
        {musicDecorationSymbolWords,
         {"normal-fermata", "angled-fermata", "square-fermata", "accent", "staccato", "tenuto", "staccatissimo",
          "strong-accent-up", "mordent", "trill-mark", "inverted-mordent", "inverted-turn", "turn", "up-bow",
          "stopped", "downbow"}},
        {musicPlacementWords, {"above", "below"}},
        {musicBarStyleWords, {"regular", "dotted", "light-light", "light-heavy", "heavy-light"}},
        {musicBarRepeatDirectionWords, {"none", "forward", "backward"}},
        {musicClefSymbolWords, {"G", "F", "C"}},
        {musicAccidentalTypeWords, {"natural", "sharp", "double-sharp", "flat", "flat-flat"}},
        {musicTimeSignatureTypeWords, {"normal", "common", "alla-breve"}},
        {musicHeadTypeWords, {"black", "white"}},
        {musicStemTypeWords,
         {"up", "up-flag1", "up-flag2", "up-flag3", "up-flag4", "down", "down-flag1", "down-flag2", "down-flag3",
          "down-flag4"}},
        {musicBeamSlopeWords, {"horizontal", "up", "down"}},
        {musicRestTypeWords, {"whole", "half", "quarter", "eighth", "16th", "32th", "64th"}},
        {musicArppegiateTypeWords, {"arpeggiate-normal", "arpeggiate-up", "arpeggiate-down", "non-arpeggiate"}},
        {musicTupletBracketTypeWords, {"start-above", "end-above", "start-below", "end-below"}},
    };
    for (const auto& [words, expected] : lists) {
        // Must stop the test on a mismatch, since the loop below indexes words by the expected
        // length.
        ASSERT_EQ(words.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i]);
            const std::wstring word(expected[i].begin(), expected[i].end());
            EXPECT_EQ(words[i], expected[i]);
            EXPECT_EQ(musicWordValue(word, words), static_cast<std::int32_t>(i));
            EXPECT_EQ(musicWordValue(std::to_wstring(i), words), static_cast<std::int32_t>(i));
            // Swaps the case of each letter, so "G" becomes "g" and "16th" becomes "16TH". Every
            // listed word has a letter, so the changed form always differs from the original.
            std::wstring changedCase = word;
            for (wchar_t& c : changedCase)
                c = static_cast<wchar_t>(std::iswupper(c) ? std::towlower(c) : std::towupper(c));
            EXPECT_EQ(musicWordValue(changedCase, words), std::nullopt);
            // Catches a lookup that accepts a listed word as a mere prefix of the token.
            EXPECT_EQ(musicWordValue(word + L"x", words), std::nullopt);
        }
        // The size is the first index past the end: for the two placements, "2" must be refused
        // while "1" is taken.
        EXPECT_EQ(musicWordValue(std::to_wstring(expected.size()), words), std::nullopt);
        EXPECT_EQ(musicWordValue(L"-1", words), std::nullopt);
        EXPECT_EQ(musicWordValue(L"", words), std::nullopt);
    }

    // Numbers are whole tokens in the 32-bit range; anything else is a word.
    const struct {
        // The tokens are tried on the two head types, where only 0 and 1 are valid. That makes
        // 4294967297 telling: it is 2^32 + 1, so cut to 32 bits it would become 1 and pass as a
        // valid index.
        const wchar_t* token;
        std::optional<std::int32_t> value;
    } numbers[] = {{L"+1", 1}, {L"01", 1}, {L"-0", 0}, {L"1.0", std::nullopt}, {L"1e0", std::nullopt},
                   {L"0x1", std::nullopt}, {L"+", std::nullopt}, {L"4294967297", std::nullopt},
                   {L"\u00e9", std::nullopt}};
    for (const auto& n : numbers)
        EXPECT_EQ(musicWordValue(n.token, musicHeadTypeWords), n.value) << std::wstring(n.token).size();
}

TEST(MusicRecords, ReadersTakeTheFieldsInOrderWithTheBoxLast)
{
    // Reader hides the record type, so one table can drive all the readers.
    const struct {
        const char* name;
        Reader read;
        // A missing field shows up as a box that is too short. In "below 1 2 down 1 2 3 4" the
        // first number after the slope is taken as the gap, leaving only 2 3 4 for the box, so the
        // read fails.
        const wchar_t* arguments;
        // Limits differ by field: the staff count reaches 4294967295 but refuses -1, while the
        // clef octave takes -1 and refuses 3000000000, which is above the signed maximum of
        // 2147483647.
        const char* expected;
    } cases[] = {
        {"head word", typedReader(readHead), L"black 10 20 4 3", "0 | 10 20 4 3"},
        {"head index", typedReader(readHead), L"0 10 20 4 3", "0 | 10 20 4 3"},
        {"head second index", typedReader(readHead), L"1 10 20 4 3", "1 | 10 20 4 3"},
        {"head index out of the list", typedReader(readHead), L"2 10 20 4 3", "fail"},
        {"head word with a capital", typedReader(readHead), L"Black 10 20 4 3", "fail"},
        {"staff", staffReader, L"5 100.5 2", "5 100.5 2"},
        {"staff without its gap", staffReader, L"5 100.5", "fail"},
        {"staff of the largest count", staffReader, L"4294967295 1 2", "4294967295 1 2"},
        {"staff count beyond 32 bits", staffReader, L"4294967296 1 2", "fail"},
        {"staff of a negative count", staffReader, L"-1 1 2", "fail"},
        {"staff count that is no number", staffReader, L"five 1 2", "fail"},
        {"decoration down-bow with a hyphen", decorationReader, L"down-bow above 1 2 3 4", "fail"},
        {"decoration downbow", decorationReader, L"downbow above 1 2 3 4", "15 0 | 1 2 3 4"},
        {"decoration up-bow below", decorationReader, L"up-bow below 1 2 3 4", "13 1 | 1 2 3 4"},
        {"decoration without placement", decorationReader, L"accent 1 2 3 4", "fail"},
        {"rest 32nd", typedReader(readRest), L"32nd 1 2 3 4", "fail"},
        {"rest 32th", typedReader(readRest), L"32th 1 2 3 4", "5 | 1 2 3 4"},
        {"rest 16th is a word", typedReader(readRest), L"16th 1 2 3 4", "4 | 1 2 3 4"},
        {"clef in lower case", clefReader, L"g -1 12 1 2 3 4", "fail"},
        {"clef", clefReader, L"G -1 12 1 2 3 4", "0 -1 12 | 1 2 3 4"},
        {"clef octave beyond 32 bits", clefReader, L"F 3000000000 12 1 2 3 4", "fail"},
        {"beam", beamReader, L"above 1 2 horizontal 0.5 1 2 3 4", "0 1 2 0 0.5 | 1 2 3 4"},
        {"beam of an unknown slope", beamReader, L"above 1 2 sideways 0.5 1 2 3 4", "fail"},
        {"beam without its gap", beamReader, L"below 1 2 down 1 2 3 4", "fail"},
        {"ledger line", ledgerLineReader, L"1 2 3 4", "| 1 2 3 4"},
        {"dots", dotsReader, L"2 1 2 3 4", "2 | 1 2 3 4"},
        {"dots that are no number", dotsReader, L"two 1 2 3 4", "fail"},
        {"box of three numbers", typedReader(readHead), L"black 1 2 3", "fail"},
        {"a fifth number stays", typedReader(readHead), L"white 1 2 3 4 5", "1 | 1 2 3 4 ~ 5"},
        {"time signature takes a word and a box", typedReader(readTimeSignature), L"common 1 2 3 4", "1 | 1 2 3 4"},
        {"bar", barReader, L"heavy-light forward 1 2 3 4", "4 1 | 1 2 3 4"},
        {"bar of an unknown repeat", barReader, L"regular both 1 2 3 4", "fail"},
        {"accidental", typedReader(readAccidental), L"flat-flat -1.5 2 3 4", "4 | -1.5 2 3 4"},
        {"stem", typedReader(readStem), L"down-flag4 1 2 3 4", "9 | 1 2 3 4"},
        {"stem index beyond the list", typedReader(readStem), L"10 1 2 3 4", "fail"},
        {"tie or slur", tieOrSlurReader, L"below 1 2 3 4", "1 | 1 2 3 4"},
        {"arpeggiate", typedReader(readArpeggiate), L"non-arpeggiate 1 2 3 4", "3 | 1 2 3 4"},
        {"tuplet bracket", typedReader(readTupletBracket), L"end-below 1 2 3 4", "3 | 1 2 3 4"},
        {"nothing at all", typedReader(readTupletBracket), L"", "fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.read, c.arguments), c.expected);
    }
}

TEST(MusicRecords, NumbersAreReadTheClassicWayWhateverTheStreamsLocale)
{
    // Replaces only the decimal point. A reader that used the stream's own locale would stop at
    // the dot in "0.5", and the numbers after it would no longer line up.
    struct Comma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    std::wistringstream in(L"above 1 2 up 0.5 1.5 2 3 4");
    // The locale takes ownership of the facet and deletes it with its last copy, so the plain new
    // needs no matching delete.
    in.imbue(std::locale(std::locale::classic(), new Comma));
    Beam beam;
    ASSERT_TRUE(readBeam(in, beam));
    // Exact comparison is sound here because 0.5 and 1.5 have exact binary representations.
    EXPECT_EQ(beam.gap, 0.5f);
    EXPECT_EQ(beam.box.x, 1.5f);
    // Reading in the classic way must not leak out: the caller's stream still has its own locale
    // afterwards.
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(in.getloc()).decimal_point(), L',');
}
