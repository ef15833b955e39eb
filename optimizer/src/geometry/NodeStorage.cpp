#include "geometry/NodeStorage.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace optimization {

namespace {

// The kinds of node: a branch, a placed copy, a sheet, the nodes of the
// strip groups' maps, and the short lists of a node's own regions. Sizes
// find their list by a hash of the size, the next free place on a clash.
constexpr std::size_t kSizes = 32;

// One list of free blocks of a size, linked through their first word.
struct Shelf
{
    std::size_t size;
    void* head;
    std::size_t count;
};

// Plain data, so that it stays readable while the thread ends, after the
// lists were given back.
struct Shelves
{
    Shelf shelves[kSizes];
    bool closed;
    std::uint64_t reused;
    std::uint64_t kept;
};

thread_local Shelves t_shelves {};

std::size_t Home(std::size_t size)
{
    return (size / alignof(std::max_align_t)) % kSizes;
}

void GiveBackAll(Shelves& shelves) noexcept
{
    for (Shelf& shelf : shelves.shelves) {
        while (shelf.head != nullptr) {
            void* next = *static_cast<void**>(shelf.head);
            ::operator delete(shelf.head);
            shelf.head = next;
        }
        shelf.count = 0;
    }
}

// Made on a thread's first kept block; gives the lists back when the thread
// ends, and blocks deleted after that go straight back too.
struct Closer
{
    bool armed = false;
    ~Closer()
    {
        GiveBackAll(t_shelves);
        t_shelves.closed = true;
    }
};

thread_local Closer t_closer;

} // namespace

std::size_t KeptNodeBlocksAtMost(std::size_t size)
{
    return std::clamp<std::size_t>(kKeptNodeBytesPerSize / std::max<std::size_t>(size, 1),
        kKeptNodeBlocksLeast, kKeptNodeBlocks);
}

void* TakeNodeStorage(std::size_t size)
{
    Shelves& shelves = t_shelves;
    for (std::size_t i = 0, at = Home(size); i < kSizes; ++i, at = (at + 1) % kSizes) {
        Shelf& shelf = shelves.shelves[at];
        if (shelf.size == 0)
            break;
        if (shelf.size != size)
            continue;
        if (shelf.head == nullptr)
            break;
        void* block = shelf.head;
        shelf.head = *static_cast<void**>(block);
        --shelf.count;
        ++shelves.reused;
        return block;
    }
    return ::operator new(size);
}

void GiveNodeStorage(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    Shelves& shelves = t_shelves;
    if (!shelves.closed && size >= sizeof(void*)) {
        for (std::size_t i = 0, at = Home(size); i < kSizes; ++i, at = (at + 1) % kSizes) {
            Shelf& shelf = shelves.shelves[at];
            if (shelf.size == 0) {
                // The first block of this size on the thread: from now on
                // the lists are given back when it ends.
                t_closer.armed = true;
                shelf.size = size;
            }
            if (shelf.size != size)
                continue;
            if (shelf.count >= KeptNodeBlocksAtMost(size))
                break;
            *static_cast<void**>(block) = shelf.head;
            shelf.head = block;
            ++shelf.count;
            ++shelves.kept;
            return;
        }
    }
    ::operator delete(block);
}

std::uint64_t ReusedNodeBlocks()
{
    return t_shelves.reused;
}

std::uint64_t KeptNodeBlocks()
{
    return t_shelves.kept;
}

std::size_t KeptNodeStorage(std::size_t size)
{
    for (const Shelf& shelf : t_shelves.shelves)
        if (shelf.size == size)
            return shelf.count;
    return 0;
}

} // namespace optimization
