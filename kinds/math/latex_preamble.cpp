/*
 * Builds the fixed opening of a TeX file and, apart from it, the page of one formula; a caller
 * joins the two and adds the document's end itself.
 */
#include "kinds/math/latex_preamble.h"

namespace quillane {

// mathdots and ulem give the writer's "\iddots" and "\sout", which the other
// packages lack.
std::wstring latexPreamble()
{
    return L"\\documentclass{article}\n"
           L"\\usepackage{amsmath}\n"
           L"\\usepackage{amsthm}\n"
           L"\\usepackage{amssymb}\n"
           L"\\usepackage{bm}\n"
           L"\\usepackage{cancel}\n"
           L"\\usepackage{array}\n"
           L"\\usepackage{fourier}\n"
           L"\\usepackage{mathdots}\n"
           L"\\usepackage[normalem]{ulem}\n"
           L"\\pagestyle{empty}\n"
           L"\\begin{document}\n";
}

std::string texPage(std::string_view latex)
{
    // The search text stops before the closing brace so that "align*" counts as well; TeX refuses
    // either environment inside display brackets.
    const bool aligned = latex.find("\\begin{align") != std::string_view::npos;
    std::string page;
    page.reserve(latex.size() + 16);
    page += aligned ? "\n" : "\\[\n";
    page += latex;
    page += aligned ? "\n\\newpage\n" : "\n\\]\n\\newpage\n";
    return page;
}

} // namespace quillane
