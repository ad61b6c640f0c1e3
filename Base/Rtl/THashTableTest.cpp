/*
 * Drives the hash table with a small node type, checking slot growth, the order of iteration and
 * of equal keys, and the ways a node can leave: by Remove, through its own link, or when the node
 * or the table is destroyed. The table owns no nodes, so the tests hold them as locals or through
 * unique_ptr, which keeps their addresses fixed while the vector grows. A long random run compares
 * the table with standard containers, and the last tests cover name keys and failed assertions.
 */
#include "Base/Rtl/THashKeyStr.h"
#include "Base/Rtl/THashTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// The key that lookups pass. Keys 3 and 100 both hash to 3, so equality has to compare the whole
// key.
struct IntKey {
    uint32_t key;
    // Deliberately weak so that chains form and slots collide.
    uint32_t GetHash() const { return key % 97; }
    bool operator==(const IntKey& other) const { return key == other.key; }
};

// Deriving from the key lets the table hash a node and compare it with a lookup key. The id tells
// apart nodes that share a key.
struct Entry : IntKey {
    Entry(uint32_t k, int i) : IntKey{k}, id(i) {}
    int id;
    THashLink<Entry> m_hashLink;
};

using Table = HASH_DECLARE(Entry, IntKey, m_hashLink);

// Walks the full list, so the result does not depend on how nodes are spread over the slots.
std::vector<int> Ids(const Table& table) {
    std::vector<int> ids;
    for (Entry* entry : table)
        ids.push_back(entry->id);
    return ids;
}

TEST(THashTable, NewTableHasEightSlots) {
    Table table;
    EXPECT_EQ(8u, table.SlotCount());
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(nullptr, table.Find(IntKey{3}));
}

// Slot counts after each add, for a run of hashes.
TEST(THashTable, DoublesWhenAnAddLandsInAFullSlot) {
    struct Case {
        const char* name;
        std::vector<uint32_t> hashes;
        std::vector<unsigned> slotsAfterEach;
    };
    // With one hash, the first 4 adds fill a slot. From the fifth on, doubling never splits the
    // nodes, so each add doubles again until the eleventh reaches 1024.
    std::vector<uint32_t> sameHash(13, 5);
    std::vector<uint32_t> spread;
    for (uint32_t h = 0; h < 33; ++h)
        spread.push_back(h);
    std::vector<unsigned> spreadSlots(32, 8);
    spreadSlots.push_back(16);  // hash 32 lands in slot 0, which holds 0, 8, 16, 24
    const Case kCases[] = {
        {"one hash", sameHash, {8, 8, 8, 8, 16, 32, 64, 128, 256, 512, 1024, 1024, 1024}},
        {"32 hashes fill every slot to 4", spread, spreadSlots},
    };
    for (const Case& c : kCases) {
        Table table;
        std::vector<std::unique_ptr<Entry>> entries;
        for (size_t i = 0; i < c.hashes.size(); ++i) {
            // The entry's own key plays no part here, because HashAdd takes the hash from the
            // case.
            entries.push_back(std::make_unique<Entry>(uint32_t(i), int(i)));
            table.HashAdd(entries.back().get(), c.hashes[i]);
            EXPECT_EQ(c.slotsAfterEach[i], table.SlotCount()) << c.name << " add " << i;
        }
    }
}

TEST(THashTable, AutomaticGrowthStopsAt1024ButExplicitCountsMayExceedIt) {
    Table table;
    std::vector<std::unique_ptr<Entry>> entries;
    for (int i = 0; i < 200; ++i) {
        entries.push_back(std::make_unique<Entry>(uint32_t(i * 97), i));  // every key hashes to 0
        table.Add(entries.back().get());
    }
    EXPECT_EQ(1024u, table.SlotCount());
    // The limit only holds back the doubling inside HashAdd; a direct call needs just a power of
    // two of at least 2.
    table.HashSetSlotCount(65536);
    EXPECT_EQ(65536u, table.SlotCount());
    // All 200 nodes still share slot 0, so this lookup has to pass 150 others.
    EXPECT_EQ(entries[150].get(), table.Find(IntKey{150 * 97}));
}

