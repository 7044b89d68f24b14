// The ink formats that only the engine reads and writes (Trakson ink) join
// the document's reader and writer registries.
#pragma once

#include "document/reader_registry.h"
#include "document/writer_registry.h"

namespace quillane {

// Adds them once, however often it is called; registries made before the
// first call do not hold them.
void addEngineFormats();

// Registries of every format the program reads or writes, the engine's too.
ReaderRegistry createAllReaders();
WriterRegistry createAllWriters();

} // namespace quillane
