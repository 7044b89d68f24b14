// The lines that begin every TeX file of a rendered math result, each ended
// by a line feed, and the page of one formula that follows them.
#pragma once

#include <string>
#include <string_view>

namespace quillane {

std::wstring latexPreamble();

// The formula (UTF-8) in display brackets, or as it stands when it holds an
// "align" environment, which makes its display itself; then "\newpage".
// Each line ended by a line feed.
std::string texPage(std::string_view latex);

} // namespace quillane
