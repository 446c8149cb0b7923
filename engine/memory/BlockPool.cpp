#include "engine/memory/BlockPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define UMBRA_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define UMBRA_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define UMBRA_POISON(block, size) ((void)(block), (void)(size))
#define UMBRA_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace umbra::blockpool {
namespace {

// Classes a fundamental alignment apart up to a size that covers the routine frames and tween tracks
// of play; a larger block is rare enough to leave to the heap.
constexpr std::size_t Granule = alignof(std::max_align_t);
constexpr std::size_t LargestClass = 2048;
constexpr std::size_t ClassCount = LargestClass / Granule;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}

std::size_t ClassSize(std::size_t sizeClass) {
    return (sizeClass + 1) * Granule;
}

// A waiting block is poisoned whole under the address sanitizer, link included: its first word is where
// a stale use reads first (a track's virtual table, a routine frame's resume address), and the list
// unpoisons a block before it reads the link.
FreeBlock* Pop(FreeBlock*& head, std::size_t sizeClass) {
    FreeBlock* block = head;
    if (!block) return nullptr;
    UMBRA_UNPOISON(block, ClassSize(sizeClass));
    head = block->next;
    return block;
}

void Push(FreeBlock*& head, void* memory, std::size_t sizeClass) {
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = head;
    head = block;
    UMBRA_POISON(block, ClassSize(sizeClass));
}

// The heads need no destruction, so objects destroyed late in a thread's (or the process's) end may still
// give their blocks back.
thread_local std::array<FreeBlock*, ClassCount> heads{};

// Blocks are carved from slabs of a few kilobytes, so a burst of new routines (every guard given an order
// at once) reaches the heap once per slab instead of once per routine. Slabs are never handed back: a
// block may outlive the thread that carved it, and what they hold is the peak of play. Each slab's first
// granule links it to the others, so leak checkers see them as reachable.
constexpr std::size_t SlabBytes = 4096;
std::atomic<void*> slabs{nullptr};

void* CarveSlab(std::size_t sizeClass) {
    const std::size_t size = ClassSize(sizeClass);
    const std::size_t count = std::max<std::size_t>(1, SlabBytes / size);
    auto* slab = static_cast<unsigned char*>(::operator new(Granule + count * size));
    void* link = slab;
    *static_cast<void**>(link) = slabs.load(std::memory_order_relaxed);
    while (!slabs.compare_exchange_weak(*static_cast<void**>(link), link, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
    unsigned char* first = slab + Granule;
    for (std::size_t i = count - 1; i > 0; --i)
        Push(heads[sizeClass], first + i * size, sizeClass);
    return first;
}

} // namespace

void* Take(std::size_t size) {
    if (size > LargestClass) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = Pop(heads[sizeClass], sizeClass)) return block;
    return CarveSlab(sizeClass);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > LargestClass) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    Push(heads[sizeClass], block, sizeClass);
}

} // namespace umbra::blockpool
