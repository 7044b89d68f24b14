// Seeds of the fuzz target of the loader's readers: the target picks the
// reader from the first byte (modulo the number of built-in readers), so a
// file of a format becomes one seed per built-in reader of its extension.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "inkformats/ink_loader.h"

namespace qztest {

inline void loaderFuzzSeed(const std::wstring& extension, const std::string& bytes)
{
    if (std::getenv("QZ_FUZZ_SEED_DIR") == nullptr)
        return;
    std::vector<std::unique_ptr<qz::DocumentReader>> readers;
    qz::addBuiltInReaders(readers);
    for (size_t i = 0; i < readers.size(); ++i)
        if (extension == readers[i]->getExtension())
            fuzzSeed("loader_readers", std::string(1, static_cast<char>(i)) + bytes);
}

} // namespace qztest
