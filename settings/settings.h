// The typed settings of the program, each one key of the installed
// configuration store (config_store.h) with its default. Every getter asks the
// store again, so a value applied on a preference page is seen by the next
// read; without a store it answers its default. Setters change the store in
// memory only; the store writes its file.
//
// This header needs no toolkit: the recognition framework reads the engine
// and resource settings through it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

bool getEnableSoftAliasing();
int getPressureFactor();
int getSmoothingFactor();
// Percentages of the fitted box added on each side, stored as numbers and
// truncated toward zero.
int getLeftMarginFactor();
int getRightMarginFactor();
int getTopMarginFactor();
int getBottomMarginFactor();
bool getWrapLinesInRecognitionTextEditor();

// "DravelinEngine": the engine library file, relative to the application
// directory unless absolute; the default is computed afresh before each read.
std::wstring getEngineLibraryPath();
// "ResourceDirectories", each item taken against the application directory
// and kept only when it is an existing directory: full paths ending with "/".
std::vector<std::wstring> getResourceDirectories();

// The general recognition script, its lines joined with "\n".
std::wstring getRecognitionPreferences();
void setRecognitionPreferences(const std::wstring& script);

std::wstring getDefaultExtensionName();
std::wstring getCurrentExtensionName();
// False, changing nothing, unless a registered kind bears the name (letter
// case aside). Otherwise stores it, activates the kind named by the stored
// value and rebuilds the main window for it, even when it was active already.
bool setCurrentExtensionName(const std::wstring& name);

std::wstring getTreeFontName();
// The largest size the preferences offer; a larger stored one reads as it.
constexpr int kMaxTreeFontSize = 24;
int getTreeFontSize();
bool getShowNormalizedRecognitionScores();
bool getShowSelectedCandidateIndex();
bool getShowSpellingDistortionRatio();
bool getRenderInk();
bool getShowSliderBar();
void setShowSliderBar(bool show);
bool getShowStatusBar();
void setShowStatusBar(bool show);
bool getShowStrokesDirection();
bool getShowToolBar();
void setShowToolBar(bool show);
bool getViewA4PageBorders();
double getMouseWheelZoomFactor();
double getZoomFactor();
bool getZoomFit();
void setZoomFit(bool fit);
// 0 fits the ink, 1 the layout objects.
int getZoomFitBehaviour();

// Sets the default engine library path: "../../../engine/bin/lin-x64/
// libDravelinEngine.so", relative to the application directory.
void computeDefaultEngineLibraryPath();
// The last computed default; empty before the first computation.
const std::wstring& defaultEngineLibraryPath();
// The one item "../../../resources".
const std::vector<std::wstring>& defaultResourceDirectories();
// An absolute path whose parts are all names, which the toolkit would take
// as it is: "/" alone, or "/" and names, a last "/" allowed.
bool isPlainAbsolutePath(std::wstring_view path);
// The item as an existing directory, a full path ending with "/": taken
// against base unless absolute ("." and ".." resolved, a leading "~"
// expanded); none when there is no such directory.
std::optional<std::wstring> existingDirectory(const std::wstring& item, const std::wstring& base);
// The items of a resource-directory list that name existing directories, as
// full paths ending with "/": relative ones are resolved against the
// application directory ("." and ".." resolved, a leading "~" expanded).
std::vector<std::wstring> existingResourceDirectories(const std::vector<std::wstring>& items);

// Defaults of the settings that the math, music and analyzer kinds read.
// "InkMoveDestinationDir".
std::wstring defaultInkMoveDestinationDir();
// "LaTeXExecutable", "DvipngExecutable" and "InkscapeExecutable" default to
// what the kind's preference page computes when it is built; empty before.
std::wstring computedDefault(const std::string& key);
void setComputedDefault(const std::string& key, const std::wstring& value);
// "MuseScoreExecutable".
std::wstring defaultMuseScoreExecutable();
// "LaTeXTemporaryDirectory", "InkscapeTemporaryDirectory" and
// "MusicTemporaryDirectory": the temporary folder.
std::wstring defaultTemporaryDirectory();

// The math kind's rendering of its results as images ("LaTeXRendering",
// "HideLaTeXExecution", "LaTeXExecutable", "DvipngExecutable",
// "LaTeXTemporaryDirectory"). The program paths default to what the kind's
// preference page last computed; the folder to the temporary folder.
bool isLaTeXRenderingEnabled();
bool isLaTeXExecutionHidden();
std::wstring getLaTeXExecutable();
std::wstring getDvipngExecutable();
std::wstring getLaTeXTemporaryDirectory();

// The music kind's score rendering. "RenderMusic": off unless stored.
bool isMusicRenderingEnabled();
// "MuseScoreExecutable"; empty unless stored.
std::wstring getMuseScoreExecutable();
// "MusicTemporaryDirectory", a relative value taken against the application
// directory (where its preference row stores a browsed folder), not against
// whatever the working directory is at the time.
std::wstring getMusicTemporaryDirectory();

// What setCurrentExtensionName needs from above this layer: the kinds'
// registry (its names, in order, and the activation of a kind) and the main
// window (its rebuild for the active kind). The program installs them; a
// missing part is skipped, and without names no kind is registered.
struct KindSwitch {
    std::function<std::vector<std::wstring>()> kindNames;
    std::function<void(const std::wstring&)> activateKind;
    std::function<void()> rebuildFrame;
};
void setKindSwitch(KindSwitch kindSwitch);

// The analyzer kind's rendering of its results as images
// ("AnalyzerSvgRendering", on by default; "HideInkscapeExecution";
// "InkscapeExecutable", by default what the kind's preference page last
// computed; "InkscapeTemporaryDirectory", the temporary folder).
bool isAnalyzerSvgRenderingEnabled();
bool isInkscapeExecutionHidden();
std::wstring getInkscapeExecutable();
std::wstring getInkscapeTemporaryDirectory();

} // namespace quillane
