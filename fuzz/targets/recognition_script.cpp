// A recognition script checked by the configuration grammar, with every
// shared reader of command arguments behind a command word. Messages must
// name lines of the script, the answer must match them, and what the fields
// keep must stay within what the script's size allows.
#include "fuzz/fuzz_targets.h"

#include "document/utf8_text.h"
#include "recognition/configuration_parser.h"
#include "recognition/script_vocabulary.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qzfuzz {

namespace {

using namespace quillane;

// Each addLineParser call ties a keyword and its syntax text to a reader and to the field member
// that takes the value read. The first template argument must be the type that the reader fills
// and acceptValue receives.
class ScriptParser : public RecognitionConfigurationParser {
public:
    ScriptParser()
    {
        addActiveBoxCommand();
        addResourceCommand();
        addResDirCommand();
        addStrokeCommand();
        using Field = RecognitionField;
        addLineParser<GuideBox, Field>(setGuideBoxKeyword(), boxSyntax(), readActiveBox<GuideBox>,
                                       &Field::acceptValue<GuideBox>);
        addLineParser<GuideLine, Field>(setGuideLinesKeyword(), setGuideLinesSyntax(), readGuideLine,
                                        &Field::acceptValue<GuideLine>);
        addLineParser<std::pair<std::wstring, double>, Field>(setDetectionSensitivityKeyword(),
                                                              setDetectionSensitivitySyntax(), readTypeWeight,
                                                              &Field::acceptValue<std::pair<std::wstring, double>>);
        addLineParser<float, Field>(setCoordinateResolutionKeyword(), setCoordinateResolutionSyntax(),
                                    readPositiveFloat, &Field::acceptValue<float>);
        addLineParser<std::int32_t, Field>(setCharListSizeKeyword(), listSizeSyntax(), readInt,
                                           &Field::acceptValue<std::int32_t>);
        addLineParser<bool, Field>(enablePartialResultKeyword(), noArgumentSyntax(), readFlag,
                                   &Field::acceptValue<bool>);
        addLineParser<std::wstring, Field>(startInputUnitKeyword(), inputUnitTypesSyntax(), readWordValue,
                                           &Field::acceptValue<std::wstring>);
        // The cast fixes which signature of readCharacterCandidates is meant, as the bare name
        // would not settle it if there are overloads.
        addLineParser<InputCharacterObject, Field>(
            addCharacterKeyword(), addCharacterSyntax(),
            static_cast<bool (*)(std::wistream&, InputCharacterObject&)>(readCharacterCandidates),
            &Field::acceptValue<InputCharacterObject>);
        addLineParser<KeyObject, Field>(addKeyKeyword(), addKeySyntax(), readKeyCandidates,
                                        &Field::acceptValue<KeyObject>);
        addLineParser<std::wstring, Field>(addStringKeyword(), stringSyntax(), readQuotedLabel,
                                           &Field::acceptValue<std::wstring>);
    }

    // Every field made here is a RecognitionField, which is what the downcast in recognitionScript
    // relies on.
    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override
    {
        return std::make_unique<RecognitionField>(name);
    }
};

} // namespace

// Widens and splits the input, parses it once, then checks the messages against the lines and the
// kept points and boxes against the input's size.
int recognitionScript(const uint8_t* data, size_t size)
{
    const std::wstring text = widenUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::wstring> lines;
    // The <= lets a last empty line through: empty input gives one empty line, and "a\n" gives "a"
    // and "". There is thus at least one line, which the later demand for a field depends on.
    for (std::size_t start = 0; start <= text.size();) {
        // Without a further newline find returns npos, which min brings down to the end of the
        // text; start then moves past it and ends the loop.
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    ScriptParser parser;
    RecognitionFieldList fields;
    const bool valid = parser.parse(lines, fields);
    // A single message of either level, even a warning, must make the answer false, and a false
    // answer must come with a message.
    require(valid == parser.messages().empty(), "the answer disagrees with the messages");
    require(!fields.empty(), "a script of some line made no field");
    for (const ParseMessage& message : parser.messages()) {
        // Message lines are zero-based indexes into lines.
        require(message.line >= 0 && std::size_t(message.line) < lines.size(), "a message names no line");
        require(message.level == ParseMessage::warning || message.level == ParseMessage::error,
                "a message of a level the grammar does not give");
    }
    // A point takes at least two numbers and a blank; a box a whole line.
    std::size_t points = 0, boxes = 0;
    for (const auto& field : fields) {
        // Valid because createField makes no other type of field.
        const auto& common = static_cast<const RecognitionField&>(*field);
        for (const Stroke& stroke : common.strokes())
            points += stroke.size();
        boxes += common.activeBoxes().size();
    }
    // The size is in input bytes, not wide characters. The added 1 allows for a last point with no
    // blank after it: 30 bytes allow 10 points, as 30 <= 31, but not 11, as 33 is more.
    require(points * 3 <= size + 1, "the fields hold more points than the script has numbers");
    require(boxes <= lines.size(), "the fields hold more boxes than the script has lines");
    return 0;
}

} // namespace qzfuzz
