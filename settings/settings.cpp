/*
 * Answers each program setting by its key from the installed store, falling back to a built-in or
 * computed default when there is no store or no usable entry. Getters ask for the store at each
 * call, so a written value is seen by the next read. The small typed helpers at the top carry
 * nearly all the traffic. Beyond that, folder settings are checked or made absolute, and changing
 * the extension drives the callbacks given to setKindSwitch. Computed defaults and the engine path
 * live in process-wide state.
 */
#include "settings/settings.h"

#include "settings/application_directory.h"
#include "settings/config_access.h"
#include "settings/config_store.h"
#include "settings/platform_names.h"
#include "document/file_streams.h"
#include "document/number_text.h"
#include "document/path_functions.h"
#include "document/utf8_text.h"

#include <wx/filename.h>

#include <algorithm>
#include <map>

namespace quillane {

namespace {

// Empty until computeDefaultEngineLibraryPath has run.
std::wstring engineDefault;

// The object is made on first use, so it is ready even for a caller that runs during static
// initialization.
KindSwitch& installedKindSwitch()
{
    static KindSwitch kindSwitch;
    return kindSwitch;
}

// The keys are ASCII: widened as such, not through the locale's converter,
// which costs as much as the lookup (results read some settings each).
wxString settingKey(const char* key)
{
    return wxString::FromAscii(key);
}

// Any integer but 0 counts as true. A text such as "true" is no integer and gives the default, not
// false.
bool readBool(const char* key, bool defaultValue)
{
    const wxConfigBase* store = settingsStore();
    const std::optional<int> value = store ? readConfigInteger(*store, settingKey(key)) : std::nullopt;
    return value ? *value != 0 : defaultValue;
}

int readInt(const char* key, int defaultValue)
{
    const wxConfigBase* store = settingsStore();
    return store ? readConfigInteger(*store, settingKey(key)).value_or(defaultValue) : defaultValue;
}

// The default stands in for an absent key or a missing store only; a stored text that begins with
// no number reads as 0.
double readDouble(const char* key, double defaultValue)
{
    const wxConfigBase* store = settingsStore();
    return store ? readConfigNumber(*store, settingKey(key)).value_or(defaultValue) : defaultValue;
}

std::wstring readText(const char* key, const std::wstring& defaultText)
{
    const wxConfigBase* store = settingsStore();
    return store ? readConfigString(*store, settingKey(key), defaultText) : defaultText;
}

void writeText(const char* key, const std::wstring& text)
{
    if (wxConfigBase* store = settingsStore())
        store->Write(settingKey(key), wxString(text));
}

void writeBool(const char* key, bool value)
{
    if (wxConfigBase* store = settingsStore())
        writeConfigFlag(*store, settingKey(key), value);
}

// Margins are read as numbers and not through readInt, which would refuse a stored "2.5" and
// answer its default.
int readMargin(const char* key)
{
    return saturatingTruncate(readDouble(key, 0.0));
}

} // namespace

bool getEnableSoftAliasing()
{
    return readBool("EnableSoftAliasing", false);
}

int getPressureFactor()
{
    return readInt("PressureFactor", 1);
}

int getSmoothingFactor()
{
    return readInt("SmoothingFactor", 1);
}

int getLeftMarginFactor()
{
    return readMargin("LeftMarginFactor");
}

int getRightMarginFactor()
{
    return readMargin("RightMarginFactor");
}

int getTopMarginFactor()
{
    return readMargin("TopMarginFactor");
}

int getBottomMarginFactor()
{
    return readMargin("BottomMarginFactor");
}

bool getWrapLinesInRecognitionTextEditor()
{
    return readBool("WrapLinesInRecognitionTextEditor", false);
}

void computeDefaultEngineLibraryPath()
{
    // With this build's names the result is "../../../engine/bin/lin-x64/libDravelinEngine.so".
    engineDefault = widenUtf8("../../../engine/bin/" + platformName() + "-" + platformArchitecture() + "/"
                              + sharedLibraryFileName("DravelinEngine"));
}

// This returns what was computed last and computes nothing itself, so
// computeDefaultEngineLibraryPath or getEngineLibraryPath has to be called before it.
const std::wstring& defaultEngineLibraryPath()
{
    return engineDefault;
}

std::wstring getEngineLibraryPath()
{
    computeDefaultEngineLibraryPath();
    return readText("DravelinEngine", engineDefault);
}

// The path is relative; existingResourceDirectories resolves it against the application directory.
const std::vector<std::wstring>& defaultResourceDirectories()
{
    static const std::vector<std::wstring> directories{L"../../../resources"};
    return directories;
}

// Accepts only paths that need no normalizing: "/a/b" and "/a/b/" pass, as does "/", while
// "/a//b", "/a/../b" and "a/b" do not. A single final slash passes because the loop ends before it
// would see an empty part.
bool isPlainAbsolutePath(std::wstring_view path)
{
    if (path.empty() || path.front() != L'/')
        return false;
    for (std::size_t start = 1; start < path.size();) {
        const std::size_t end = std::min(path.find(L'/', start), path.size());
        const std::wstring_view part = path.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

// A folder that is found comes back absolute and ending in "/", whichever branch finds it. With
// the base "/opt/app/bin/x", the item "../../../resources" becomes "/opt/resources/" if that
// folder exists.
std::optional<std::wstring> existingDirectory(const std::wstring& item, const std::wstring& base)
{
    // Such a path is only looked up on the disk: the toolkit's parsing of
    // it cost more than the look, and every run checks its folders.
    if (isPlainAbsolutePath(item)) {
        const std::optional<std::string> name = systemPath(item);
        if (!name || !isDirectory(name->c_str()))
            return std::nullopt;
        return item.back() == L'/' ? item : item + L'/';
    }
    // The added slash makes the toolkit take the last part as a folder and not as a file name.
    wxFileName directory(wxString(item + L"/"));
    if (!directory.IsAbsolute())
        directory.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxString(base));
    if (!directory.DirExists())
        return std::nullopt;
    return directory.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).ToStdWstring();
}

// Missing folders are dropped silently, the order of the others is kept, and duplicates stay.
// getLastOpenedResDir relies on that order when it takes the first one.
std::vector<std::wstring> existingResourceDirectories(const std::vector<std::wstring>& items)
{
    const std::wstring applicationDirectory = getApplicationDirectory();
    std::vector<std::wstring> directories;
    for (const std::wstring& item : items)
        if (std::optional<std::wstring> directory = existingDirectory(item, applicationDirectory))
            directories.push_back(std::move(*directory));
    return directories;
}

std::vector<std::wstring> getResourceDirectories()
{
    const wxConfigBase* store = settingsStore();
    return existingResourceDirectories(store ? readConfigList(*store, "ResourceDirectories", defaultResourceDirectories())
                                             : defaultResourceDirectories());
}

std::wstring getRecognitionPreferences()
{
    return readText("RecognitionPreferences", std::wstring());
}

void setRecognitionPreferences(const std::wstring& script)
{
    writeText("RecognitionPreferences", script);
}

std::wstring getDefaultExtensionName()
{
    return L"Text";
}

std::wstring getCurrentExtensionName()
{
    return readText("QuillaneExtension", getDefaultExtensionName());
}

// An unregistered name, or an absent kindNames callback, returns false and leaves the setting and
// the window as they were. Otherwise the name is stored first, then the kind is activated, and the
// frame is rebuilt last.
bool setCurrentExtensionName(const std::wstring& name)
{
    const KindSwitch& kinds = installedKindSwitch();
    const std::vector<std::wstring> names = kinds.kindNames ? kinds.kindNames() : std::vector<std::wstring>();
    const bool registered = std::any_of(names.begin(), names.end(), [&name](const std::wstring& candidate) {
        // The comparison ignores case, yet the name is stored in the caller's spelling, not the
        // registered one.
        return wxString(candidate).IsSameAs(wxString(name), false);
    });
    if (!registered)
        return false;
    writeText("QuillaneExtension", name);
    // The kind is activated from the setting as read back, so without a store this passes the
    // default name and not the one given.
    if (kinds.activateKind)
        kinds.activateKind(getCurrentExtensionName());
    if (kinds.rebuildFrame)
        kinds.rebuildFrame();
    return true;
}

std::wstring defaultInkMoveDestinationDir()
{
    return L"undefined_directory";
}

namespace {

// Defaults found while the program runs, by setting key. They are kept apart from the store, so
// they never reach the configuration file from here.
std::map<std::string, std::wstring>& computedDefaults()
{
    static std::map<std::string, std::wstring> defaults;
    return defaults;
}

} // namespace

std::wstring computedDefault(const std::string& key)
{
    // A lookup with find adds no entry for an unknown key, as operator[] would.
    const auto found = computedDefaults().find(key);
    return found == computedDefaults().end() ? std::wstring() : found->second;
}

// A later value replaces the earlier one and shows at the next read, since the getters look it up
// each time.
void setComputedDefault(const std::string& key, const std::wstring& value)
{
    computedDefaults()[key] = value;
}

std::wstring defaultMuseScoreExecutable()
{
    return std::wstring();
}

std::wstring defaultTemporaryDirectory()
{
    // The folder's bytes are UTF-8 like every other path here.
    return widenUtf8(temporaryDirectory());
}

bool isLaTeXRenderingEnabled()
{
    return readBool("LaTeXRendering", true);
}

bool isLaTeXExecutionHidden()
{
    return readBool("HideLaTeXExecution", false);
}

// A stored text wins over the computed default even when it is empty; the result is empty too when
// neither was ever set.
std::wstring getLaTeXExecutable()
{
    return readText("LaTeXExecutable", computedDefault("LaTeXExecutable"));
}

std::wstring getDvipngExecutable()
{
    return readText("DvipngExecutable", computedDefault("DvipngExecutable"));
}

std::wstring getLaTeXTemporaryDirectory()
{
    return readText("LaTeXTemporaryDirectory", defaultTemporaryDirectory());
}

bool isMusicRenderingEnabled()
{
    return readBool("RenderMusic", false);
}

std::wstring getMuseScoreExecutable()
{
    return readText("MuseScoreExecutable", defaultMuseScoreExecutable());
}

std::wstring getMusicTemporaryDirectory()
{
    // The default folder is fixed at the first call, so a later change of TEMP does not reach it,
    // unlike the LaTeX and Inkscape folders, which ask again each time.
    static const std::wstring startFolder = defaultTemporaryDirectory();
    const std::wstring text = readText("MusicTemporaryDirectory", startFolder);
    // An empty text has to return here, because making it absolute below would turn it into the
    // application directory.
    if (text.empty())
        return text;
    wxFileName name = wxFileName::DirName(text);
    if (!name.IsAbsolute())
        name.MakeAbsolute(getApplicationDirectory());
    // The path comes without a final separator, unlike the results of existingDirectory.
    return name.GetPath().ToStdWstring();
}

// The whole set of callbacks is replaced at once; setCurrentExtensionName uses the new set from
// its next call.
void setKindSwitch(KindSwitch kindSwitch)
{
    installedKindSwitch() = std::move(kindSwitch);
}

std::wstring getTreeFontName()
{
    return readText("TreeFontName", L"Arial Unicode MS");
}

int getTreeFontSize()
{
    // A size far beyond it (a file edited by hand) failed the font engine,
    // and with it every text the window draws.
    return std::min(readInt("TreeFontSize", 8), kMaxTreeFontSize);
}

bool getShowNormalizedRecognitionScores()
{
    return readBool("ShowNormalizedRecognitionScores", true);
}

bool getShowSelectedCandidateIndex()
{
    return readBool("ShowSelectedCandidateIndex", true);
}

bool getShowSpellingDistortionRatio()
{
    return readBool("ShowSpellingDistortionRatio", true);
}

bool getRenderInk()
{
    return readBool("RenderInk", false);
}

bool getShowSliderBar()
{
    return readBool("ShowSliderBar", true);
}

// Without a store the write is dropped, and getShowSliderBar goes on answering true. The other
// setters of this kind behave alike, each getter keeping its own default.
void setShowSliderBar(bool show)
{
    writeBool("ShowSliderBar", show);
}

bool getShowStatusBar()
{
    return readBool("ShowStatusBar", true);
}

void setShowStatusBar(bool show)
{
    writeBool("ShowStatusBar", show);
}

bool getShowStrokesDirection()
{
    return readBool("ShowStrokesDirection", false);
}

bool getShowToolBar()
{
    return readBool("ShowToolBar", true);
}

void setShowToolBar(bool show)
{
    writeBool("ShowToolBar", show);
}

bool getViewA4PageBorders()
{
    return readBool("ViewA4PageBorders", false);
}

double getMouseWheelZoomFactor()
{
    return readDouble("MouseWheelZoomFactor", 1.5);
}

// The fallback 1.5 covers an absent key only; a stored number is returned without any range check,
// so callers get whatever the file holds.
double getZoomFactor()
{
    return readDouble("ZoomFactor", 1.5);
}

bool getZoomFit()
{
    return readBool("ZoomFit", false);
}

void setZoomFit(bool fit)
{
    writeBool("ZoomFit", fit);
}

int getZoomFitBehaviour()
{
    return readInt("ZoomFitBehaviour", 0);
}

bool isAnalyzerSvgRenderingEnabled()
{
    return readBool("AnalyzerSvgRendering", true);
}

bool isInkscapeExecutionHidden()
{
    return readBool("HideInkscapeExecution", false);
}

// Follows the same order as the LaTeX programs: the stored text, then the value given to
// setComputedDefault under this key, then empty.
std::wstring getInkscapeExecutable()
{
    return readText("InkscapeExecutable", computedDefault("InkscapeExecutable"));
}

std::wstring getInkscapeTemporaryDirectory()
{
    return readText("InkscapeTemporaryDirectory", defaultTemporaryDirectory());
}

} // namespace quillane
