// Helpers of the program's headless tests: environment variables set for one
// test, file contents, and a configuration store installed for one test.
#pragma once

#include "app/settings/config_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace qztest {

// Sets (or, given no value, removes) a variable and puts back what it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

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
