// Entry functions of the fuzz targets. Each takes one input of any bytes and
// must return without a crash, a hang, a leak or an unbounded allocation; a
// broken promise it can check itself (a record we wrote that does not read
// back) aborts. libFuzzer drives one entry per executable; the test build
// replays corpora and regression inputs through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qzfuzz {

using EntryFunction = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    EntryFunction entry;
};

int binaryInk(const uint8_t* data, size_t size);
int notesContainer(const uint8_t* data, size_t size);
int loaderReaders(const uint8_t* data, size_t size);
int xmlParser(const uint8_t* data, size_t size);
int inkScript(const uint8_t* data, size_t size);
int canvasPaste(const uint8_t* data, size_t size);
int appReaders(const uint8_t* data, size_t size);
int engineLoad(const uint8_t* data, size_t size);
int gtContainer(const uint8_t* data, size_t size);
int gtUnipen(const uint8_t* data, size_t size);
int latexGrammar(const uint8_t* data, size_t size);
int recognitionScript(const uint8_t* data, size_t size);
int clipboardStrokes(const uint8_t* data, size_t size);
int boolQuery(const uint8_t* data, size_t size);

// Every target, by the name its executable and corpus folder carry.
std::span<const Target> targets();
// Null when there is no target of that name.
const Target* findTarget(std::string_view name);

// Aborts with the message when the condition is false (also in release
// builds, where assert is gone).
void require(bool condition, const char* message);

} // namespace qzfuzz
