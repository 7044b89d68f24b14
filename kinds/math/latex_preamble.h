// The lines that begin every TeX file of a rendered math result, each ended
// by a line feed.
#pragma once

#include <string>

namespace quillane {

std::wstring latexPreamble();

} // namespace quillane
