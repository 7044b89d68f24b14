// Helpers shared by the C API wrappers: handle casts and the guard that keeps
// C++ exceptions from crossing the C boundary.
#pragma once

#include "ink_model.h"
#include "qz.h"

#include <utility>
#include <vector>

namespace qz {

inline Ink* asInk(QzInk* h) { return static_cast<Ink*>(h); }
inline const Ink* asInk(const QzInk* h) { return static_cast<const Ink*>(h); }
inline InkStroke* asStroke(QzInkStroke* h) { return static_cast<InkStroke*>(h); }
inline const InkStroke* asStroke(const QzInkStroke* h) { return static_cast<const InkStroke*>(h); }
inline InkPage* asPage(QzInkPage* h) { return static_cast<InkPage*>(h); }
inline const InkPage* asPage(const QzInkPage* h) { return static_cast<const InkPage*>(h); }
inline InkDocument* asDocument(QzInkDocument* h) { return static_cast<InkDocument*>(h); }
inline const InkDocument* asDocument(const QzInkDocument* h) { return static_cast<const InkDocument*>(h); }

// Runs f; any exception (in practice running out of memory) gives onFailure.
template <typename R, typename F>
R guarded(R onFailure, F&& f) noexcept
{
    try {
        return f();
    } catch (...) {
        return onFailure;
    }
}

// Runs f; any exception is swallowed. f leaves its object unchanged when it
// throws (it builds the new value first and then swaps it in).
template <typename F>
void guarded(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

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
    return guarded<void*>(nullptr, [&]() -> void* { return new T(*source); });
}

template <typename T>
bool validIndex(const std::vector<T>& v, int index)
{
    return index >= 0 && static_cast<size_t>(index) < v.size();
}

} // namespace qz
