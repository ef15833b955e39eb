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

// Small blocks up to a count, large ones up to their bytes, a few at least.
class NodeStorageBound : public ::testing::TestWithParam<std::pair<std::size_t, std::size_t>>
{ };

TEST_P(NodeStorageBound, AThreadKeepsABoundedNumberOfBlocks)
{
    const auto [size, most] = GetParam();
    OnFreshThread([size = size, most = most] {
        EXPECT_EQ(KeptNodeBlocksAtMost(size), most);
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < 3 * kKeptNodeBlocks; ++i)
            blocks.push_back(TakeNodeStorage(size));
        for (void* block : blocks)
            GiveNodeStorage(block, size);
        EXPECT_EQ(KeptNodeStorage(size), most);
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, NodeStorageBound,
    ::testing::Values(std::make_pair(std::size_t(64), kKeptNodeBlocks),
        std::make_pair(std::size_t(1024), kKeptNodeBytesPerSize / 1024),
        std::make_pair(std::size_t(1u << 20), kKeptNodeBlocksLeast)));

TEST(NodeStorage, ShortRegionListsTakeKeptBlocksAndLongOnesDoNot)
{
    OnFreshThread([] {
        const std::size_t eight = 8 * sizeof(CFreeRectangle);
        {
            RegionList own(8);
            RegionList gathered(9);
        }
        EXPECT_EQ(KeptNodeStorage(eight), 1u);
        EXPECT_EQ(KeptNodeStorage(9 * sizeof(CFreeRectangle)), 0u);
        RegionList again(8);
        EXPECT_EQ(KeptNodeStorage(eight), 0u);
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
