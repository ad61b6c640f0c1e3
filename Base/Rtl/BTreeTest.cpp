#include "Base/Rtl/BTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

struct Rec {
    uint32_t key;
    uint32_t tag;  // tells equal records apart
};

int CompareKey(const void* a, const void* b, void*) {
    const uint32_t x = static_cast<const Rec*>(a)->key;
    const uint32_t y = static_cast<const Rec*>(b)->key;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Treats every key of one decade as equal.
int CompareDecade(const void* a, const void* b, void*) {
    const uint32_t x = static_cast<const Rec*>(a)->key / 10;
    const uint32_t y = static_cast<const Rec*>(b)->key / 10;
    return x < y ? -1 : x > y ? 1 : 0;
}

unsigned Depth(const CBTree& tree) {
    unsigned depth = 0;
    for (const BTreeNode* node = tree.Root(); node; node = node->child[0])
        ++depth;
    return depth;
}

void Insert(CBTree& tree, uint32_t key, uint32_t tag) {
    const Rec record{key, tag};
    tree.Insert(&record);
}

bool Remove(CBTree& tree, uint32_t key, Rec* removed = nullptr) {
    const Rec record{key, 0};
    return tree.Remove(&record, removed);
}

Rec* Find(CBTree& tree, uint32_t key) {
    const Rec record{key, 0};
    return static_cast<Rec*>(tree.Find(&record));
}

Rec* FindDecade(CBTree& tree, uint32_t key) {
    const Rec record{key, 0};
    return static_cast<Rec*>(tree.Find(&record, CompareDecade, nullptr));
}

std::vector<Rec> Descending(CBTree& tree) {
    std::vector<Rec> records;
    CBTreeIter iter(&tree);
    for (void* record = iter.Last(); record; record = iter.Prev())
        records.push_back(*static_cast<Rec*>(record));
    return records;
}

}  // namespace

TEST(BTree, SeventeenthRecordSplitsTheRootEightOneEight) {
    CBTree tree(CompareKey, sizeof(Rec));
    for (uint32_t i = 1; i <= 16; ++i)
        Insert(tree, i * 10, i);
    ASSERT_EQ(Depth(tree), 1u);
    EXPECT_EQ(tree.Root()->count, 16u);

    Insert(tree, 55, 99);  // sorts sixth: the left half gets it
    ASSERT_EQ(Depth(tree), 2u);
    const BTreeNode* root = tree.Root();
    ASSERT_EQ(root->count, 1u);
    EXPECT_EQ(root->child[0]->count, 8u);
    EXPECT_EQ(root->child[1]->count, 8u);
    EXPECT_EQ(static_cast<Rec*>(root->record[0])->key, 80u);  // the ninth of the 17
    EXPECT_TRUE(tree.Validate());

    // One removal from a half of 8 merges the halves back into a leaf root.
    EXPECT_TRUE(Remove(tree, 160));
    EXPECT_EQ(Depth(tree), 1u);
    EXPECT_EQ(tree.Root()->count, 16u);
    EXPECT_TRUE(tree.Validate());
}

TEST(BTree, RemovingTheLastRecordEmptiesTheTree) {
    CBTree tree(CompareKey, sizeof(Rec));
    Insert(tree, 7, 1);
    EXPECT_FALSE(Remove(tree, 8));
    Rec removed{};
    EXPECT_TRUE(Remove(tree, 7, &removed));
    EXPECT_EQ(removed.tag, 1u);
    EXPECT_TRUE(tree.IsEmpty());
    CBTreeIter iter(&tree);
    EXPECT_EQ(iter.Last(), nullptr);
}

TEST(BTree, EqualRecordsAreKeptAndRemovedOneAtATime) {
    CBTree tree(CompareKey, sizeof(Rec));
    for (uint32_t tag = 1; tag <= 3; ++tag)
        Insert(tree, 5, tag);
    Insert(tree, 4, 9);
    // Later equal records sort after earlier ones.
    std::vector<Rec> records = Descending(tree);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].tag, 3u);
    EXPECT_EQ(records[1].tag, 2u);
    EXPECT_EQ(records[2].tag, 1u);
    for (int left = 2; left >= 0; --left) {
        EXPECT_TRUE(Remove(tree, 5));
        EXPECT_EQ(Descending(tree).size(), size_t(left) + 1);
    }
    EXPECT_FALSE(Remove(tree, 5));
}

TEST(BTree, FindWithACoarserComparisonReturnsARecordInTheRange) {
    CBTree tree(CompareKey, sizeof(Rec));
    for (uint32_t key = 0; key < 1000; key += 3)
        Insert(tree, key, key);
    for (uint32_t probe : {0u, 125u, 503u, 999u}) {
        Rec* found = FindDecade(tree, probe);
        ASSERT_NE(found, nullptr) << probe;
        EXPECT_EQ(found->key / 10, probe / 10);
    }
    // A decade holding no key is absent: 1000..1009 was never inserted.
    EXPECT_EQ(FindDecade(tree, 1005), nullptr);
    EXPECT_EQ(Find(tree, 4), nullptr);
    EXPECT_NE(Find(tree, 6), nullptr);
}

