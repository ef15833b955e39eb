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

// A try copies a sheet's tree of a few hundred nodes and deletes it again:
// a thread keeps blocks of a size up to this many bytes, and from this many
// up to this many blocks, which covers that and bounds what it holds on to
// (a few hundred kB in all).
constexpr std::size_t kKeptNodeBytesPerSize = 64 * 1024;
constexpr std::size_t kKeptNodeBlocksLeast = 16;
constexpr std::size_t kKeptNodeBlocks = 512;
// The most blocks of `size` bytes a thread keeps.
std::size_t KeptNodeBlocksAtMost(std::size_t size);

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

// The allocator of the containers that the searches build and drop by the
// thousand: the strip groups' maps, one node at a time, and a node's own
// list of regions, at most eight, take the thread's kept blocks; anything
// larger comes from the general allocator.
template <class T, std::size_t MostKept = 1>
struct NodeAllocator
{
    using value_type = T;

    template <class U>
    struct rebind
    {
        using other = NodeAllocator<U, MostKept>;
    };

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U, MostKept>&) noexcept
    { }

    T* allocate(std::size_t n)
    {
        if (n <= MostKept)
            return static_cast<T*>(TakeNodeStorage(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n <= MostKept)
            GiveNodeStorage(block, n * sizeof(T));
        else
            std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    bool operator==(const NodeAllocator<U, MostKept>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const NodeAllocator<U, MostKept>&) const noexcept
    {
        return false;
    }
};

} // namespace optimization
