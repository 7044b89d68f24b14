/*
 * Supplies what kinds share: the opening lines of a run, with the engine line ahead of one line
 * per resource directory, and the tree font name from the settings.
 */
#include "recognition/quillane_extension.h"

#include "settings/settings.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

std::vector<ScriptLine> QuillaneExtension::defaultScriptPrologue() const
{
    std::vector<ScriptLine> lines{ScriptLine::fromText(L"LoadDravelinEngine " + getEngineLibraryPath())};
    for (const std::wstring& directory : getResourceDirectories())
        lines.push_back(ScriptLine::fromText(addResDirKeyword() + L" " + directory));
    return lines;
}

std::wstring recognitionTreeFontName()
{
    return getTreeFontName();
}

} // namespace quillane
