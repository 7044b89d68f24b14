// The substitute engine's trace of the calls it receives, for tests that
// check what a kind sends: while traced, every engine created appends one
// line per call to a file of the test's folder.
#pragma once

#include "engine/engine_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qztest {

class EngineTrace {
public:
    // Engines created from now on trace into the file.
    void start(const std::filesystem::path& file)
    {
        path_ = file.string();
        hook_.emplace("QZ_SUBSTITUTE_TRACE", path_);
    }
    const std::string& path() const { return path_; }

    std::string text() const
    {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The traced calls whose line starts with one of the names, in order,
    // each without its handles (and other hexadecimal values) and its error.
    std::vector<std::string> calls(const std::vector<std::string>& names) const
    {
        std::vector<std::string> found;
        std::istringstream lines(text());
        for (std::string line; std::getline(lines, line);) {
            if (std::none_of(names.begin(), names.end(),
                             [&line](const std::string& name) { return line.rfind(name + " ", 0) == 0; }))
                continue;
            std::istringstream words(line);
            std::string word, kept;
            while (words >> word)
                if (word.rfind("0x", 0) != 0 && word.rfind("err=", 0) != 0)
                    kept += (kept.empty() ? "" : " ") + word;
            found.push_back(kept);
        }
        return found;
    }

private:
    std::string path_;
    std::optional<ScopedEnv> hook_;
};

} // namespace qztest
