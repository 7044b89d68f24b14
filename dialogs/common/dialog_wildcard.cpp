/*
 * Rewrites a filter by splitting it at the bars and passing only its pattern pieces on to be split
 * again at the semicolons; labels and separators come out unchanged.
 */
#include "dialogs/common/dialog_wildcard.h"

namespace quillane {

namespace {

// One pattern list: patterns separated by ";".
std::wstring adaptPatterns(const std::wstring& patterns)
{
    std::wstring adapted;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = patterns.find(L';', start);
        const std::wstring pattern = patterns.substr(start, end == std::wstring::npos ? end : end - start);
        // Only a pattern that is exactly "*.*" changes: "*.*;*.png" becomes "*;*.png".
        adapted += pattern == L"*.*" ? L"*" : pattern;
        if (end == std::wstring::npos)
            return adapted;
        adapted += L';';
        start = end + 1;
    }
}

} // namespace

std::wstring toolkitWildcard(const std::wstring& filter)
{
    if (filter.find(L'|') == std::wstring::npos)
        return adaptPatterns(filter);
    std::wstring adapted;
    std::size_t start = 0;
    // The first piece is a label, so "All (*.*)|*.*" becomes "All (*.*)|*" and the label keeps its
    // text.
    bool pattern = false;
    while (true) {
        const std::size_t end = filter.find(L'|', start);
        const std::wstring piece = filter.substr(start, end == std::wstring::npos ? end : end - start);
        adapted += pattern ? adaptPatterns(piece) : piece;
        if (end == std::wstring::npos)
            return adapted;
        adapted += L'|';
        start = end + 1;
        pattern = !pattern;
    }
}

} // namespace quillane
