// What the preference pages decide without a window: the checks of the field
// editors and their messages, paths taken against the application directory,
// the choosers' filters, and whether a chosen engine library would load.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillane {

// The path as a directory (or file), taken against the application
// directory unless absolute, names one that exists. The empty text names the
// root folder. A directory is not a file.
bool isExistingDirectory(const std::wstring& path);
bool isExistingFile(const std::wstring& path);

// The path taken against the application directory unless absolute, with
// "." and ".." resolved.
std::wstring absoluteFromApplicationDirectory(const std::wstring& path);
// The absolute path made relative to the application directory.
std::wstring relativeToApplicationDirectory(const std::wstring& path);

// The messages of the failed checks; none when the value passes.
std::optional<std::wstring> directoryError(const std::wstring& text);
std::optional<std::wstring> fileError(const std::wstring& label, const std::wstring& text);
// The first entry, from the top, that is no existing directory (file).
std::optional<std::wstring> directoryListError(const std::wstring& label, const std::vector<std::wstring>& entries);
std::optional<std::wstring> fileListError(const std::wstring& label, const std::vector<std::wstring>& entries);
std::optional<std::wstring> doubleError(const std::wstring& text, double minimum, double maximum);

// The whole text read as a number the classic way; none when anything is
// left over or it is no finite number.
std::optional<double> wholeNumber(const std::wstring& text);

// The index of the choice equal to the text, letter case aside; -1 for none.
int choiceIndex(const std::vector<std::wstring>& choices, const std::wstring& text);

// A chooser filter whose "*.*" patterns become "*": on this system "*.*"
// hides the files without a dot.
std::wstring chooserFilter(const std::wstring& filter);

// The engine page's filter: engine libraries, then all files.
std::wstring engineLibraryFilter();

} // namespace quillane
