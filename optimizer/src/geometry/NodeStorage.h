#pragma once
// Storage of the nodes of the cutting trees. A run makes and deletes them by
// the million: every try of a placement copies a sheet's tree, every
// re-layout builds new ones and drops them. Each thread keeps the blocks of
// the nodes it deleted, by size, and hands them to the next nodes of that
// size it makes, so that a try's nodes rarely reach the general allocator.
// What a thread keeps is bounded, and given back when the thread ends. No
// result depends on where a node lies.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace optimization {

// The most blocks of one size a thread keeps.
constexpr std::size_t kKeptNodeBlocks = 512;

// A block of `size` bytes for a node.
void* TakeNodeStorage(std::size_t size);
// Gives back a block that TakeNodeStorage handed out for `size` bytes (on
// any thread).
void GiveNodeStorage(void* block, std::size_t size) noexcept;
// How many blocks the calling thread keeps for nodes of `size` bytes.
std::size_t KeptNodeStorage(std::size_t size);
// How many blocks the calling thread has handed out of those it kept, and
// how many it has kept, since it began: the allocations and frees that the
// kept blocks spared.
std::uint64_t ReusedNodeBlocks();
std::uint64_t KeptNodeBlocks();

// The allocator of the node-based containers that the searches build and
// drop by the thousand (the strip groups' maps): one node at a time comes
// from the thread's kept blocks, anything larger from the general allocator.
template <class T>
struct NodeAllocator
{
    using value_type = T;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept
    { }

    T* allocate(std::size_t n)
    {
        if (n == 1)
            return static_cast<T*>(TakeNodeStorage(sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n == 1)
            GiveNodeStorage(block, sizeof(T));
        else
            std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const NodeAllocator<U>&) const noexcept
    {
        return false;
    }
};

} // namespace optimization
