// The byte writer family of the C API: one-to-one wrappers. A put that runs
// out of memory is dropped rather than let an exception out.
#include <new>

#include "api_guard.h"
#include "byte_io.h"
#include "qz.h"

using qz::ByteWriter;
using qz::guardApi;

namespace {

ByteWriter* asWriter(QzWriter* writer) { return static_cast<ByteWriter*>(writer); }
const ByteWriter* asWriter(const QzWriter* writer) { return static_cast<const ByteWriter*>(writer); }

// A put that runs out of memory is dropped; so is one without a writer.
template <typename F>
void put(QzWriter* writer, F&& f)
{
    if (writer)
        guardApi([&] { f(*asWriter(writer)); });
}

} // namespace

extern "C" {

QzWriter* qzCreateWriter(void) { return new (std::nothrow) ByteWriter(); }

void qzWriterDestroy(QzWriter* writer) { delete static_cast<ByteWriter*>(writer); }

void qzWriterClear(QzWriter* writer)
{
    if (writer)
        asWriter(writer)->clear();
}

const uint8_t* qzWriterGetBufferData(const QzWriter* writer) { return writer ? asWriter(writer)->data() : nullptr; }

int qzWriterGetBufferLength(const QzWriter* writer) { return writer ? asWriter(writer)->length() : 0; }

void qzWriterPutBool(QzWriter* writer, bool value)
{
    put(writer, [&](ByteWriter& w) { w.putBool(value); });
}

void qzWriterPutByte(QzWriter* writer, uint8_t value)
{
    put(writer, [&](ByteWriter& w) { w.putByte(value); });
}

void qzWriterPutUInt16(QzWriter* writer, uint16_t value)
{
    put(writer, [&](ByteWriter& w) { w.putUInt16(value); });
}

void qzWriterPutUInt32(QzWriter* writer, uint32_t value)
{
    put(writer, [&](ByteWriter& w) { w.putUInt32(value); });
}

void qzWriterPutUInt64(QzWriter* writer, uint64_t value)
{
    put(writer, [&](ByteWriter& w) { w.putUInt64(value); });
}

void qzWriterPutFloat(QzWriter* writer, float value)
{
    put(writer, [&](ByteWriter& w) { w.putFloat(value); });
}

void qzWriterPutDouble(QzWriter* writer, double value)
{
    put(writer, [&](ByteWriter& w) { w.putDouble(value); });
}

} // extern "C"
