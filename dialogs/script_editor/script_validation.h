// The live check of the script editor: the general, session and sample texts
// numbered as one script, run through the kind's parser, and the parser's
// messages as the rows of the error list.
#pragma once

#include "recognition/configuration_parser.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillane {

// The order of the script boxes, which is also their numbering order.
enum ScriptBox : int { generalBox = 0, sessionBox = 1, sampleBox = 2, scriptBoxCount = 3 };

struct ScriptBoxLine {
    int box;
    std::int32_t line;
    bool operator==(const ScriptBoxLine&) const = default;
};

struct NumberedScripts {
    std::vector<std::wstring> lines;
    // Global line index -> the box and the line within it.
    std::map<std::int32_t, ScriptBoxLine> lineMap;
};

// Each box's lines as a text control counts them (an empty box has one empty
// line), one trailing "\r" dropped, the boxes one after the other.
NumberedScripts numberScriptLines(const std::vector<std::wstring>& boxTexts);

struct ScriptValidation {
    bool valid = false;  // no message at all, warnings included
    std::vector<ParseMessage> messages;
    std::map<std::int32_t, ScriptBoxLine> lineMap;
};

// The fields the parser fills are dropped.
ScriptValidation validateScriptTexts(RecognitionConfigurationParser& parser,
                                     const std::vector<std::wstring>& boxTexts);

struct RowColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    bool operator==(const RowColour&) const = default;
};
struct ErrorRow {
    std::wstring text;  // "[ERR]", "[WRN]" or "[INFO]", a blank and the message
    RowColour colour;
};
ErrorRow errorRow(const ParseMessage& message);

} // namespace quillane
