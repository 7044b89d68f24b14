/*
 * Draws recognition scripts over the page by reading them line by line. drawLayout runs the
 * frame's scripts and then the page's through drawScriptLine, which recognises the command, reads
 * its numbers and draws a box with texts or a set of ruled lines. The current active box is the
 * state handed from line to line: guide lines and staves take their left and right ends from it,
 * so they need an earlier active box line. A line whose numbers cannot be read draws nothing.
 */
#include "app/tools/layout_drawing.h"

#include "document/number_text.h"
#include "document/painter.h"
#include "document/script_values.h"
#include "kinds/music/music_records.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quillane {

namespace {

constexpr int kRed = 0xDD0000;
constexpr int kGrey = 0x999999;
constexpr int kBlack = 0x000000;
constexpr int kGreen = 0x005500;
// Counts of ruled lines come from the script unchecked: a count in the
// billions would stall every paint.
constexpr std::uint64_t kMaxRuledLines = 1000;

std::wstring widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

template <class Enum>
std::wstring wordOf(Enum value)
{
    // The enum's value is the index into its word table. A value past the table's end gives an
    // empty text instead of a read out of bounds.
    const auto words = musicWords(value);
    const auto i = static_cast<std::size_t>(value);
    return i < words.size() ? widen(words[i]) : std::wstring();
}

template <class... Args>
std::wstring format(const char* pattern, Args... args)
{
    // snprintf cuts a longer result to 95 characters and its closing null.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return widen(buffer);
}

bool isMusic(const ScriptLine& line, std::wstring keyword)
{
    // The keyword is lowered because isCommand is given lower-case names throughout; it is taken
    // by value so that it can be changed here.
    for (wchar_t& c : keyword)
        c = lowerAscii(c);
    return line.isCommand(keyword);
}

// The box outlined and the texts written below one another from a fifth of
// its width and a tenth of its height.
void drawLabelledBox(Painter& painter, int colour, const FloatBox& box, const std::vector<std::wstring>& texts)
{
    painter.setPen(colour, 1, false);
    painter.drawBox(box);
    const float x = static_cast<float>(box.x + box.width / 5.0);
    float y = static_cast<float>(box.y + box.height / 10.0);
    for (const std::wstring& text : texts) {
        painter.drawText(text, {x, y});
        // Steps of a fifth of the height: in a box at y 50, 100 high, texts go to 60, 80, 100, 120
        // and 140. A sixth goes to 160, below the box.
        y = static_cast<float>(y + box.height / 5.0);
    }
}

void drawCandidates(Painter& painter, int colour, const FloatBox& box, const std::vector<CharacterCandidate>& candidates)
{
    std::vector<std::wstring> texts;
    for (const CharacterCandidate& c : candidates) {
        // A line-break candidate is shown as a backslash and an n, since the character itself
        // would be invisible between the quotes.
        const std::wstring shown = c.text == L"\n" ? L"\\n" : c.text;
        texts.push_back(L"'" + shown + L"'" + format(" %g\n", static_cast<double>(c.probability)));
    }
    drawLabelledBox(painter, colour, box, texts);
}

void drawRuledLines(Painter& painter, const ActiveBox& current, std::uint64_t count, float first, float gap,
                    float toMid, bool withMid)
{
    painter.setPen(kGrey, 1, false);
    const float left = current.x;
    const float right = current.x + current.width;
    for (std::uint64_t k = 0; k < std::min(count, kMaxRuledLines); ++k) {
        // Computed from the first line each time, so rounding does not add up down the page. With
        // first 100, gap 20 and toMid 5, the third line is at 140 and its mid line at 135.
        const float y = static_cast<float>(first + static_cast<double>(k) * gap);
        painter.drawLine({left, y}, {right, y});
        if (withMid)
            painter.drawLine({left, y - toMid}, {right, y - toMid});
    }
}

// The music commands other than the staff: the record read and the texts
// written in its box.
template <class Record, class Texts>
bool drawMusic(std::wistream& in, bool (*read)(std::wistream&, Record&), Painter& painter, int colour, Texts texts)
{
    // The texts are asked for only after a successful read, so they never see a half-filled
    // record.
    Record record;
    if (!read(in, record))
        return false;
    drawLabelledBox(painter, colour, record.box, texts(record));
    return true;
}

// Gives readElementBox the signature drawMusic expects of a reader.
bool readLedger(std::wistream& in, LedgerLine& line)
{
    return readElementBox(in, line.box);
}

// The first keyword that matches decides, and a command matching none is passed over without
// drawing. The stream must still stand at the line's first argument.
void drawMusicLine(const ScriptLine& line, std::wistream& in, Painter& painter, int colour)
{
    using V = std::vector<std::wstring>;
    if (isMusic(line, addDecorationKeyword()))
        drawMusic<Decoration>(in, readDecoration, painter, colour,
                              [](const Decoration& r) { return V{wordOf(r.symbol), wordOf(r.placement)}; });
    else if (isMusic(line, addBarKeyword()))
        drawMusic<Bar>(in, readBar, painter, colour,
                       [](const Bar& r) { return V{wordOf(r.style), wordOf(r.repeatDirection)}; });
    else if (isMusic(line, addClefKeyword()))
        drawMusic<Clef>(in, readClef, painter, colour, [](const Clef& r) { return V{wordOf(r.symbol)}; });
    else if (isMusic(line, addAccidentalKeyword()))
        drawMusic<Accidental>(in, readAccidental, painter, colour,
                              [](const Accidental& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addTimeSignatureKeyword()))
        drawMusic<TimeSignature>(in, readTimeSignature, painter, colour,
                                 [](const TimeSignature& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addHeadKeyword()))
        drawMusic<Head>(in, readHead, painter, colour, [](const Head& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addStemKeyword()))
        drawMusic<Stem>(in, readStem, painter, colour, [](const Stem& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addBeamKeyword()))
        drawMusic<Beam>(in, readBeam, painter, colour, [](const Beam& r) {
            return V{wordOf(r.placement),
                     format(" %ld %ld ", static_cast<long>(r.leftCount), static_cast<long>(r.rightCount)),
                     wordOf(r.slope)};
        });
    else if (isMusic(line, addDotsKeyword()))
        drawMusic<Dots>(in, readDots, painter, colour,
                        [](const Dots& r) { return V{format("%lu", static_cast<unsigned long>(r.count))}; });
    else if (isMusic(line, addTieOrSlurKeyword()))
        drawMusic<TieOrSlur>(in, readTieOrSlur, painter, colour,
                             [](const TieOrSlur& r) { return V{wordOf(r.placement)}; });
    else if (isMusic(line, addLedgerLineKeyword()))
        drawMusic<LedgerLine>(in, readLedger, painter, colour, [](const LedgerLine&) { return V{L"Ledger line"}; });
    else if (isMusic(line, addRestKeyword()))
        drawMusic<Rest>(in, readRest, painter, colour, [](const Rest& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addArpeggiateKeyword()))
        drawMusic<Arpeggiate>(in, readArpeggiate, painter, colour,
                              [](const Arpeggiate& r) { return V{wordOf(r.type)}; });
    else if (isMusic(line, addTupletBracketKeyword()))
        drawMusic<TupletBracket>(in, readTupletBracket, painter, colour,
                                 [](const TupletBracket& r) { return V{wordOf(r.type)}; });
}

} // namespace

