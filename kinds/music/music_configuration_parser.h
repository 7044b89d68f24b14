// The script check of the music kind: its 22 commands, read into
// MusicRecognitionField values. The music elements are checked for their
// syntax only. The kind's extension and its script editor make it; the
// recognizer reads the same lines on its own.
#pragma once

#include "recognition/configuration_parser.h"

namespace quillane {

class MusicRecognitionConfigurationParser : public RecognitionConfigurationParser {
public:
    // "AddActiveBox", "AddCharacter", "AddResDir", "AddResource", "AddStaff",
    // "SetScratchOutDetectionSensitivity", "SetUserMusicElementLimit",
    // "AddStroke", then the fourteen element commands from "AddDecoration"
    // to "AddTupletBracket".
    MusicRecognitionConfigurationParser();

    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;

private:
    // An element line is accepted whenever its reader reads it.
    template <class Record>
    void addElementCommand(const std::wstring& command, const std::wstring& syntax,
                           bool (*reader)(std::wistream&, Record&));
};

} // namespace quillane
