// Reading settings with a default, and the settings of the main window
// itself: the last folders of its file dialogs, its size and maximized state,
// and the script editor's recent scripts. Each call reads or writes the store
// it is given at once; nothing is kept here.
#pragma once

#include <wx/confbase.h>

#include <optional>
#include <string>
#include <vector>

namespace quillane {

// The stored text with its environment variables ($NAME, ${NAME}) expanded;
// the default, unchanged, when the key is absent.
std::wstring readConfigString(const wxConfigBase& store, const wxString& key, const std::wstring& defaultText);

// The text read as by readConfigString, with the default list joined by ";"
// as its default, split by splitConfigList.
std::vector<std::wstring> readConfigList(const wxConfigBase& store, const wxString& key,
                                         const std::vector<std::wstring>& defaultList);

// The items between ";" in order. An empty item before the first separator or
// between two is kept, empty items after the last text are not, but a text of
// separators alone gives one empty item; the empty text gives none.
std::vector<std::wstring> splitConfigList(const std::wstring& text);
std::wstring joinConfigList(const std::vector<std::wstring>& items);

// The stored text as a decimal integer in the range of int; none when the key
// is absent or its text is no such integer.
std::optional<int> readConfigInteger(const wxConfigBase& store, const wxString& key);
// The number the stored text begins with (0 when it begins with none); none
// when the key is absent.
std::optional<double> readConfigNumber(const wxConfigBase& store, const wxString& key);

// Booleans are written as "1" and "0".
void writeConfigFlag(wxConfigBase& store, const wxString& key, bool value);

// The last folders of the file dialogs; empty by default, except the
// resource folder, whose default is the first existing resource directory.
std::wstring getLastOpenedInkDir(const wxConfigBase& store);
std::wstring getLastOpenedResDir(const wxConfigBase& store);
std::wstring getLastOpenedScriptDir(const wxConfigBase& store);
std::wstring getLastSavedInkDir(const wxConfigBase& store);
void setLastOpenedInkDir(wxConfigBase& store, const std::wstring& dir);
void setLastOpenedResDir(wxConfigBase& store, const std::wstring& dir);
void setLastOpenedScriptDir(wxConfigBase& store, const std::wstring& dir);
void setLastSavedInkDir(wxConfigBase& store, const std::wstring& dir);

struct FramePosition {
    int x;
    int y;
};
struct FrameSize {
    int width;
    int height;
};
// The stored frame size; 400 x 300 unless "x", "y", "width" and "height" all
// hold integers (the position is written but never restored).
FrameSize readFrameGeometry(const wxConfigBase& store);
void writeFrameGeometry(wxConfigBase& store, FramePosition position, FrameSize size);
bool getMaximize(const wxConfigBase& store);
void setMaximize(wxConfigBase& store, bool maximized);

// The script editor's recent scripts live in the group "/Recognition_Script";
// the store's current path is "/" again afterwards, whatever happens.
class ScriptHistoryGroup {
public:
    explicit ScriptHistoryGroup(wxConfigBase& store);
    ~ScriptHistoryGroup();
    ScriptHistoryGroup(const ScriptHistoryGroup&) = delete;
    ScriptHistoryGroup& operator=(const ScriptHistoryGroup&) = delete;

private:
    wxConfigBase& store_;
};

// History is the toolkit's recent-file list (wxFileHistory), which loads and
// saves itself; a template so that these settings need no window library.
template <class History>
void loadScriptHistory(wxConfigBase& store, History& history)
{
    const ScriptHistoryGroup group(store);
    history.Load(store);
}

template <class History>
void saveScriptHistory(wxConfigBase& store, History& history)
{
    const ScriptHistoryGroup group(store);
    history.Save(store);
}

} // namespace quillane