void drawScriptLine(ActiveBox& current, Painter& painter, const ScriptLine& line, const LayoutDrawing& how)
{
    // The position is compared with 0 alone: at 0 both colours are red, at any other value the
    // layoutTab flag decides.
    const int boxColour = how.position == 0 ? kRed : how.layoutTab ? kBlack : kGrey;
    const int symbolColour = how.position == 0 ? kRed : how.layoutTab ? kGreen : kGrey;
    std::wistringstream in = numberInput(line.argumentText());
    if (line.isCommand(L"addactivebox")) {
        FloatBox box;
        // A line that is unreadable or has a negative size leaves the previous active box current,
        // so staves that follow are ruled across that one.
        if (!readActiveBox(in, box) || box.width < 0 || box.height < 0)
            return;
        // Taken over even when boxes are not drawn, since staves need its left and right ends
        // either way.
        current = ActiveBox(box.x, box.y, box.width, box.height);
        if (how.drawBoxes) {
            painter.setPen(boxColour, 1, true);
            painter.drawBox(box);
        }
    } else if (line.isCommand(L"setguidebox")) {
        FloatBox box;
        if (how.drawBoxes && readActiveBox(in, box)) {
            painter.setPen(how.layoutTab ? kBlack : kGrey, 1, false);
            painter.drawBox(box);
        }
    } else if (line.isCommand(L"setguidelines")) {
        GuideLine g;
        // Missing values count as 0. Without a count nothing is drawn; without a gap the lines
        // fall on one another.
        if (how.drawBoxes && readGuideLine(in, g) && !current.isUnset() && g.count.value_or(0) != 0)
            drawRuledLines(painter, current, *g.count, g.firstBaseline.value_or(0), g.gap.value_or(0),
                           g.toMid.value_or(0), true);
    } else if (line.isCommand(L"addcharacter")) {
        InputCharacterObject character;
        if (readCharacterCandidates(in, character))
            drawCandidates(painter, symbolColour, character.box, character.candidates);
    } else if (line.isCommand(L"addkey")) {
        KeyObject key;
        if (readKeyCandidates(in, key))
            drawCandidates(painter, symbolColour, key.box, key.candidates);
    } else if (isMusic(line, addStaffKeyword())) {
        Staff staff;
        // Staves do not depend on drawBoxes, and drawRuledLines makes them grey in every tab.
        if (readStaff(in, staff) && !current.isUnset() && staff.count >= 1)
            drawRuledLines(painter, current, staff.count, staff.top, staff.gap, 0, false);
    } else {
        drawMusicLine(line, in, painter, symbolColour);
    }
}

void drawLayout(const std::vector<const Script*>& frameScripts, const Script& page, Painter& painter,
                const LayoutDrawing& how)
{
    // Saved before the first line is drawn, because the drawing functions set their own pen. Just
    // the colour is kept; the other two pen arguments end as 1 and false.
    const int colour = painter.penColour();
    ActiveBox current;
    // A position other than 0 together with layoutTab off is what yields grey for boxes and
    // symbols alike.
    const LayoutDrawing frameHow{0x7fffffff, how.drawBoxes, false};
    for (const Script* script : frameScripts) {
        if (!script)
            continue;
        for (const ScriptLine& line : *script)
            drawScriptLine(current, painter, line, frameHow);
        painter.setPen(colour, 1, false);
    }
    for (const ScriptLine& line : page)
        drawScriptLine(current, painter, line, how);
    painter.setPen(colour, 1, false);
}

} // namespace quillane