TEST(BTree, IteratorReleasesTheTreeAfterTheSmallestRecord) {
    CBTree tree(CompareKey, sizeof(Rec));
    for (uint32_t key = 0; key < 300; ++key)
        Insert(tree, key, 0);
    CBTreeIter iter(&tree);
    uint32_t expected = 299;
    for (void* record = iter.Last(); record; record = iter.Prev())
        ASSERT_EQ(static_cast<Rec*>(record)->key, expected--);
    EXPECT_EQ(expected, uint32_t(-1));
    Insert(tree, 1, 0);  // allowed again
}

TEST(BTreeDeathTest, ChangingTheTreeWhileAnIteratorIsLiveIsFatal) {
    CBTree tree(CompareKey, sizeof(Rec));
    Insert(tree, 1, 0);
    CBTreeIter iter(&tree);
    iter.Last();
    EXPECT_DEATH(Insert(tree, 2, 0), "!m_iterators");
    EXPECT_DEATH(Remove(tree, 1), "!m_iterators");
}

// Random inserts, removes and finds against std::multimap, growing the tree
// to a few thousand records and shrinking it to nothing, with the tree's
// shape checked as it goes.
TEST(BTree, MatchesMultimapUnderRandomOperations) {
    std::mt19937 random(12345);
    CBTree tree(CompareKey, sizeof(Rec));
    std::multimap<uint32_t, uint32_t> reference;
    uint32_t nextTag = 1;
    // Removes one record of the key from both; the tree says which.
    auto RemoveAndCheck = [&](uint32_t key) {
        Rec removed{};
        const bool found = Remove(tree, key, &removed);
        auto range = reference.equal_range(key);
        EXPECT_EQ(found, range.first != range.second) << key;
        if (!found)
            return false;
        EXPECT_EQ(removed.key, key);
        auto it = range.first;
        while (it != range.second && it->second != removed.tag)
            ++it;
        EXPECT_NE(it, range.second) << "removed a record that was never stored";
        if (it != range.second)
            reference.erase(it);
        return true;
    };
    const int kOps = 100000;
    for (int op = 0; op < kOps || !reference.empty(); ++op) {
        const bool growing = op < kOps && (op / 20000) % 2 == 0;
        const unsigned dice = random() % 100;
        const uint32_t key = random() % 3000;
        if (op < kOps && dice < (growing ? 60u : 30u)) {
            Insert(tree, key, nextTag);
            reference.emplace(key, nextTag++);
        } else if (op < kOps && dice < 90) {
            RemoveAndCheck(key);
        } else if (op < kOps) {
            Rec* found = Find(tree, key);
            ASSERT_EQ(found != nullptr, reference.count(key) != 0) << key;
            if (found) {
                ASSERT_EQ(found->key, key);
            }
        } else {
            // Drain: remove the smallest stored key until empty.
            ASSERT_TRUE(RemoveAndCheck(reference.begin()->first));
        }
        if (op % 64 == 0) {
            size_t count = 0;
            ASSERT_TRUE(tree.Validate(&count)) << op;
            ASSERT_EQ(count, reference.size()) << op;
        }
        if (op % 5000 == 0) {
            std::vector<Rec> records = Descending(tree);
            ASSERT_EQ(records.size(), reference.size());
            // Keys come out descending; equal keys in any order, so the
            // stored (key, tag) pairs are compared as sets.
            std::vector<std::pair<uint32_t, uint32_t>> stored;
            for (size_t i = 0; i < records.size(); ++i) {
                if (i) {
                    ASSERT_GE(records[i - 1].key, records[i].key);
                }
                stored.emplace_back(records[i].key, records[i].tag);
            }
            std::sort(stored.begin(), stored.end());
            std::vector<std::pair<uint32_t, uint32_t>> expected(reference.begin(), reference.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(stored, expected);
        }
    }
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(BTree, ClearEmptiesAndTheTreeIsReusable) {
    CBTree tree(CompareKey, sizeof(Rec));
    for (uint32_t key = 0; key < 5000; ++key)
        Insert(tree, key * 7919 % 5000, key);
    size_t count = 0;
    EXPECT_TRUE(tree.Validate(&count));
    EXPECT_EQ(count, 5000u);
    EXPECT_LE(Depth(tree), 4u);
    tree.Clear();
    EXPECT_TRUE(tree.IsEmpty());
    Insert(tree, 1, 1);
    EXPECT_NE(Find(tree, 1), nullptr);
}
