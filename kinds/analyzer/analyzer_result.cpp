/*
 * Keeps a finished analysis readable and turns it into a PNG image on request. renderImage removes
 * the old PNG, checks the setting and the Inkscape program, and then lets convert write the
 * document as SVG and run Inkscape on it. convert puts its reasons into the log and answers only
 * true or false, while renderImage does the talking to the user through message boxes. The
 * document is read anew on each call, through the reference that the constructor took.
 */
#include "kinds/analyzer/analyzer_result.h"

#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_analyzer.h"
#include "kinds/analyzer/analyzer_image.h"
#include "recognition/engine_calls.h"
#include "document/quillane_exception.h"
#include "recognition/result_drawing.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <fstream>
#include <system_error>

namespace quillane {

namespace {

namespace fs = std::filesystem;

const wchar_t kInstallHint[] =
    L"A better visualization of the analyzer result can be obtained with  an SVG to PNG converter (visit "
    L"\"https://inkscape.org\" to download such a converter) and set Quillane Preferences to use it.\n\n"
    L"This message can be disabled by deactivating the \"Render analyzer result as image\" checkbox in your "
    L"Preferences.";

// Binary mode keeps the line ends as the SVG writer made them. The file is closed before its state
// is tested, so that an error in flushing the last bytes, on a full disk for example, still shows
// in the answer.
bool writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

// Writes the SVG file and has Inkscape make the PNG; false, with the reason
// in the log, when no image was made.
bool convert(qzEngine engine, qzObject document, const fs::path& svg, const fs::path& png)
{
    if (svg.empty()) {
        wxLogError("%s", wxString::FromUTF8("No folder for the analyzer image in "
                                            + narrowToUtf8(getInkscapeTemporaryDirectory())));
        return false;
    }
    // No value means that the document could not be turned into text, so nothing is written and
    // Inkscape is not started.
    const std::optional<std::string> text = analyzerSvgText(engine, document);
    if (!text) {
        wxLogError("%s", "The analyzer result cannot be written as SVG");
        return false;
    }
    if (!writeFile(svg, *text))
        wxLogError("%s", wxString::FromUTF8("Cannot write " + svg.string()));
    try {
        // Success of the program is not enough, the PNG must be there as well. The test relies on
        // renderImage having removed an earlier PNG beforehand.
        if (runInkscape(widenUtf8(svg.string()), png) && fs::is_regular_file(png))
            return true;
        wxLogError("%s", wxString::FromUTF8("No image was made in " + png.string()));
    } catch (const QuillaneException& error) {
        wxLogError("%s", wxString::FromUTF8(error.what()));
    }
    return false;
}

} // namespace

// The references acquired here let the recognizer release its own document as soon as the result
// is delivered.
AnalyzerRecognitionResult::AnalyzerRecognitionResult(const EngineHandle& engine, std::wstring name,
                                                     std::vector<StrokeList> ink, qzObject /*analyzer*/,
                                                     qzObject document, qzObject /*textObject*/,
                                                     qzObject shapeRecognizerObject)
    : RecognitionResult(std::move(ink), std::move(name), std::wstring()),
      document_(acquireEngineObject(engine, document)),
      shapeRecognizerObject_(acquireEngineObject(engine, shapeRecognizerObject))
{
}

AnalyzerRecognitionResult::~AnalyzerRecognitionResult() = default;

bool AnalyzerRecognitionResult::containsPoint(const Point& point) const
{
    return strokeListsBoundingBox(ink()).contains(point);
}

bool AnalyzerRecognitionResult::isEmpty() const
{
    const qzEngine e = engine();
    // Without the document interface the answer is false, so a document that cannot be read is not
    // taken for an empty one.
    const auto* documents = engineInterface<qzAnalyzerDocumentTable>(e, QZ_IF_ANALYZER_DOCUMENT);
    return documents != nullptr && documents->strokeCount(e, document_.object()) == 0;
}

bool AnalyzerRecognitionResult::renderImage() const
{
    const fs::path svg = getAnalyzerSvgFileName();
    const fs::path png = getAnalyzerPngFileName();
    // No image of an earlier result may pass for this one's.
    std::error_code error;
    // The form with an error code does not throw when the removal fails.
    if (!png.empty())
        fs::remove(png, error);
    // Tested after the removal, so that with rendering switched off the viewer is not left with an
    // older image either.
    if (!isAnalyzerSvgRenderingEnabled()) {
        wxMessageBox(L"Svg to png process is disabled. Check your preferences.", L"Svn to png disabled",
                     wxOK | wxICON_ERROR);
        return false;
    }
    // As for LaTeX: the default is found before the preferences are shown.
    if (computedDefault("InkscapeExecutable").empty())
        computeDefaultInkscapePath();
    // Comes after the search for a default, so the hint appears only if that left no program to
    // run.
    if (getInkscapeExecutable().empty()) {
        wxMessageBox(kInstallHint, L"Analyzer SVG rendering failed", wxOK | wxICON_WARNING);
        return false;
    }
    bool converted = false;
    {
        // The inner scope ends the busy cursor before a message box opens.
        const wxBusyCursor busy;
        converted = convert(engine(), document_.object(), svg, png);
    }
    if (converted)
        return true;
    std::wstring notice = L"Svg2Png process failed: the analyzer result is not displayed.";
    // The log file is mentioned only when it has a path to show.
    if (!programLogFilePath().empty())
        notice += L"\n\nMore details can be found in the log file: " + programLogFilePath();
    wxMessageBox(notice, L"Svn2Png rendering failed", wxOK | wxICON_ERROR);
    return false;
}

} // namespace quillane
