/*
 * Works out the area that layout lines cover and replays a script line by line. layoutBox asks the
 * provider for the scripts that go in front, then folds their lines and the given script's into
 * one box through uniteLayoutLine. The provider is state shared by the whole program, so setting
 * another one can change the box of an unchanged script.
 */
#include "document/script_layout.h"

#include "document/document_receiver.h"
#include "document/number_text.h"
#include "document/script_values.h"

namespace quillane {

static LayoutScriptsProvider& layoutScriptsProvider()
{
    static LayoutScriptsProvider provider;
    return provider;
}

void setLayoutScriptsProvider(LayoutScriptsProvider provider)
{
    // An empty function takes the provider away again, as layoutScriptsBefore tests it before the
    // call.
    layoutScriptsProvider() = std::move(provider);
}

std::vector<const Script*> layoutScriptsBefore()
{
    const LayoutScriptsProvider& provider = layoutScriptsProvider();
    return provider ? provider() : std::vector<const Script*>();
}

static void uniteLayoutLine(FloatBox& result, const ScriptLine& line, bool includeActiveBoxes)
{
    if (includeActiveBoxes && equalsIgnoringCase(line.command, L"AddActiveBox")) {
        std::wistringstream in = numberInput(line.argumentText());
        FloatBox box;
        // Zero width or height still counts; a negative size, which the reader accepts, must not
        // reach the union.
        if (readActiveBox(in, box) && box.width >= 0.0f && box.height >= 0.0f)
            result.unite(box);
    } else if (equalsIgnoringCase(line.command, L"AddCharacter")) {
        std::wistringstream in = numberInput(line.argumentText());
        FloatBox box;
        std::vector<CharacterCandidate> candidates;
        if (readCharacterCandidates(in, box, candidates) && box.width >= 0.0f && box.height >= 0.0f)
            result.unite(box);
    }
}

FloatBox layoutBox(const Script& script, bool includeActiveBoxes)
{
    FloatBox result;
    for (const Script* before : layoutScriptsBefore())
        if (before)
            for (const ScriptLine& line : *before)
                uniteLayoutLine(result, line, includeActiveBoxes);
    for (const ScriptLine& line : script)
        uniteLayoutLine(result, line, includeActiveBoxes);
    return result;
}

void sendScriptLines(const Script& script, DocumentReceiver& receiver)
{
    for (const ScriptLine& line : script)
        receiver.addCommand(line.toText());
}

} // namespace quillane
