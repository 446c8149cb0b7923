#pragma once
// Recycled memory for the small objects that play makes and drops every few frames (routine frames,
// tweens, tasks): a freed block waits in a list of its size class and the next object of that class takes
// it, so a steady frame of play reaches the heap only while the lists are still filling, once per slab of
// blocks. Blocks above the largest class go straight to the heap; the others are kept for the process's
// life. Each thread keeps its own lists; a block may be returned on another thread than the one that
// took it.
#include <cstddef>

namespace umbra::blockpool {

/// A block of at least `size` bytes, aligned for any fundamental type.
void* Take(std::size_t size);
/// Returns a block from Take; `size` is the size asked for when it was taken.
void Give(void* block, std::size_t size) noexcept;

/// An allocator drawing from the block pool, for containers and std::allocate_shared.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "blocks are aligned for fundamental types only");
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const { return true; }
};

} // namespace umbra::blockpool
