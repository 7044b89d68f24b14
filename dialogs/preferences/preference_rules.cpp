/*
 * Turns the text of preference fields into verdicts and usable values, with no window involved.
 * Path checks take the text against the application directory and look for it on disk; the error
 * functions wrap these checks and return either nothing or a message ready to show. Numbers must
 * be read to their last character before a range is applied. The filter functions build the
 * wildcard strings that file choosers take. Nothing is kept between calls, so they need no order.
 */
#include "dialogs/preferences/preference_rules.h"

#include "settings/application_directory.h"
#include "settings/platform_names.h"
#include "settings/settings.h"
#include "document/number_text.h"

#include <wx/filename.h>

#include <cmath>
#include <cwctype>

namespace quillane {

namespace {

wxFileName fromApplicationDirectory(const std::wstring& path)
{
    wxFileName name(wxString{path});
    // Environment variables in the text stay as typed, since the flags don't ask for their
    // expansion.
    if (!name.IsAbsolute())
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE,
                       wxString(getApplicationDirectory()));
    return name;
}

std::wstring lowered(const std::wstring& text)
{
    std::wstring result = text;
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return result;
}

} // namespace

bool isExistingDirectory(const std::wstring& path)
{
    return existingDirectory(path, getApplicationDirectory()).has_value();
}

bool isExistingFile(const std::wstring& path)
{
    return fromApplicationDirectory(path).FileExists();
}

std::wstring absoluteFromApplicationDirectory(const std::wstring& path)
{
    return fromApplicationDirectory(path).GetFullPath().ToStdWstring();
}

std::wstring relativeToApplicationDirectory(const std::wstring& path)
{
    wxFileName name(wxString{path});
    // A path with no relative form, such as one on another volume, is left as it was, so the full
    // path comes back.
    name.MakeRelativeTo(wxString(getApplicationDirectory()));
    return name.GetFullPath().ToStdWstring();
}

std::optional<std::wstring> directoryError(const std::wstring& text)
{
    if (isExistingDirectory(text))
        return std::nullopt;
    return L"Directory " + text + L" doesn't exist";
}

std::optional<std::wstring> fileError(const std::wstring& label, const std::wstring& text)
{
    if (isExistingFile(text))
        return std::nullopt;
    return label + L":" + L" file " + text + L" doesn't exist";
}

std::optional<std::wstring> directoryListError(const std::wstring& label, const std::vector<std::wstring>& entries)
{
    // An empty list passes. The search stops at the first bad entry, so later ones are reported
    // only once that one is put right.
    for (const std::wstring& entry : entries)
        if (!isExistingDirectory(entry))
            return label + L":" + L" directory " + entry + L" doesn't exist";
    return std::nullopt;
}

std::optional<std::wstring> fileListError(const std::wstring& label, const std::vector<std::wstring>& entries)
{
    for (const std::wstring& entry : entries)
        if (std::optional<std::wstring> message = fileError(label, entry))
            return message;
    return std::nullopt;
}

std::optional<double> wholeNumber(const std::wstring& text)
{
    std::wistringstream in = numberInput(text);
    double value = 0;
    if (!(in >> value) || !std::isfinite(value))
        return std::nullopt;
    // Reading stops at the first character that can't belong to the number: "12;5" yields 12 and
    // leaves ";5", so the text is refused rather than cut short.
    if (in.peek() != std::char_traits<wchar_t>::eof())
        return std::nullopt;
    return value;
}

std::optional<std::wstring> doubleError(const std::wstring& text, double minimum, double maximum)
{
    const std::optional<double> value = wholeNumber(text);
    if (!value)
        return L"Can't convert " + text + L" to double type";
    // Both bounds are allowed values themselves.
    if (*value < minimum || *value > maximum)
        return L"Value must be between " + formatFixed(minimum) + L" " + formatFixed(maximum);
    return std::nullopt;
}

int choiceIndex(const std::vector<std::wstring>& choices, const std::wstring& text)
{
    const std::wstring wanted = lowered(text);
    // When two choices differ only in letter case, the first one wins.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (lowered(choices[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

std::wstring chooserFilter(const std::wstring& filter)
{
    std::wstring result;
    std::size_t start = 0;
    // Labels are the even fields and are copied unchanged: "All (*.*)|*.*" becomes "All (*.*)|*".
    for (int field = 0;; ++field) {
        const std::size_t bar = filter.find(L'|', start);
        std::wstring part = filter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start);
        // Patterns are the odd fields, separated among themselves by ";".
        if (field % 2 == 1) {
            std::wstring patterns;
            std::size_t from = 0;
            for (;;) {
                const std::size_t semicolon = part.find(L';', from);
                std::wstring pattern = part.substr(from, semicolon == std::wstring::npos ? std::wstring::npos
                                                                                         : semicolon - from);
                // Only a pattern that is exactly "*.*" is replaced, so "*.txt;*.*" becomes
                // "*.txt;*".
                patterns += pattern == L"*.*" ? L"*" : pattern;
                if (semicolon == std::wstring::npos)
                    break;
                patterns += L';';
                from = semicolon + 1;
            }
            part = patterns;
        }
        result += part;
        if (bar == std::wstring::npos)
            break;
        result += L'|';
        start = bar + 1;
    }
    return result;
}

std::wstring engineLibraryFilter()
{
    // The extension must come without its dot, which is added below: "so" gives the pattern
    // "*.so". Widening it character by character suits plain ASCII only.
    const std::string e = sharedLibraryExtension();
    const std::wstring extension(e.begin(), e.end());
    return L"Dravelin Engine library (*." + extension + L")|*." + extension + L"|All (*)|*";
}

} // namespace quillane