TEST(THashTable, ResizingKeepsInsertionOrder) {
    Table table;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) {
        entries.push_back(std::make_unique<Entry>(uint32_t(i % 7), i));
        table.Add(entries.back().get());
        expected.push_back(i);
    }
    // The adds have already driven the table to 1024 slots, so this shrinks it. Keys 1, 3 and 5
    // now share a slot, and the rebuild takes its order from the full list.
    table.HashSetSlotCount(2);
    EXPECT_EQ(expected, Ids(table));
    table.HashSetSlotCount(256);
    EXPECT_EQ(expected, Ids(table));
    // Equal keys come out in the order they were added, across a resize.
    std::vector<int> threes;
    for (Entry* e = table.Find(IntKey{3}); e; e = table.FindNext(e, IntKey{3}))
        threes.push_back(e->id);
    EXPECT_EQ((std::vector<int>{3, 10, 17, 24, 31, 38, 45}), threes);
}

TEST(THashTable, RemoveAndDestroy) {
    // Declared outside the block so that the nodes outlive the table and b can be looked at after
    // its destructor.
    Entry a(1, 1), b(2, 2), c(1, 3);
    {
        Table table;
        table.Add(&a);
        table.Add(&b);
        table.Add(&c);
        table.Remove(&a);
        // Nodes a and c share key 1, so removing a uncovers c.
        EXPECT_EQ(&c, table.Find(IntKey{1}));
        b.m_hashLink.Unlink();  // a node can leave without naming its table
        EXPECT_EQ(nullptr, table.Find(IntKey{2}));
        EXPECT_EQ((std::vector<int>{3}), Ids(table));
        table.Add(&a);
        table.HashDestroy();
        EXPECT_TRUE(table.Empty());
        EXPECT_FALSE(a.m_hashLink.IsLinked());
        // The destroy freed the slot array; HashAdd sees no slots and sets up 8 again.
        table.Add(&b);  // usable again after a destroy
        EXPECT_EQ(&b, table.Find(IntKey{2}));
    }
    // The table's destructor left the node unlinked.
    EXPECT_FALSE(b.m_hashLink.IsLinked());
}

TEST(THashTable, DestroyedNodeLeavesTheTable) {
    Table table;
    Entry a(1, 1);
    {
        // Leaving the inner block runs the destructors of b's two links, which take it out of both
        // the full list and its slot.
        Entry b(1, 2);
        table.Add(&a);
        table.Add(&b);
    }
    EXPECT_EQ(&a, table.Find(IntKey{1}));
    EXPECT_EQ(nullptr, table.FindNext(&a, IntKey{1}));
    EXPECT_EQ((std::vector<int>{1}), Ids(table));
}

