/*
 * Joins the texts of several boxes into one list of lines, runs the parser over it and hands back
 * its messages with a map from joined line index to box and line. The messages are read after the
 * parse call; errorRow then turns each into a prefixed, coloured row.
 */
#include "dialogs/script_editor/script_validation.h"

namespace quillane {

NumberedScripts numberScriptLines(const std::vector<std::wstring>& boxTexts)
{
    NumberedScripts numbered;
    std::int32_t index = 0;
    for (std::size_t box = 0; box < boxTexts.size(); ++box) {
        const std::wstring& text = boxTexts[box];
        std::size_t start = 0;
        // The loop ends on the piece that has no newline after it, so "a\n" gives two lines, "a"
        // and "".
        for (std::int32_t line = 0;; ++line) {
            const auto end = text.find(L'\n', start);
            std::wstring lineText = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (lineText.ends_with(L'\r'))
                lineText.pop_back();
            numbered.lines.push_back(std::move(lineText));
            // The index runs on across boxes and equals the line's position in lines.
            numbered.lineMap.emplace(index++, ScriptBoxLine{static_cast<int>(box), line});
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
    return numbered;
}

ScriptValidation validateScriptTexts(RecognitionConfigurationParser& parser,
                                     const std::vector<std::wstring>& boxTexts)
{
    NumberedScripts numbered = numberScriptLines(boxTexts);
    ScriptValidation result;
    RecognitionFieldList fields;
    result.valid = parser.parse(numbered.lines, fields);
    result.messages = parser.messages();
    result.lineMap = std::move(numbered.lineMap);
    return result;
}

ErrorRow errorRow(const ParseMessage& message)
{
    switch (message.level) {
    case ParseMessage::error:
        return {L"[ERR] " + message.text, {255, 0, 0}};
    case ParseMessage::warning:
        return {L"[WRN] " + message.text, {200, 70, 0}};
    default:
        return {L"[INFO] " + message.text, {0, 0, 255}};
    }
}

} // namespace quillane
