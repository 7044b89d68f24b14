// xmllint's verdict on a MusicXML document written into the folder: empty
// when it is well-formed and, with the schema, valid against the MusicXML
// 3.0 subset written for these tests.
#pragma once

#include "outside_program.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qztest {

inline std::string musicXmlProblems(const std::filesystem::path& folder, const std::string& xml, bool schema = true)
{
    const std::filesystem::path document = folder / "score.xml";
    std::ofstream(document, std::ios::binary) << xml;
    std::vector<std::string> arguments = {"xmllint", "--noout", "--nonet"};
    if (schema)
        arguments.insert(arguments.end(), {"--schema", QZ_MUSICXML_SUBSET_SCHEMA});
    arguments.push_back(document.string());
    const ProgramRun run = runProgram(arguments);
    return run.status == 0 ? std::string() : "xmllint " + std::to_string(run.status) + ": " + run.output;
}

} // namespace qztest
