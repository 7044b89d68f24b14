// Seeds of the fuzz target of the application's readers: the target picks
// the reader from the first byte (modulo the registry's reader count), so a
// file becomes one seed per registry reader of its extension.
#pragma once

#include "recognition/engine_formats.h"
#include "document/reader_registry.h"
#include "fuzz_seeds.h"

#include <cstdlib>
#include <string>

namespace quillane::testing {

inline void appReaderFuzzSeed(const std::string& fileName, const std::string& content)
{
    if (std::getenv("QZ_FUZZ_SEED_DIR") == nullptr)
        return;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return;
    const std::string narrow = fileName.substr(dot + 1);
    const std::wstring extension(narrow.begin(), narrow.end());
    static const ReaderRegistry registry = createAllReaders();
    for (size_t i = 0; i < registry.readers().size(); ++i)
        if (extension == registry.readers()[i]->extension())
            qztest::fuzzSeed("app_readers", std::string(1, static_cast<char>(i)) + content);
}

} // namespace quillane::testing
