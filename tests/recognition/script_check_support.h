// A recognition script checked by a kind's parser, as the script editor
// checks it: its fields, its messages and whether it passed. The text also
// seeds the fuzz target of the script grammar.
#pragma once

#include "document/utf8_text.h"
#include "fuzz_seeds.h"
#include "recognition/configuration_parser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qztest {

template <class Field>
struct CheckedScript {
    bool valid = false;
    std::vector<quillane::ParseMessage> messages;
    quillane::RecognitionFieldList fields;

    const Field& field(std::size_t index) const { return dynamic_cast<const Field&>(*fields.at(index)); }
};

template <class Parser, class Field>
CheckedScript<Field> checkScript(const std::wstring& text)
{
    fuzzSeed("recognition_script", quillane::narrowToUtf8(text));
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
