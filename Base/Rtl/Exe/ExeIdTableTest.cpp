#include "Base/Rtl/Exe/ExeIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Adds and removals in a random order against a reference map, over ids
// drawn from a small range (long probe runs, removals inside them) and
// from the whole range, with the table emptied and refilled in between.
TEST(ExeIdTable, AgreesWithAMapThroughAddsAndRemovals) {
    for (uint32_t range : {40u, 5000u, ~0u}) {
        std::mt19937 rng(range);
        ExeIdTable table;
        std::map<uint32_t, uint32_t> model;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t id = 1 + uint32_t(rng() % range);
            if (step == 10000) {
                table.Clear();
                model.clear();
            }
            if (rng() % 3 == 0) {
                EXPECT_EQ(table.Remove(id), model.erase(id) == 1);
            } else if (!model.count(id)) {
                table.Add(id, uint32_t(step), uint32_t(step) ^ id);
                model[id] = uint32_t(step);
            }
            ASSERT_EQ(table.Count(), model.size());
            auto found = model.find(id);
            const ExeIdTable::Entry* entry = table.Find(id);
            ASSERT_EQ(entry != nullptr, found != model.end());
            if (entry) {
                EXPECT_EQ(entry->fileId, id);
                EXPECT_EQ(entry->slot, found->second);
                EXPECT_EQ(entry->mftIndex, found->second ^ id);
            }
        }
        for (const auto& [id, slot] : model) {
            const ExeIdTable::Entry* entry = table.Find(id);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->slot, slot);
        }
        for (uint32_t id = 1; id <= 100; ++id)
            EXPECT_EQ(table.Contains(id), model.count(id) == 1);
    }
}

TEST(ExeIdTable, EmptyTableFindsNothing) {
    ExeIdTable table;
    EXPECT_FALSE(table.Find(7));
    EXPECT_FALSE(table.Remove(7));
    table.Add(7, 0, 9);
    ASSERT_TRUE(table.Find(7));
    EXPECT_EQ(table.Find(7)->mftIndex, 9u);
    EXPECT_TRUE(table.Remove(7));
    EXPECT_FALSE(table.Contains(7));
    EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
