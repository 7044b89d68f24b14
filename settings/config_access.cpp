/*
 * Turns the text entries of a configuration store into typed values and writes them back. Reads
 * end in readConfigString, readConfigInteger, readConfigNumber or readWithDefault, and lists pass
 * through a join and split on ";". The window's settings build on these with fixed keys. Those
 * keys are relative, so they need the store's current path to be "/", which the script history
 * group changes for its lifetime.
 */
#include "settings/config_access.h"

#include "settings/settings.h"
#include "document/number_text.h"

#include <climits>

namespace quillane {

namespace {

std::wstring readWithDefault(const wxConfigBase& store, const wxString& key, const std::wstring& defaultText)
{
    // This read expands the default's variables too.
    return store.Read(key, wxString(defaultText)).ToStdWstring();
}

} // namespace

std::wstring readConfigString(const wxConfigBase& store, const wxString& key, const std::wstring& defaultText)
{
    // Read reports whether the key exists, so a stored empty text is returned as it is, and only
    // an absent key gives the default, whose variables stay unexpanded.
    wxString value;
    return store.Read(key, &value) ? value.ToStdWstring() : defaultText;
}

// Nothing escapes a ";" inside an item, so an item that holds one comes back from splitConfigList
// as two.
std::wstring joinConfigList(const std::vector<std::wstring>& items)
{
    std::wstring text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += L';';
        text += items[k];
    }
    return text;
}

std::vector<std::wstring> splitConfigList(const std::wstring& text)
{
    std::vector<std::wstring> items;
    if (text.empty())
        return items;
    // The text "a;;b;" is cut into "a", "", "b" and ""; the last empty item is then dropped below,
    // leaving three.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L';', start);
        items.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    // Stopping at one item is what makes ";;" give a single empty item instead of an empty list.
    while (items.size() > 1 && items.back().empty())
        items.pop_back();
    return items;
}

std::vector<std::wstring> readConfigList(const wxConfigBase& store, const wxString& key,
                                         const std::vector<std::wstring>& defaultList)
{
    return splitConfigList(readConfigString(store, key, joinConfigList(defaultList)));
}

std::optional<int> readConfigInteger(const wxConfigBase& store, const wxString& key)
{
    wxString text;
    long value = 0;
    // ToLong must consume the whole text, so "12px" gives none. A long can be wider than an int,
    // so 3000000000 parses but is turned away by the range check before the cast.
    if (!store.Read(key, &text) || !text.ToLong(&value) || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> readConfigNumber(const wxConfigBase& store, const wxString& key)
{
    wxString text;
    if (!store.Read(key, &text))
        return std::nullopt;
    // A key that is present always gives a value here, so a caller's own default applies to an
    // absent key alone.
    return leadingNumber(text.ToStdWstring()).value_or(0.0);
}

void writeConfigFlag(wxConfigBase& store, const wxString& key, bool value)
{
    store.Write(key, wxString(value ? "1" : "0"));
}

std::wstring getLastOpenedInkDir(const wxConfigBase& store)
{
    return readWithDefault(store, "LastOpenedInkDir", std::wstring());
}

std::wstring getLastOpenedResDir(const wxConfigBase& store)
{
    // The list is read and its folders are looked up on the disk at each call, even when a last
    // folder is stored.
    const std::vector<std::wstring> directories =
        existingResourceDirectories(readConfigList(store, "ResourceDirectories", defaultResourceDirectories()));
    return readWithDefault(store, "LastOpenedResDir", directories.empty() ? std::wstring() : directories.front());
}

std::wstring getLastOpenedScriptDir(const wxConfigBase& store)
{
    return readWithDefault(store, "LastOpenedScriptDir", std::wstring());
}

std::wstring getLastSavedInkDir(const wxConfigBase& store)
{
    return readWithDefault(store, "LastSavedInkDir", std::wstring());
}

void setLastOpenedInkDir(wxConfigBase& store, const std::wstring& dir)
{
    store.Write("LastOpenedInkDir", wxString(dir));
}

void setLastOpenedResDir(wxConfigBase& store, const std::wstring& dir)
{
    store.Write("LastOpenedResDir", wxString(dir));
}

void setLastOpenedScriptDir(wxConfigBase& store, const std::wstring& dir)
{
    store.Write("LastOpenedScriptDir", wxString(dir));
}

void setLastSavedInkDir(wxConfigBase& store, const std::wstring& dir)
{
    store.Write("LastSavedInkDir", wxString(dir));
}

FrameSize readFrameGeometry(const wxConfigBase& store)
{
    const FrameSize fallback{400, 300};
    std::optional<int> values[4];
    // The order of the keys fixes the indices used in the result: 2 is the width and 3 the height.
    const char* const keys[4] = {"x", "y", "width", "height"};
    for (int k = 0; k < 4; ++k) {
        values[k] = readConfigInteger(store, keys[k]);
        if (!values[k])
            return fallback;
    }
    return {*values[2], *values[3]};
}

// All four keys have to be written: readFrameGeometry falls back to its fixed size when even "x"
// or "y" is absent.
void writeFrameGeometry(wxConfigBase& store, FramePosition position, FrameSize size)
{
    store.Write("x", static_cast<long>(position.x));
    store.Write("y", static_cast<long>(position.y));
    store.Write("width", static_cast<long>(size.width));
    store.Write("height", static_cast<long>(size.height));
}

bool getMaximize(const wxConfigBase& store)
{
    const std::optional<int> value = readConfigInteger(store, "Maximize");
    return value && *value != 0;
}

void setMaximize(wxConfigBase& store, bool maximized)
{
    writeConfigFlag(store, "Maximize", maximized);
}

ScriptHistoryGroup::ScriptHistoryGroup(wxConfigBase& store) : store_(store)
{
    // The history's own relative keys now fall into this group.
    store_.SetPath("/Recognition_Script");
}

ScriptHistoryGroup::~ScriptHistoryGroup()
{
    // Without this, later reads of keys such as "Maximize" would look inside the script group.
    store_.SetPath("/");
}

} // namespace quillane