// Random adds, removals and lookups against std::unordered_multimap.
TEST(THashTable, MatchesUnorderedMultimap) {
    // A fixed seed gives the same sequence on every run, so a failing step can be reproduced.
    std::mt19937 random(5);
    Table table;
    std::unordered_multimap<uint32_t, int> model;
    std::unordered_map<uint32_t, std::vector<int>> idsByKey;  // in insertion order
    std::vector<std::unique_ptr<Entry>> live;
    std::vector<int> order;  // ids in insertion order
    int nextId = 0;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = random() % 10;
        const uint32_t key = random() % 600;
        // About half the steps add, three in ten remove and the rest look up. The empty test also
        // keeps the removal branch from taking a remainder by zero.
        if (op < 5 || live.empty()) {
            live.push_back(std::make_unique<Entry>(key, nextId));
            table.Add(live.back().get());
            model.emplace(key, nextId);
            idsByKey[key].push_back(nextId);
            order.push_back(nextId++);
        } else if (op < 8) {
            const size_t at = random() % live.size();
            Entry* entry = live[at].get();
            // Half the removals unlink the node first, so its destructor then meets links that are
            // already unlinked; the other half rely on the destructor alone.
            if (random() % 2)
                table.Remove(entry);
            auto range = model.equal_range(entry->key);
            for (auto it = range.first; it != range.second; ++it) {
                // Several ids may share the key, so the pair is found by id. The loop must stop
                // after the erase, which invalidates the iterator.
                if (it->second == entry->id) {
                    model.erase(it);
                    break;
                }
            }
            std::erase(order, entry->id);
            std::erase(idsByKey[entry->key], entry->id);
            // This has to come last, since the steps above still read the entry it destroys.
            live.erase(live.begin() + at);  // destroying a node also removes it
        } else {
            std::vector<int> found;
            for (Entry* e = table.Find(IntKey{key}); e; e = table.FindNext(e, IntKey{key})) {
                ASSERT_EQ(key, e->key);
                found.push_back(e->id);
            }
            // A key with no nodes is checked too: Find returns null, found stays empty and the
            // expected count is 0.
            ASSERT_EQ(model.count(key), found.size()) << step;
            // Equal keys come out in insertion order.
            ASSERT_EQ(idsByKey[key], found) << step;
        }
    }
    EXPECT_EQ(order, Ids(table));
    // There are only 97 different hashes for roughly 4000 live nodes, so slots keep filling and
    // the doubling runs to its limit. Removals never shrink the table.
    EXPECT_EQ(1024u, table.SlotCount());
}

// The node owns its name while the table's key type is the borrowing base class, so a lookup needs
// no copy of the name.
struct Named : CHashKeyStrIOwned {
    explicit Named(const char* name) : CHashKeyStrIOwned(name) {}
    THashLink<Named> m_hashLink;
};

struct NamedW : CHashKeyStrIOwnedW {
    explicit NamedW(const char16_t* name) : CHashKeyStrIOwnedW(name) {}
    THashLink<NamedW> m_hashLink;
};

TEST(THashTable, NameKeysIgnoreAsciiCase) {
    HASH_DECLARE(Named, CHashKeyStrI, m_hashLink) table;
    char buffer[] = "Fireball";
    Named fire(buffer);
    Named ice("ice_storm");
    buffer[0] = 'X';  // the key keeps its own copy
    table.Add(&fire);
    table.Add(&ice);
    EXPECT_EQ(&fire, table.Find(CHashKeyStrI("FIREBALL")));
    EXPECT_EQ(&fire, table.Find(CHashKeyStrI("fireBALL")));
    EXPECT_EQ(&ice, table.Find(CHashKeyStrI("Ice_Storm")));
    // Would match if the key had kept a pointer to the changed buffer. The next check shows that a
    // mere prefix does not match.
    EXPECT_EQ(nullptr, table.Find(CHashKeyStrI("Xireball")));
    EXPECT_EQ(nullptr, table.Find(CHashKeyStrI("fire")));

    HASH_DECLARE(NamedW, CHashKeyStrIW, m_hashLink) wide;
    NamedW town(u"Lion's Gate");
    wide.Add(&town);
    EXPECT_EQ(&town, wide.Find(CHashKeyStrIW(u"LION'S gate")));
    EXPECT_EQ(nullptr, wide.Find(CHashKeyStrIW(u"Lion's Gat")));
}

TEST(THashTableDeathTest, SlotCountNotAPowerOfTwo) {
    Table table;
    // 12 & 11 is 8, not 0. The pattern is a regular expression, so the parentheses are escaped.
    EXPECT_EXIT(table.HashSetSlotCount(12), testing::ExitedWithCode(1), "!\\(count & \\(count - 1\\)\\)");
}

TEST(THashTableDeathTest, SlotCountBelowTwo) {
    Table table;
    // 1 & 0 is 0, so a count of 1 passes the power of two check and is stopped by the next one.
    EXPECT_EXIT(table.HashSetSlotCount(1), testing::ExitedWithCode(1), "count >= 2");
}

TEST(THashTableDeathTest, NullNode) {
    Table table;
    EXPECT_EXIT(table.HashAdd(nullptr, 1), testing::ExitedWithCode(1), "node");
}

}  // namespace
