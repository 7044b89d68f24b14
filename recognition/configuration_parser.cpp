/*
 * Turns script lines into fields and messages. parse walks the lines once, looks up each command
 * word in lineParsers_ and hands the rest of the line to the parser found, which changes the field
 * at the back of the list. That field is checked when the next one starts or the lines run out.
 * Commands must be registered before parse runs, since a word without a parser only yields a
 * warning.
 */
#include "recognition/configuration_parser.h"

#include "document/number_text.h"
#include "document/script.h"
#include "recognition/script_vocabulary.h"
#include "settings/settings.h"

#include <limits>

namespace quillane {

namespace {

std::int32_t lineNumber(std::size_t index)
{
    // Larger indexes stick at 2147483647; a plain cast would make 2147483648 negative.
    constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(index < largest ? index : largest);
}

} // namespace

IRecognitionFieldLineParser::~IRecognitionFieldLineParser() = default;

RecognitionConfigurationParser::RecognitionConfigurationParser() = default;

RecognitionConfigurationParser::~RecognitionConfigurationParser() = default;

void RecognitionConfigurationParser::addLineParser(const std::wstring& command,
                                                   std::unique_ptr<IRecognitionFieldLineParser> parser)
{
    // For a word already taken, try_emplace leaves the argument unmoved and the rejected parser is
    // destroyed on return. A kind with its own version of a standard command must therefore
    // register it first.
    lineParsers_.try_emplace(command, std::move(parser));
}

IRecognitionFieldLineParser* RecognitionConfigurationParser::findLineParser(const std::wstring& word) const
{
    const auto found = lineParsers_.find(word);
    return found == lineParsers_.end() ? nullptr : found->second.get();
}

void RecognitionConfigurationParser::appendField(RecognitionFieldList& fields, const std::wstring& name,
                                                 std::optional<std::vector<std::wstring>>& directories) const
{
    std::unique_ptr<IRecognitionField> field = createField(name);
    if (auto* common = dynamic_cast<RecognitionField*>(field.get())) {
        // Read for the first field that needs them, then reused by the later fields of the same
        // parse.
        if (!directories)
            directories = getResourceDirectories();
        common->setResourceDirectories(*directories);
    }
    // The new field starts out with the error text of a failed predecessor; validateLast clears it
    // before this field's own check.
    if (!fields.empty() && !fields.back()->validate())
        field->setErrorText(fields.back()->errorText());
    fields.push_back(std::move(field));
}

void RecognitionConfigurationParser::validateLast(RecognitionFieldList& fields, std::int32_t line)
{
    IRecognitionField& field = *fields.back();
    field.clearError();
    if (!field.validate())
        messages_.push_back({line, field.errorText(), ParseMessage::error});
}

bool RecognitionConfigurationParser::parse(const std::vector<std::wstring>& lines, RecognitionFieldList& fields)
{
    messages_.clear();
    std::optional<std::vector<std::wstring>> directories;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t line = lineNumber(i);
        if (fields.empty())
            appendField(fields, L"Default", directories);
        std::wistringstream in = numberInput(lines[i]);
        std::wstring word;
        in >> word;
        if (word == L"SetMode")
            continue;  // chooses the page's kind: the main window's business
        if (word == startFieldKeyword()) {
            // The failure belongs to the field that just ended: a start line at index 5 reports it
            // at 4. Index 0 is handled apart because i - 1 would wrap around.
            validateLast(fields, i == 0 ? 0 : lineNumber(i - 1));
            std::wstring name;
            in >> name;
            appendField(fields, name, directories);
            continue;
        }
        IRecognitionFieldLineParser* parser = findLineParser(word);
        if (parser == nullptr) {
            // Blank lines and lines whose first word begins with # pass silently.
            if (!word.empty() && word.front() != L'#')
                messages_.push_back({line, L"Unknown command " + word, ParseMessage::warning});
            continue;
        }
        if (!parser->parse(*fields.back(), in))
            messages_.push_back({line, parser->message(), ParseMessage::error});
        std::wstring rest;
        // Runs after a failed parse too. A reader that left the stream in a failed state makes
        // getline fail, so no warning follows; after a setter's refusal, leftover text can still
        // add one.
        if (std::getline(in, rest)) {
            rest = trimAsciiSpace(rest);
            if (!rest.empty())
                messages_.push_back({line, L"Extra parameters " + rest + L" are discarded", ParseMessage::warning});
        }
    }
    if (!fields.empty()) {
        const std::size_t before = messages_.size();
        validateLast(fields, lines.empty() ? 0 : lineNumber(lines.size() - 1));
        if (messages_.size() != before)
            return false;
    }
    return messages_.empty();
}

void RecognitionConfigurationParser::addActiveBoxCommand()
{
    // Value and Field are spelled out because they cannot be deduced from the nested Reader and
    // Setter types.
    addLineParser<ActiveBox, RecognitionField>(addActiveBoxKeyword(), boxSyntax(), readActiveBox<ActiveBox>,
                                               &RecognitionField::addActiveBox);
}

void RecognitionConfigurationParser::addResourceCommand()
{
    addLineParser<std::wstring, RecognitionField>(addResourceKeyword(), nameSyntax(), readRestOfLine,
                                                  &RecognitionField::addResource);
}

void RecognitionConfigurationParser::addResDirCommand()
{
    addLineParser<std::wstring, RecognitionField>(addResDirKeyword(), dirSyntax(), readRestOfLine,
                                                  &RecognitionField::addResourceDir);
}

void RecognitionConfigurationParser::addStrokeCommand()
{
    addLineParser<Stroke, RecognitionField>(addStrokeKeyword(), addStrokeSyntax(), readStrokePoints,
                                            &RecognitionField::addStroke);
}

} // namespace quillane
