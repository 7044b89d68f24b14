// The result of one music field: the field's ink and typed characters, the
// engine's music document (from which the result tree reads the score and
// its corrections), the staffs the script gave and the score's MusicXML
// text. A field whose run found no score gives an empty result: no
// document, no text. Music results carry no name and no label.
#pragma once

#include "kinds/music/music_records.h"
#include "recognition/recognition_result_2d.h"

#include <functional>
#include <string>
#include <vector>

namespace quillane {

// What the score rendering tells the user: a box with an OK button, the
// error icon or else the warning icon. The program shows it modally; tests
// install a recorder.
struct MusicRenderMessage {
    std::wstring text;
    std::wstring caption;
    bool error = true;
};
using MusicMessageHandler = std::function<void(const MusicRenderMessage&)>;
// Installs the handler and answers the one it replaces; an empty handler
// brings back the program's boxes.
MusicMessageHandler setMusicMessageHandler(MusicMessageHandler handler);

class MusicRecognitionResult : public RecognitionResult2D {
public:
    // Takes its own reference to the document, if any, and renders the
    // score image when there is a score.
    // The MusicXML text comes as UTF-8.
    MusicRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document, std::wstring name,
                           std::string musicXml, std::vector<Staff> staffs, std::vector<CharacterBox> characters);

    // Makes "music_<n>.png", n being this result's number among the
    // two-dimensional results, when rendering is on and a renderer is set;
    // tells the user why otherwise. True when an image was made or there was
    // no score to render.
    bool renderImage();
    // The MusicXML text, or "No result" when there is none.
    std::wstring getMusicXmlText() const;
    // As written, UTF-8: the viewer and the image renderer alone read it.
    const std::string& musicXml() const { return musicXml_; }
    const std::vector<Staff>& staffs() const { return staffs_; }

private:
    std::vector<Staff> staffs_;
    std::string musicXml_;
};

// The MusicXML text of a score (UTF-8), measured and then written; a score
// the writer cannot write leaves the text as it was, the writer having told
// why on standard error.
void scoreToMusicXmlString(qzEngine engine, qzObject score, std::string& text);

} // namespace quillane
