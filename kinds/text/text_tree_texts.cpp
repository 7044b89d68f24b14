/*
 * Turns candidate flags, scores and ink ranges into the strings of tree items, and tests whether
 * one list of ranges lies within another. The functions keep no state and build on each other:
 * flag names go into the details, and the details go in brackets behind a label, also in a
 * result's summary.
 */
#include "kinds/text/text_tree_texts.h"

#include "kinds/text/text_labels.h"
#include "document/number_text.h"
#include "recognition/engine_input_ranges.h"

#include <array>
#include <tuple>

namespace quillane {

namespace {

constexpr std::array<const wchar_t*, 10> kFlagNames{L"omitted",  L"superfluous",    L"substituted", L"unknown",
                                                    L"erased",   L"emphasized",     L"out_of_lexicon",
                                                    L"partial",  L"completed",      L"predicted"};

std::wstring compactRange(const qzInputRange& r)
{
    return std::to_wstring(r.firstUnit) + L":" + std::to_wstring(r.firstStroke) + L":" + std::to_wstring(r.firstPoint)
        + L"-" + std::to_wstring(r.lastUnit) + L":" + std::to_wstring(r.lastStroke) + L":"
        + std::to_wstring(r.lastPoint);
}

// Tuples compare the unit first, then the stroke, then the point, so 0:2:90 comes before 0:3:0
// although its point number is higher.
auto start(const qzInputRange& r)
{
    return std::tuple(r.firstUnit, r.firstStroke, r.firstPoint);
}
auto end(const qzInputRange& r)
{
    return std::tuple(r.lastUnit, r.lastStroke, r.lastPoint);
}

} // namespace

std::wstring candidateFlagsText(std::int32_t flags)
{
    std::wstring text;
    // -1 has every bit set, so without this return it would list all ten names.
    if (flags == -1)
        return text;
    // The place in kFlagNames is the bit number, so the names must keep their order: flags of 5,
    // bits 0 and 2, give "omitted, substituted". Bits from 10 up are ignored.
    for (std::size_t bit = 0; bit < kFlagNames.size(); ++bit) {
        if ((static_cast<std::uint32_t>(flags) & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += L", ";
        text += kFlagNames[bit];
    }
    return text;
}

std::wstring candidateDetailsText(std::int32_t flags, float spellingDistortionRatio, float normalizedScore)
{
    std::wstring details;
    if (const std::wstring names = candidateFlagsText(flags); !names.empty())
        details += L"flags: " + names + L" -- ";
    // Truncated as the engine's ratio is shown everywhere; a ratio too large
    // for an int is no percentage anyone reads.
    if (spellingDistortionRatio > 0 && spellingDistortionRatio < 2e7f)
        details += L"sdr: " + std::to_wstring(static_cast<int>(spellingDistortionRatio * 100)) + L"%, ";
    // Comes last and unconditionally, so the text never ends in a separator: flags 5, ratio 0.5
    // and score 0.25 give "flags: omitted, substituted -- sdr: 50%, nrs: 0.25".
    details += L"nrs: " + formatFixed(normalizedScore, 2);
    return details;
}

std::wstring detailedItemText(std::wstring_view label, std::wstring_view details)
{
    return std::wstring(label) + L"    (" + std::wstring(details) + L")";
}

std::wstring inputRangesItemText(const std::vector<qzInputRange>& ranges)
{
    return ranges.empty() ? std::wstring() : engineInputRangeText(ranges);
}

std::wstring formatSegmentRanges(const std::vector<qzInputRange>& ranges)
{
    std::wstring text;
    for (const qzInputRange& r : ranges) {
        if (!text.empty())
            text += L",";
        text += compactRange(r);
    }
    return text;
}

std::wstring textSummaryText(std::wstring_view label, std::wstring_view details)
{
    if (label.empty())
        return L"  <No recognition result>";
    return detailedItemText(L"\"" + withVisibleBlanks(label) + L"\"", details);
}

bool rangesInside(const std::vector<qzInputRange>& inner, const std::vector<qzInputRange>& outer)
{
    for (const qzInputRange& a : inner) {
        bool inside = false;
        // One outer range must cover the inner one alone: 0:0:0-0:3:9 is not inside the pair
        // 0:0:0-0:1:9 and 0:2:0-0:3:9.
        for (const qzInputRange& b : outer)
            inside = inside || (start(b) <= start(a) && end(a) <= end(b));
        if (!inside)
            return false;
    }
    return true;
}

} // namespace quillane
