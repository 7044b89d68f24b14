// The byte reader family of the C API: one-to-one wrappers.
#include <new>

#include "byte_io.h"
#include "qz.h"

using qz::ByteReader;

namespace {

ByteReader& asReader(QzReader* reader) { return *static_cast<ByteReader*>(reader); }
const ByteReader& asReader(const QzReader* reader) { return *static_cast<const ByteReader*>(reader); }

} // namespace

extern "C" {

QzReader* qzCreateReader(const uint8_t* data, int size) { return new (std::nothrow) ByteReader(data, size); }

void qzReaderDestroy(QzReader* reader) { delete static_cast<ByteReader*>(reader); }

bool qzReaderGetBool(QzReader* reader) { return asReader(reader).readBool(); }

uint8_t qzReaderGetByte(QzReader* reader) { return asReader(reader).readByte(); }

uint16_t qzReaderGetUInt16(QzReader* reader) { return asReader(reader).readUInt16(); }

uint32_t qzReaderGetUInt32(QzReader* reader) { return asReader(reader).readUInt32(); }

uint64_t qzReaderGetUInt64(QzReader* reader) { return asReader(reader).readUInt64(); }

float qzReaderGetFloat(QzReader* reader) { return asReader(reader).readFloat(); }

double qzReaderGetDouble(QzReader* reader) { return asReader(reader).readDouble(); }

bool qzReaderIsOk(const QzReader* reader) { return asReader(reader).isOk(); }

bool qzReaderIsAtEnd(const QzReader* reader) { return asReader(reader).isAtEnd(); }

void qzReaderSetError(QzReader* reader) { asReader(reader).setError(); }

} // extern "C"
