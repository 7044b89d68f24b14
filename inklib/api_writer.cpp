// The byte writer family of the C API: one-to-one wrappers. A put that runs
// out of memory is dropped rather than let an exception out.
#include <new>

#include "api_guard.h"
#include "byte_io.h"
#include "qz.h"

using qz::ByteWriter;
using qz::guardApi;

namespace {

ByteWriter& asWriter(QzWriter* writer) { return *static_cast<ByteWriter*>(writer); }
const ByteWriter& asWriter(const QzWriter* writer) { return *static_cast<const ByteWriter*>(writer); }

} // namespace

extern "C" {

QzWriter* qzCreateWriter(void) { return new (std::nothrow) ByteWriter(); }

void qzWriterDestroy(QzWriter* writer) { delete static_cast<ByteWriter*>(writer); }

void qzWriterClear(QzWriter* writer) { asWriter(writer).clear(); }

const uint8_t* qzWriterGetBufferData(const QzWriter* writer) { return asWriter(writer).data(); }

int qzWriterGetBufferLength(const QzWriter* writer) { return asWriter(writer).length(); }

void qzWriterPutBool(QzWriter* writer, bool value)
{
    guardApi([&] { asWriter(writer).putBool(value); });
}

void qzWriterPutByte(QzWriter* writer, uint8_t value)
{
    guardApi([&] { asWriter(writer).putByte(value); });
}

void qzWriterPutUInt16(QzWriter* writer, uint16_t value)
{
    guardApi([&] { asWriter(writer).putUInt16(value); });
}

void qzWriterPutUInt32(QzWriter* writer, uint32_t value)
{
    guardApi([&] { asWriter(writer).putUInt32(value); });
}

void qzWriterPutUInt64(QzWriter* writer, uint64_t value)
{
    guardApi([&] { asWriter(writer).putUInt64(value); });
}

void qzWriterPutFloat(QzWriter* writer, float value)
{
    guardApi([&] { asWriter(writer).putFloat(value); });
}

void qzWriterPutDouble(QzWriter* writer, double value)
{
    guardApi([&] { asWriter(writer).putDouble(value); });
}

} // extern "C"
