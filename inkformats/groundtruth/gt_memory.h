// Plain memory helpers of the ground-truth library that need no context: they
// allocate from the standard run-time library. Sizes that overflow fail.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t gtBlockSize = 1024;

void* gtMemAllocate(size_t elementSize, size_t count);
void* gtMemReallocate(void* pointer, size_t elementSize, size_t count);
void gtMemRelease(void* pointer);
// A zero-filled block of gtBlockSize bytes.
void* gtMemAllocateBlock();
// Zeroes the first gtBlockSize bytes of a block of blockSize bytes (fewer when
// the block is smaller).
void gtMemZeroBlock(void* block, size_t blockSize);
void gtMemCopy(void* target, const void* source, size_t elementSize, size_t count);
// Copies n bytes unless target is null or equals source.
void gtMemCopyBytes(void* target, const void* source, size_t n);
uint64_t* gtMemZero64(uint64_t* value);

// elementSize * count, false when it does not fit in size_t.
bool gtMemByteCount(size_t elementSize, size_t count, size_t* bytes);
