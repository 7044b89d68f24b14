// Test inputs double as the seed corpora of the fuzz targets: with the
// environment variable QZ_FUZZ_SEED_DIR set, each input that a shared fixture
// helper hands to a reader is also written to <dir>/<target>/<content hash>.
// Without it nothing is written. scripts/test and scripts/fuzz set it. Inputs
// above 64 KiB are left out: they would only slow the fuzzer down.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qztest {

inline void fuzzSeed(std::string_view target, std::string_view bytes)
{
    const char* root = std::getenv("QZ_FUZZ_SEED_DIR");
    if (root == nullptr || *root == '\0' || bytes.size() > 64 * 1024)
        return;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));

    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(root) / std::string(target);
    fs::create_directories(folder, error);
    if (fs::exists(folder / name, error))
        return;
    // Tests run in parallel: write aside, then rename into place.
    const fs::path part = folder / (std::string(name) + "." + std::to_string(::getpid()) + ".part");
    {
        std::ofstream out(part, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(part, folder / name, error);
    if (error)
        fs::remove(part, error);
}

} // namespace qztest
