// Handle casts and small helpers shared by the C API wrappers of the ink
// model families.
#pragma once

#include "api_guard.h"
#include "byte_io.h"
#include "ink_model.h"
#include "qz.h"

#include <utility>
#include <vector>

namespace qz {

// A null handle never reaches these casts: every wrapper returns its
// failure value for one first.
inline Ink* asInk(QzInk* h) { return static_cast<Ink*>(h); }
inline const Ink* asInk(const QzInk* h) { return static_cast<const Ink*>(h); }
inline InkStroke* asStroke(QzInkStroke* h) { return static_cast<InkStroke*>(h); }
inline const InkStroke* asStroke(const QzInkStroke* h) { return static_cast<const InkStroke*>(h); }
inline InkPage* asPage(QzInkPage* h) { return static_cast<InkPage*>(h); }
inline const InkPage* asPage(const QzInkPage* h) { return static_cast<const InkPage*>(h); }
inline InkDocument* asDocument(QzInkDocument* h) { return static_cast<InkDocument*>(h); }
inline const InkDocument* asDocument(const QzInkDocument* h) { return static_cast<const InkDocument*>(h); }

// Copy-and-swap, so that a failed copy leaves the target as it was.
template <typename T>
void assignCopy(T& target, const T& source)
{
    if (&target == &source)
        return;
    T copy = source;
    target = std::move(copy);
}

template <typename T>
void* makeCopy(const T* source) noexcept
{
    if (!source)
        return nullptr;
    return guardApi<void*>(nullptr, [&]() -> void* { return new T(*source); });
}

template <typename T>
bool validIndex(const std::vector<T>& v, int index)
{
    return index >= 0 && static_cast<size_t>(index) < v.size();
}

// Binary records of the model (ink, stroke, page, document). Running out of
// memory while reading puts the reader in error, so the caller sees the
// failure through qzReaderIsOk.
template <typename T>
void writeRecord(const T* object, QzWriter* writer, int compressed) noexcept
{
    if (!object || !writer)
        return;
    guardApi([&] { object->write(*static_cast<ByteWriter*>(writer), compressed != 0); });
}

template <typename T>
void readRecord(T* object, QzReader* reader) noexcept
{
    if (!reader)
        return;
    auto& r = *static_cast<ByteReader*>(reader);
    // Nothing to read into is damage to the read, as the caller sees it.
    if (!object) {
        r.setError();
        return;
    }
    try {
        object->read(r);
    } catch (...) {
        r.setError();
    }
}

} // namespace qz
