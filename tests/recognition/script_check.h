// A kind's script check run over a script text as the script editor runs
// it: the text cut into lines, parsed into a field list of the test's own,
// with the messages kept. "$res" in the text stands for the resource file
// given, when one is; the text also seeds the fuzz target of the script
// grammar.
#pragma once

#include "document/utf8_text.h"
#include "fuzz_seeds.h"
#include "recognition/configuration_parser.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace quillane {
inline void PrintTo(const ParseMessage& message, std::ostream* out)
{
    *out << message.line << " " << narrowToUtf8(message.text) << " (" << message.level << ")";
}
} // namespace quillane

namespace qztest {

template <class Field>
struct CheckedScript {
    bool valid = false;
    std::vector<quillane::ParseMessage> messages;
    quillane::RecognitionFieldList fields;

    const Field& field(std::size_t index) const { return dynamic_cast<const Field&>(*fields.at(index)); }
};

template <class Parser, class Field>
CheckedScript<Field> checkScript(std::wstring text, const std::wstring& resource = {})
{
    fuzzSeed("recognition_script", quillane::narrowToUtf8(text));
    for (std::size_t at; !resource.empty() && (at = text.find(L"$res")) != std::wstring::npos;)
        text.replace(at, 4, resource);
    std::vector<std::wstring> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    Parser parser;
    CheckedScript<Field> checked;
    checked.valid = parser.parse(lines, checked.fields);
    checked.messages = parser.messages();
    return checked;
}

} // namespace qztest
