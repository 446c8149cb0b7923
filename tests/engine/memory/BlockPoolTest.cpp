/*
 * Checks a block pool that hands out memory by size class, both through Take and Give and through
 * its standard allocator. Reuse is judged by address: a block given back is expected from the next
 * fitting Take, so the order of the calls within a test matters. The last test asks the address
 * sanitizer about waiting blocks and is skipped in other builds.
 */
#include "engine/memory/BlockPool.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace umbra {
namespace {

// The strictest alignment of the fundamental types is asked for, so a block can hold any ordinary
// object.
bool Aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// Sizes at the edges of the classes, and past the largest one, where blocks come from the heap.
constexpr std::size_t Sizes[] = {0, 1, 15, 16, 17, 100, 2047, 2048, 2049, 10000};

TEST(BlockPoolTest, BlocksHeldAtOnceAreAlignedAndNeverOverlap) {
    struct Held {
        unsigned char* block;
        std::size_t size;
    };
    // All thirty blocks stay out until the checks are over. Giving one back earlier would let its
    // address come round again legitimately.
    std::vector<Held> held;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : Sizes) {
            auto* block = static_cast<unsigned char*>(blockpool::Take(size));
            ASSERT_TRUE(Aligned(block)) << size << " bytes";
            // The fill is the block's own index, 0 to 29, so an overlapping later block changes
            // bytes the check below reads. Size 0 writes nothing and tests only the alignment.
            std::memset(block, static_cast<int>(held.size() & 0xff), size);
            held.push_back({block, size});
        }
    for (size_t i = 0; i < held.size(); ++i)
        for (size_t b = 0; b < held[i].size; ++b)
            ASSERT_EQ(held[i].block[b], static_cast<unsigned char>(i & 0xff))
                << "block " << i << " was written over";
    for (const Held& h : held)
        blockpool::Give(h.block, h.size);
}

TEST(BlockPoolTest, AGivenBlockIsTakenAgainOnlyWithinItsSizeClass) {
    void* first = blockpool::Take(40);
    blockpool::Give(first, 40);
    void* otherClass = blockpool::Take(80);
    EXPECT_NE(otherClass, first);
    void* sameClass = blockpool::Take(33);
    EXPECT_EQ(sameClass, first) << "33 and 40 bytes share a class, so the waiting block is taken";
    blockpool::Give(sameClass, 33);
    blockpool::Give(otherClass, 80);
}

TEST(BlockPoolTest, SharedObjectsMadeThroughTheAllocatorRecycleTheirBlock) {
    struct Payload {
        int value[6];
    };
    const void* firstBlock = nullptr;
    {
        // The object and its reference counts share one allocation, so equal object addresses in
        // the two rounds mean the same block was used.
        auto shared =
            std::allocate_shared<Payload>(blockpool::Allocator<Payload>{}, Payload{{1, 2, 3, 4, 5, 6}});
        firstBlock = shared.get();
        EXPECT_EQ(shared->value[5], 6);
    }
    auto again = std::allocate_shared<Payload>(blockpool::Allocator<Payload>{}, Payload{{7}});
    EXPECT_EQ(static_cast<const void*>(again.get()), firstBlock);
    EXPECT_EQ(again->value[0], 7);
}

// A stale use of a recycled object reads its first word first (the virtual table of a track, the resume
// address of a routine frame), so the sanitizer must see the whole waiting block as freed.
TEST(BlockPoolTest, AWaitingBlockIsPoisonedWholeUnderTheAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    for (std::size_t size : {8, 16, 40, 2048}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        auto* block = static_cast<unsigned char*>(blockpool::Take(size));
        blockpool::Give(block, size);
        EXPECT_TRUE(__asan_address_is_poisoned(block)) << "its first word";
        EXPECT_TRUE(__asan_address_is_poisoned(block + size - 1)) << "its last byte";
        auto* again = static_cast<unsigned char*>(blockpool::Take(size));
        ASSERT_EQ(again, block);
        // The call returns the first poisoned address in the range or null, so it also covers the
        // bytes between the two ends.
        EXPECT_EQ(__asan_region_is_poisoned(again, size), nullptr) << "taken again, all of it is usable";
        blockpool::Give(again, size);
    }
#else
    GTEST_SKIP() << "only the address sanitizer's build poisons blocks";
#endif
}

} // namespace
} // namespace umbra
