#include "kinds/music/music_result.h"

#include "kinds/music/musicxml_writer.h"

namespace quillane {

MusicRecognitionResult::MusicRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                               std::wstring name, std::wstring musicXml, std::vector<Staff> staffs,
                                               std::vector<CharacterBox> characters)
    : RecognitionResult2D(std::move(ink), document, std::move(name), std::wstring(), std::move(characters)),
      staffs_(std::move(staffs)), musicXml_(std::move(musicXml))
{
}

std::wstring MusicRecognitionResult::getMusicXmlText() const
{
    return musicXml_.empty() ? L"No result" : musicXml_;
}

void scoreToMusicXmlString(qzEngine engine, qzObject score, std::string& text)
{
    const std::int32_t length = scoreToMusicXML(engine, score, nullptr, 0);
    if (length < 0)
        return;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // The engine answers the same score both times; a second pass that
    // disagrees is a failure like any other.
    if (scoreToMusicXML(engine, score, bytes.data(), length) != length)
        return;
    text = std::move(bytes);
}

} // namespace quillane
