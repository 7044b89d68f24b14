// The script lines of the page layout as the layout commands write and find
// them: an active box ("AddActiveBox x y width height"), its guide box
// ("SetGuideBox ...") and its guide lines ("SetGuideLines ..."). The guide
// lines of a box are the lines after its "AddActiveBox" line up to the next
// one, its block: boxes pasted side by side share guide-line texts, and a
// command must edit its own box's lines.
#pragma once

#include "document/script.h"
#include "recognition/layout_values.h"

#include <optional>
#include <string>

namespace quillane {

// "%d" for a whole value within the int range, else "%.2f" (classic).
std::wstring layoutNumberText(float value);
std::wstring activeBoxLineText(const FloatBox& box);
std::wstring guideBoxLineText(const FloatBox& box);
// "SetGuideLines count firstBaseline gap", then toMid, toAsc and toDesc up to
// the first one absent; none without a count, firstBaseline or gap.
std::optional<std::wstring> guideLinesLineText(const GuideLine& line);

// A line holds a box or guide line when its command word is the layout
// command's (letter case aside) and its numbers, written as the commands
// write them, read alike: a line typed as "10.0" or "30.456" holds the box
// whose line would read "10" or "30.46".
struct BoxBlock {
    Script::iterator line;   // the first line of the box; end() when none holds it
    Script::iterator first;  // the lines searched for the box's guides: its
    Script::iterator last;   // block, or the whole script when the box has no line
};
BoxBlock findBoxBlock(Script& script, const FloatBox& box);
Script::iterator findGuideBoxLine(Script::iterator first, Script::iterator last, const FloatBox& guideBox);
Script::iterator findGuideLinesLine(Script::iterator first, Script::iterator last, const GuideLine& guideLine);

// Keeps the line's command word and takes the arguments of the text.
void replaceArguments(ScriptLine& line, const std::wstring& text);

// Removes, each when found in the box's block: the line of its first guide
// box, the line of each of its guide lines, then the box's own line. Other
// lines of the block (its resources) stay.
void removeActiveBoxLines(Script& script, const ActiveBox& box);

// The active box of the script that holds the box (exact) or whose whole-unit
// cells overlap the box's (right and bottom edges excluded), with the guide
// boxes and guide lines of its block; the unset box when there is none.
ActiveBox activeBoxInScript(const Script& script, const FloatBox& box, bool exact);
// The first guide box of an active box's block whose whole-unit cells overlap
// the box's; the unset box when there is none.
GuideBox guideBoxInScript(const Script& script, const FloatBox& box);

} // namespace quillane
