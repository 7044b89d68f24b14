// Script lines given as one text (the command line's "--script", a list's
// script for its current file).
#pragma once

#include "document/script.h"

#include <string>

namespace quillane {

// Splits the text at every "|" and line break (two in a row give an empty
// line, a final one none) and puts the lines, in order, after the script's
// lines (append) or before them.
void addScriptText(Script& script, const std::wstring& text, bool append);

} // namespace quillane
