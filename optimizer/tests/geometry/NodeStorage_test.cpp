// The blocks a thread keeps of the nodes it deleted: handed to the next node
// of the same size, never to one of another size, bounded, and given back
// when the thread ends.

#include "geometry/NodeStorage.h"
#include "geometry/OptLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace optimization {
namespace {

// Each case runs on a thread of its own, whose lists start empty.
template <class Body>
void OnFreshThread(Body body)
{
    std::thread thread(body);
    thread.join();
}

TEST(NodeStorage, ABlockGivenBackGoesToTheNextNodeOfItsSizeOnly)
{
    OnFreshThread([] {
        void* block = TakeNodeStorage(96);
        GiveNodeStorage(block, 96);
        EXPECT_EQ(KeptNodeStorage(96), 1u);
        void* other = TakeNodeStorage(128);
        EXPECT_NE(other, block);
        EXPECT_EQ(TakeNodeStorage(96), block);
        EXPECT_EQ(KeptNodeStorage(96), 0u);
        GiveNodeStorage(block, 96);
        GiveNodeStorage(other, 128);
    });
}

TEST(NodeStorage, AThreadKeepsABoundedNumberOfBlocks)
{
    OnFreshThread([] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < 3 * kKeptNodeBlocks; ++i)
            blocks.push_back(TakeNodeStorage(64));
        for (void* block : blocks)
            GiveNodeStorage(block, 64);
        EXPECT_EQ(KeptNodeStorage(64), kKeptNodeBlocks);
    });
}

TEST(NodeStorage, NodesTakeTheBlocksOfDeletedNodes)
{
    OnFreshThread([] {
        const OptDim side = OptDim::FromInches(10.0);
        auto node = std::make_unique<OptLayout>(side, side, 0, 0, nullptr);
        const void* address = node.get();
        node.reset();
        EXPECT_EQ(KeptNodeStorage(sizeof(OptLayout)), 1u);
        node = std::make_unique<OptLayout>(side, side, 0, 0, nullptr);
        EXPECT_EQ(static_cast<const void*>(node.get()), address);
        EXPECT_EQ(KeptNodeStorage(sizeof(OptLayout)), 0u);
    });
}

} // namespace
} // namespace optimization
