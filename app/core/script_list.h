// The ".script_list" companion of a list file: page scripts for the files of
// the list, in list order, and at most one session script.
#pragma once

#include "document/script.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

struct ScriptList {
    // Block k is the page script of list file k.
    std::vector<Script> fileScripts;
    // The last block marked "SESSION CODE", when one held lines.
    std::optional<Script> sessionScript;
};

// Blocks end at lines that begin with 20 slashes (the rest of such a line is
// dropped) and at the end; empty blocks take no place. Lines are UTF-8.
ScriptList readScriptList(std::istream& in);

// The companion's path: the list's path followed by ".script_list".
std::wstring scriptListPath(const std::wstring& listPath);

} // namespace quillane
