/*
 * Wraps the run-time library's allocation, copying and clearing calls so that sizes come as
 * element size times count. The allocating and copying calls that take such a pair pass it through
 * one overflow check first, and on overflow they give null or copy nothing.
 */
#include "gt_memory.h"

#include <cstdlib>
#include <cstring>

bool gtMemByteCount(size_t elementSize, size_t count, size_t* bytes)
{
    // The builtin returns true on overflow, hence the negation.
    return !__builtin_mul_overflow(elementSize, count, bytes);
}

void* gtMemAllocate(size_t elementSize, size_t count)
{
    size_t bytes = 0;
    if (!gtMemByteCount(elementSize, count, &bytes))
        return nullptr;
    // A size of 0 asks for one byte, so null always means failure.
    return std::malloc(bytes ? bytes : 1);
}

void* gtMemReallocate(void* pointer, size_t elementSize, size_t count)
{
    size_t bytes = 0;
    if (!gtMemByteCount(elementSize, count, &bytes))
        return nullptr;
    // On failure the old block stays valid and still belongs to the caller.
    return std::realloc(pointer, bytes ? bytes : 1);
}

void gtMemRelease(void* pointer)
{
    std::free(pointer);
}

void* gtMemAllocateBlock()
{
    return std::calloc(1, gtBlockSize);
}

void gtMemZeroBlock(void* block, size_t blockSize)
{
    if (block)
        std::memset(block, 0, blockSize < gtBlockSize ? blockSize : gtBlockSize);
}

void gtMemCopy(void* target, const void* source, size_t elementSize, size_t count)
{
    size_t bytes = 0;
    // memmove allows the two areas to overlap.
    if (target && source && gtMemByteCount(elementSize, count, &bytes) && bytes)
        std::memmove(target, source, bytes);
}

void gtMemCopyBytes(void* target, const void* source, size_t n)
{
    if (target && target != source && source && n)
        std::memmove(target, source, n);
}

uint64_t* gtMemZero64(uint64_t* value)
{
    if (value)
        *value = 0;
    return value;
}
