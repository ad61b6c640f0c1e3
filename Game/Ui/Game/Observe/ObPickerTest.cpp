// The auto-observe picker: shuffled order under a seeded generator, a
// picked game's place taken by the last pending one, the walk back through
// the history, collapsed categories and a single game never picked twice in
// a row.
#include "Game/Ui/Game/Observe/ObPicker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlTestUtil.h"

namespace {

class ObPickerTest : public CtlTest {
protected:
    ObPicker p;
};

// The shuffle as written down: swap index r mod n with n - 1 - i.
std::vector<uint32_t> Shuffled(std::vector<uint32_t> keys) {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i)
        std::swap(keys[RandGetU32() % n], keys[n - 1 - i]);
    return keys;
}

TEST_F(ObPickerTest, PendingInSeededShuffleWithTheLastTakingThePickedPlace) {
    RandSeed(7, 11);
    const std::vector<uint32_t> expected = Shuffled({1, 2, 3, 4});
    RandSeed(7, 11);
    ObPickerSetVisible(p, {4, 2, 3, 1});
    ASSERT_EQ(p.pending, expected);
    uint32_t key = 0;
    ASSERT_TRUE(ObPickerNext(p, &key));
    EXPECT_EQ(key, expected[0]);
    ASSERT_TRUE(ObPickerNext(p, &key));
    EXPECT_EQ(key, expected[3]);  // the last pending key took the first's place
    EXPECT_EQ(p.history, (std::vector<uint32_t>{expected[0], expected[3]}));
}

TEST_F(ObPickerTest, AllCollapsedGivesNothing) {
    ObPickerSetVisible(p, {1, 2});
    ObPickerSetExcluded(p, {2, 1});
    uint32_t key = 0;
    EXPECT_FALSE(ObPickerNext(p, &key));
    ObPickerSetExcluded(p, {});
    EXPECT_TRUE(ObPickerNext(p, &key));
    ObPickerSetExcluded(p, {1, 2});
    EXPECT_FALSE(ObPickerNext(p, &key));  // the history is excluded too
}

TEST_F(ObPickerTest, TheSingleGamePickedLastGivesNothing) {
    ObPickerSetVisible(p, {5});
    uint32_t key = 0;
    ASSERT_TRUE(ObPickerNext(p, &key));
    EXPECT_EQ(key, 5u);
    EXPECT_FALSE(ObPickerNext(p, &key));
    EXPECT_FALSE(ObPickerNext(p, &key));
}

TEST_F(ObPickerTest, AfterThePendingTheHistoryNeverRepeatsTheLastPick) {
    ObPickerSetVisible(p, {1, 2, 3});
    uint32_t key = 0, previous = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ObPickerNext(p, &key));
    previous = key;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(ObPickerNext(p, &key)) << i;
        EXPECT_NE(key, previous) << i;
        EXPECT_TRUE(key >= 1 && key <= 3);
        previous = key;
    }
}

TEST_F(ObPickerTest, VanishedKeysLeaveAndNewOnesJoin) {
    ObPickerSetVisible(p, {1, 2, 3});
    uint32_t key = 0;
    ASSERT_TRUE(ObPickerNext(p, &key));
    ASSERT_TRUE(ObPickerNext(p, &key));
    p.cursor = 2;
    ObPickerSetVisible(p, {3, 4, 2});
    std::vector<uint32_t> all = p.pending;
    all.insert(all.end(), p.history.begin(), p.history.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<uint32_t>{2, 3, 4}));
    EXPECT_LE(p.cursor, p.history.size());
}

// Refreshes with the same keys take the short way (only the shuffle); the
// picks that follow are those of the full way, which a picker without the
// remembered keys takes.
TEST_F(ObPickerTest, AnUnchangedRefreshPicksAsTheFullOneDoes) {
    const std::vector<uint32_t> visible = {9, 4, 7, 1, 12, 3};
    auto picks = [&](bool forget) {
        ObPicker picker;
        RandSeed(3, 5);
        ObPickerSetVisible(picker, visible);
        ObPickerSetExcluded(picker, {7});
        std::vector<uint32_t> out;
        for (int round = 0; round < 4; ++round) {
            uint32_t key = 0;
            for (int i = 0; i < 3 && ObPickerNext(picker, &key); ++i)
                out.push_back(key);
            if (forget)
                picker.lastVisible.clear(), picker.lastCollapsed.clear();
            ObPickerSetExcluded(picker, {7});
            ObPickerSetVisible(picker, visible);
            out.push_back(picker.cursor);
            out.insert(out.end(), picker.pending.begin(), picker.pending.end());
        }
        return out;
    };
    EXPECT_EQ(picks(false), picks(true));
}

}  // namespace
