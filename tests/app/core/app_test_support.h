// Helpers of the program's headless tests: environment variables set for one
// test, file contents, and a configuration store installed for one test.
#pragma once

#include "settings/config_store.h"
#include "scoped_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace qztest {

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether text has the shape of pattern, where each "9" stands for a digit.
inline bool hasShape(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool digit = text[k] >= '0' && text[k] <= '9';
        if (pattern[k] == '9' ? !digit : text[k] != pattern[k])
            return false;
    }
    return true;
}

// A configuration store over a file, installed as the settings' store while
// it lives.
class InstalledStore {
public:
    explicit InstalledStore(const std::filesystem::path& file)
        : store_(std::make_unique<quillane::ConfigStore>(wxString::FromUTF8(file.string())))
    {
        quillane::setSettingsStore(store_.get());
    }
    ~InstalledStore() { quillane::setSettingsStore(nullptr); }
    InstalledStore(const InstalledStore&) = delete;
    InstalledStore& operator=(const InstalledStore&) = delete;

    quillane::ConfigStore& store() { return *store_; }

private:
    std::unique_ptr<quillane::ConfigStore> store_;
};

} // namespace qztest
