/*
 * Builds the result of one music field and tries to turn its MusicXML text into a PNG picture. The
 * constructor hands ink, document, name and characters to the base class, keeps the staffs and the
 * text, and calls renderImage, which writes the text to a working file, runs MuseScore on it and
 * stores the picture's path. Messages to the user go through tellUser to the installed handler,
 * which is shared by all results, or without one to showBox.
 */
#include "kinds/music/music_result.h"

#include "settings/program_log.h"
#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "kinds/music/musicxml_writer.h"
#include "kinds/music/score_image.h"
#include "document/quillane_exception.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace quillane {

namespace {

namespace fs = std::filesystem;

// Where the hint sends the user for a renderer.
constexpr const wchar_t* kRendererDownloadPage = L"https://musescore.org/download";

void showBox(const MusicRenderMessage& message)
{
    // Without the program's window (a tool, a test) there is nobody to ask.
    if (wxTheApp == nullptr) {
        std::fprintf(stderr, "%s: %s\n", narrowToUtf8(message.caption).c_str(), narrowToUtf8(message.text).c_str());
        return;
    }
    wxMessageBox(wxString(message.text), wxString(message.caption),
                 wxOK | (message.error ? wxICON_ERROR : wxICON_WARNING), nullptr);
}

// Created on first use and shared by setMusicMessageHandler and tellUser; the reference lets the
// setter exchange it in place.
MusicMessageHandler& messageHandler()
{
    static MusicMessageHandler handler;
    return handler;
}

// An empty std::function tests false and would throw if called, so it selects showBox instead.
void tellUser(const MusicRenderMessage& message)
{
    if (messageHandler())
        messageHandler()(message);
    else
        showBox(message);
}

std::wstring rendererHint()
{
    return std::wstring(L"A better visualization of the music result can be obtained with  an MusicXML to PNG "
                        L"converter (visit \"")
        + kRendererDownloadPage
        + L"\" to download such a converter) and set Quillane Preferences to use it.\n\nThis message can be "
          L"disabled by deactivating the \"Render music result as image\" checkbox in your Preferences.";
}

void writeMusicXmlFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may be written only here and a failure then
    // sets the stream's error state. A file that did not open fails the same test.
    file.close();
    if (!file)
        throw QuillaneException("Cannot write " + path.string());
}

} // namespace

MusicMessageHandler setMusicMessageHandler(MusicMessageHandler handler)
{
    return std::exchange(messageHandler(), std::move(handler));
}

MusicRecognitionResult::MusicRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                               std::wstring name, std::string musicXml, std::vector<Staff> staffs,
                                               std::vector<CharacterBox> characters)
    : RecognitionResult2D(std::move(ink), document, std::move(name), std::wstring(), std::move(characters)),
      staffs_(std::move(staffs)), musicXml_(std::move(musicXml))
{
    // Runs after the members are set, as it reads musicXml_. Its answer is dropped, so a failed
    // rendering does not undo the construction.
    renderImage();
}

bool MusicRecognitionResult::renderImage()
{
    const std::uint32_t number = createdCount();
    if (musicXml_.empty())
        return true;
    if (!isMusicRenderingEnabled()) {
        tellUser({L"MusicXML conversion to png is disabled. Check your preferences.",
                  L"MusicXML conversion to png is disabled", true});
        return false;
    }
    if (getMuseScoreExecutable().empty()) {
        tellUser({rendererHint(), L"Music XML rendering failed", false});
        return false;
    }
    std::optional<fs::path> target;
    fs::path working;
    bool rendered = false;
    {
        // Lives only in this block, so the busy cursor is gone before the failure message below
        // opens.
        std::optional<wxBusyCursor> busy;
        if (wxTheApp != nullptr)
            busy.emplace();
        try {
            const fs::path folder(narrowToUtf8(musicWorkingFolder()));
            // Set before rendered can become true, so the rename below has a target to
            // dereference. Number 3 gives "music_3.png".
            target = folder / ("music_" + std::to_string(number) + ".png");
            working = folder / "music.png";
            std::error_code ignored;
            // Old pictures go first, lest one left by an earlier run be taken for this run's. The
            // error-code overload keeps a failed removal from throwing.
            fs::remove(*target, ignored);
            fs::remove(working, ignored);
            const fs::path musicXmlFile = folder / "music.xml";
            writeMusicXmlFile(musicXmlFile, musicXml_);
            rendered = runMuseScore(widenUtf8(musicXmlFile.string()), widenUtf8(working.string()));
        } catch (const QuillaneException& e) {
            logErrorText(widenUtf8(e.what()));
        }
    }
    if (rendered) {
        std::error_code error;
        // The renderer writes to the fixed name "music.png"; the rename moves the picture out of
        // the way of the next rendering, which removes that name first.
        fs::rename(working, *target, error);
        if (error)
            return false;
        setImageFile(widenUtf8(target->string()));
        return true;
    }
    std::wstring text = L"MusicXML conversion to png failed: the music result is not rendered.";
    const std::wstring log = programLogFilePath();
    if (!log.empty())
        text += L"\n\nMore details can be found in the log file: " + log;
    tellUser({text, L"MusicXML rendering failed", true});
    return false;
}

std::wstring MusicRecognitionResult::getMusicXmlText() const
{
    return musicXml_.empty() ? L"No result" : widenUtf8(musicXml_);
}

void scoreToMusicXmlString(qzEngine engine, qzObject score, std::string& text)
{
    std::string written;
    if (scoreToMusicXML(engine, score, written))
        text = std::move(written);
}

} // namespace quillane
