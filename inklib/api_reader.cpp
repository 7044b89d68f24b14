// The byte reader family of the C API: one-to-one wrappers.
#include <new>

#include "byte_io.h"
#include "qz.h"

using qz::ByteReader;

namespace {

// Decodes values from a byte buffer for C callers, one per call, with the reader keeping its own
// position between calls. A null reader gives 0 or false, which can also be genuine data, so
// callers should check qzReaderIsOk rather than judge by the value.
ByteReader* asReader(QzReader* reader) { return static_cast<ByteReader*>(reader); }
const ByteReader* asReader(const QzReader* reader) { return static_cast<const ByteReader*>(reader); }

} // namespace

extern "C" {

QzReader* qzCreateReader(const uint8_t* data, int size) { return new (std::nothrow) ByteReader(data, size); }

void qzReaderDestroy(QzReader* reader) { delete static_cast<ByteReader*>(reader); }

bool qzReaderGetBool(QzReader* reader) { return reader ? asReader(reader)->readBool() : false; }

uint8_t qzReaderGetByte(QzReader* reader) { return reader ? asReader(reader)->readByte() : 0; }

uint16_t qzReaderGetUInt16(QzReader* reader) { return reader ? asReader(reader)->readUInt16() : 0; }

uint32_t qzReaderGetUInt32(QzReader* reader) { return reader ? asReader(reader)->readUInt32() : 0; }

uint64_t qzReaderGetUInt64(QzReader* reader) { return reader ? asReader(reader)->readUInt64() : 0; }

float qzReaderGetFloat(QzReader* reader) { return reader ? asReader(reader)->readFloat() : 0; }

double qzReaderGetDouble(QzReader* reader) { return reader ? asReader(reader)->readDouble() : 0; }

bool qzReaderIsOk(const QzReader* reader) { return reader && asReader(reader)->isOk(); }

// False for a null reader, so a loop that waits for the end alone would never stop; qzReaderIsOk
// is false there too and can end it.
bool qzReaderIsAtEnd(const QzReader* reader) { return reader && asReader(reader)->isAtEnd(); }

void qzReaderSetError(QzReader* reader)
{
    if (reader)
        asReader(reader)->setError();
}

} // extern "C"
