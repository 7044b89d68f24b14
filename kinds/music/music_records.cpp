/*
 * Turns the arguments of music script commands into records, field by field from a wide stream.
 * Word-valued arguments go through toMusicValue, which picks the word list by the enumeration's
 * type and lets musicWordValue accept either the word or its index. Readers of records with a box
 * then finish with readElementBox, so the order of extraction is the order of the script's
 * arguments. Readers that extract numbers themselves open a ClassicNumberScope first; the others
 * leave the numbers to the box reader.
 */
#include "kinds/music/music_records.h"

#include "document/number_text.h"
#include "document/script_values.h"
#include "document/utf8_text.h"

#include <cstring>
#include <limits>

namespace quillane {

std::wstring addStaffKeyword() { return L"AddStaff"; }
std::wstring addDecorationKeyword() { return L"AddDecoration"; }
std::wstring addBarKeyword() { return L"AddBar"; }
std::wstring addClefKeyword() { return L"AddClef"; }
std::wstring addAccidentalKeyword() { return L"AddAccidental"; }
std::wstring addTimeSignatureKeyword() { return L"AddTimeSignature"; }
std::wstring addHeadKeyword() { return L"AddHead"; }
std::wstring addStemKeyword() { return L"AddStem"; }
std::wstring addBeamKeyword() { return L"AddBeam"; }
std::wstring addDotsKeyword() { return L"AddDots"; }
std::wstring addTieOrSlurKeyword() { return L"AddTieOrSlur"; }
std::wstring addLedgerLineKeyword() { return L"AddLedgerLine"; }
std::wstring addRestKeyword() { return L"AddRest"; }
std::wstring addArpeggiateKeyword() { return L"AddArppegiate"; }
std::wstring addTupletBracketKeyword() { return L"AddTupletBracket"; }

namespace {

// A token that is an optional sign and decimal digits, nothing else, and
// within the 32-bit range.
std::optional<std::int32_t> wholeInteger(const std::wstring& token)
{
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == L'-';
    if (!token.empty() && (token[0] == L'-' || token[0] == L'+'))
        i = 1;
    // An empty token and a lone sign both end here, since i already equals the size: 0 for "", 1
    // for "-".
    if (i == token.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < L'0' || token[i] > L'9')
            return std::nullopt;
        value = value * 10 + (token[i] - L'0');
        // Checked after each digit, so value is at most 2147483648 before the next multiplication
        // and cannot overflow 64 bits. The extra 1 lets "-2147483648" through; the same digits
        // without the minus are refused after the loop.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Enum{} serves only to choose the musicWords overload, so a new enumeration needs an overload of
// its own. On an unknown token, value keeps what it held.
template <class Enum>
bool toMusicValue(const std::wstring& token, Enum& value)
{
    const std::optional<std::int32_t> found = musicWordValue(token, musicWords(Enum{}));
    if (!found)
        return false;
    value = static_cast<Enum>(*found);
    return true;
}

// The readers whose record is one word, named `type`, and the box.
template <class Record>
bool readTypeAndBox(std::wistream& in, Record& record)
{
    std::wstring word;
    if (!(in >> word) || !toMusicValue(word, record.type))
        return false;
    return readElementBox(in, record.box);
}

} // namespace

std::optional<std::int32_t> musicWordValue(const std::wstring& token, std::span<const char* const> words)
{
    // A number outside the list falls through to the word comparison. With the rest words, "4" and
    // "16th" both give 4: the second is no whole integer because of its "t", but it is the word at
    // index 4.
    if (const std::optional<std::int32_t> number = wholeInteger(token))
        if (*number >= 0 && static_cast<std::size_t>(*number) < words.size())
            return number;
    // The words are ASCII: a token equals one character for byte, which
    // needs no UTF-8 copy of it (a page has a word for each head and stem).
    const auto equals = [&token](const char* word) {
        std::size_t k = 0;
        for (; k < token.size() && word[k] != '\0'; ++k)
            if (static_cast<unsigned char>(word[k]) >= 0x80 || token[k] != static_cast<wchar_t>(word[k]))
                return false;
        // Both must end together: for the token "up" the loop stops at k = 2, where "up-flag1"
        // still has a hyphen, so a mere prefix is no match.
        return k == token.size() && word[k] == '\0';
    };
    for (std::size_t i = 0; i < words.size(); ++i)
        if (equals(words[i]))
            return static_cast<std::int32_t>(i);
    return std::nullopt;
}

bool readElementBox(std::wistream& in, FloatBox& box)
{
    return readActiveBox(in, box);
}

bool readLedgerLine(std::wistream& in, LedgerLine& ledgerLine)
{
    return readElementBox(in, ledgerLine.box);
}

bool readStaff(std::wistream& in, Staff& staff)
{
    ClassicNumberScope scope(in);
    // Taken as unsigned, "-1" would be a staff of four billion lines.
    if (!(in >> std::ws) || in.peek() == L'-')
        return false;
    // Read wider than the field, so that 4294967296 is seen and refused below instead of being cut
    // to 0.
    unsigned long long count = 0;
    float top = 0.0f, gap = 0.0f;
    if (!(in >> count >> top >> gap) || count > std::numeric_limits<std::uint32_t>::max())
        return false;
    // Stored only after all three numbers are read and checked, so a failed read leaves the staff
    // as it was.
    staff.count = static_cast<std::uint32_t>(count);
    staff.top = top;
    staff.gap = gap;
    return true;
}

bool readDecoration(std::wistream& in, Decoration& decoration)
{
    std::wstring symbol, placement;
    // Both words leave the stream before either is looked up, and the symbol is stored first: an
    // unknown placement is found only after the symbol has changed.
    if (!(in >> symbol >> placement) || !toMusicValue(symbol, decoration.symbol)
        || !toMusicValue(placement, decoration.placement))
        return false;
    return readElementBox(in, decoration.box);
}

bool readBar(std::wistream& in, Bar& bar)
{
    std::wstring style, repeatDirection;
    if (!(in >> style >> repeatDirection) || !toMusicValue(style, bar.style)
        || !toMusicValue(repeatDirection, bar.repeatDirection))
        return false;
    return readElementBox(in, bar.box);
}

bool readClef(std::wistream& in, Clef& clef)
{
    ClassicNumberScope scope(in);
    std::wstring symbol;
    std::int32_t octave = 0;
    float yAnchor = 0.0f;
    if (!(in >> symbol >> octave >> yAnchor) || !toMusicValue(symbol, clef.symbol))
        return false;
    // The octave and anchor wait in locals until the symbol is known, so an unknown symbol leaves
    // the clef unchanged.
    clef.octave = octave;
    clef.yAnchor = yAnchor;
    return readElementBox(in, clef.box);
}

bool readAccidental(std::wistream& in, Accidental& accidental)
{
    return readTypeAndBox(in, accidental);
}

bool readTimeSignature(std::wistream& in, TimeSignature& timeSignature)
{
    return readTypeAndBox(in, timeSignature);
}

bool readHead(std::wistream& in, Head& head)
{
    return readTypeAndBox(in, head);
}

bool readStem(std::wistream& in, Stem& stem)
{
    return readTypeAndBox(in, stem);
}

bool readBeam(std::wistream& in, Beam& beam)
{
    ClassicNumberScope scope(in);
    std::wstring placement, slope;
    std::int32_t leftCount = 0, rightCount = 0;
    float gap = 0.0f;
    // The slope word stands between numbers, so all five arguments are extracted before any
    // lookup. "above 1 0 up 5.5" gives placement 0, counts 1 and 0, slope 1 and gap 5.5.
    if (!(in >> placement >> leftCount >> rightCount >> slope >> gap) || !toMusicValue(placement, beam.placement))
        return false;
    beam.leftCount = leftCount;
    beam.rightCount = rightCount;
    if (!toMusicValue(slope, beam.slope))
        return false;
    beam.gap = gap;
    return readElementBox(in, beam.box);
}

bool readDots(std::wistream& in, Dots& dots)
{
    ClassicNumberScope scope(in);
    // Extracted straight into the record, without a local: a malformed count overwrites the field
    // although the answer is false.
    if (!(in >> dots.count))
        return false;
    return readElementBox(in, dots.box);
}

bool readTieOrSlur(std::wistream& in, TieOrSlur& tieOrSlur)
{
    std::wstring placement;
    if (!(in >> placement) || !toMusicValue(placement, tieOrSlur.placement))
        return false;
    return readElementBox(in, tieOrSlur.box);
}

bool readRest(std::wistream& in, Rest& rest)
{
    return readTypeAndBox(in, rest);
}

bool readArpeggiate(std::wistream& in, Arpeggiate& arpeggiate)
{
    return readTypeAndBox(in, arpeggiate);
}

bool readTupletBracket(std::wistream& in, TupletBracket& tupletBracket)
{
    return readTypeAndBox(in, tupletBracket);
}

} // namespace quillane
