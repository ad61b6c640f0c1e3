// The collector's rules: the trophy index keeps one of each id in order,
// the missing count, and collections taking from the smallest stacks.
#include "Game/Ui/Game/Vendor/VnCollectRules.h"

#include <gtest/gtest.h>

namespace {

TEST(VnCollectRulesTest, CollectionsTakeFromTheSmallestStacks) {
    struct Case {
        uint32_t needed;
        std::vector<VnStack> stacks;  // in index (item id) order
        uint32_t missing;
        std::vector<VnStack> taken;
    };
    const Case cases[] = {
        {10, {{1, 250}, {2, 3}, {3, 8}}, 0, {{2, 3}, {3, 7}}},  // the 250 stays whole
        {10, {{1, 4}, {2, 5}}, 1, {}},                          // one short: nothing
        {10, {}, 10, {}},
        {10, {{1, 5}, {2, 5}, {3, 5}}, 0, {{1, 5}, {2, 5}}},    // equal stacks in index order
        {0, {{1, 5}}, 0, {}},                                    // a collector without a trophy
        {3, {{1, 0}, {2, 3}}, 0, {{2, 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VnCollectMissing(c.needed, c.stacks), c.missing) << c.needed;
        EXPECT_EQ(VnCollectTake(c.needed, c.stacks), c.taken) << c.needed;
    }
}

TEST(VnCollectRulesTest, TheIndexKeepsEachStackOnceInOrder) {
    VnTrophyIndex index;
    EXPECT_TRUE(index.Insert(30));
    EXPECT_TRUE(index.Insert(10));
    EXPECT_TRUE(index.Insert(20));
    EXPECT_FALSE(index.Insert(20)) << "a stack the server announces twice";
    EXPECT_EQ(index.Items(), (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_TRUE(index.Contains(10));
    EXPECT_TRUE(index.Remove(10));
    EXPECT_FALSE(index.Remove(10));
    EXPECT_FALSE(index.Contains(10));
    EXPECT_EQ(index.Items(), (std::vector<uint32_t>{20, 30}));
}

}  // namespace
