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

} // namespace optimization
