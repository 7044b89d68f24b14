/*
 * Compares extension texts and picks the list neighbour of a reader's current file.
 */
#include "document/path_queries.h"

namespace quillane {

bool extensionEquals(const wchar_t* text, const std::wstring& other)
{
    return other == (text ? text : L"");
}

std::wstring neighbourPath(const DirReader& reader)
{
    const std::vector<std::wstring>& files = reader.files();
    const long count = static_cast<long>(files.size());
    // Signed positions let index 0 have -1 as its previous, which the range test rejects.
    const long next = static_cast<long>(reader.index()) + 1;
    const long previous = static_cast<long>(reader.index()) - 1;
    if (next >= 0 && next < count)
        return files[static_cast<std::size_t>(next)];
    if (previous >= 0 && previous < count)
        return files[static_cast<std::size_t>(previous)];
    return std::wstring();
}

} // namespace quillane
