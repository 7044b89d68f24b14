// The libFuzzer entry of one target executable; the build compiles this file
// once per target with QZ_FUZZ_TARGET set to the target's name.
#include "fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const qzfuzz::Target& target()
{
    static const qzfuzz::Target* found = qzfuzz::findTarget(QZ_FUZZ_TARGET);
    if (found == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", QZ_FUZZ_TARGET);
        std::abort();
    }
    return *found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return target().entry(data, size); }
