/*
 * Exercises the plain memory helpers in one sequence on two buffers, so the later checks depend on
 * the contents left by the earlier ones.
 */
#include "gt_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(GtMemory, PlainHelpers)
{
    // SIZE_MAX times 2 does not fit in size_t; the product must be refused, not wrapped to a small
    // size.
    EXPECT_EQ(gtMemAllocate(SIZE_MAX, 2), nullptr);
    auto* block = static_cast<uint8_t*>(gtMemAllocateBlock());
    ASSERT_NE(block, nullptr);
    for (size_t k = 0; k < gtBlockSize; ++k)
        ASSERT_EQ(block[k], 0);
    std::memset(block, 7, gtBlockSize);
    gtMemZeroBlock(block, 16); // a smaller block is zeroed only as far as it goes
    EXPECT_EQ(block[15], 0);
    EXPECT_EQ(block[16], 7);
    // A size above gtBlockSize is cut down to it, otherwise this call would write past the block.
    gtMemZeroBlock(block, gtBlockSize * 2);
    EXPECT_EQ(block[gtBlockSize - 1], 0);
    gtMemZeroBlock(nullptr, 8);

    auto* words = static_cast<uint32_t*>(gtMemAllocate(4, 4));
    ASSERT_NE(words, nullptr);
    const uint32_t values[] = {1, 2, 3, 4};
    gtMemCopy(words, values, 4, 4);
    EXPECT_EQ(words[3], 4u);
    words = static_cast<uint32_t*>(gtMemReallocate(words, 4, 8));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[3], 4u);
    // After the refused growth words is still valid; it is used below and released at the end.
    EXPECT_EQ(gtMemReallocate(words, SIZE_MAX, 8), nullptr); // the block stays with the caller

    gtMemCopyBytes(words, values + 1, 4);
    EXPECT_EQ(words[0], 2u);
    // A null destination and a copy onto itself must both be harmless.
    gtMemCopyBytes(nullptr, values, 4);
    gtMemCopyBytes(words, words, 4);

    uint64_t value = 9;
    EXPECT_EQ(gtMemZero64(&value), &value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(gtMemZero64(nullptr), nullptr);

    gtMemRelease(words);
    gtMemRelease(block);
}

} // namespace
