/*
 * Reads a list's companion as blocks of script lines and forms its path. Lines gather in one block
 * until a separator or the end of the input files it as a page or session script.
 */
#include "app/core/script_list.h"

#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <string_view>

namespace quillane {

namespace {

constexpr std::string_view kSeparator = "////////////////////";
constexpr std::string_view kSessionMark = "SESSION CODE";

} // namespace

ScriptList readScriptList(std::istream& in)
{
    ScriptList list;
    Script block;
    bool session = false;
    const auto endBlock = [&] {
        if (!block.empty()) {
            if (session)
                list.sessionScript = std::move(block);
            else
                list.fileScripts.push_back(std::move(block));
        }
        // A moved-from script has no promised content, so a fresh one starts the next block.
        block = Script();
        session = false;
    };
    std::string line;
    while (readTextLine(in, line)) {
        if (line.starts_with(kSeparator))
            endBlock();
        else if (line == kSessionMark)
            session = true;
        else
            block.append(ScriptLine::fromText(widenUtf8(line)));
    }
    endBlock();
    return list;
}

std::wstring scriptListPath(const std::wstring& listPath)
{
    return listPath + L".script_list";
}

} // namespace quillane
