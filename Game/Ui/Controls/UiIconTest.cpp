// The icon caches: least recently used dropped first, a use moves an icon
// to the recent end, ids and extra values key together, and forgetting an
// item tells the windows that show it.
#include "Game/Ui/Controls/UiIcon.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<uint32_t, uint32_t>> s_made;
HGrTexture CountingCreate(uint32_t id, uint32_t extra) {
    s_made.push_back({id, extra});
    return nullptr;
}

TEST(UiIconCache, The90thIconDropsTheLeastRecentlyUsedAndAUsedOneSurvives) {
    s_made.clear();
    UiIconCache cache(UI_ICON_ITEM_CACHE_SIZE, CountingCreate);
    for (uint32_t id = 1; id <= 89; ++id)
        cache.Get(id);
    EXPECT_EQ(cache.Count(), 89u);
    EXPECT_EQ(s_made.size(), 89u);
    cache.Get(1);  // used again: now the most recent
    EXPECT_EQ(s_made.size(), 89u) << "a held icon is not made again";
    cache.Get(90);
    EXPECT_EQ(cache.Count(), 89u);
    EXPECT_TRUE(cache.Holds(1)) << "asked for again, it survives";
    EXPECT_FALSE(cache.Holds(2)) << "the least recently used went";
    cache.Get(91);
    EXPECT_FALSE(cache.Holds(3));
    EXPECT_TRUE(cache.Holds(1));
    cache.Get(2);
    EXPECT_EQ(s_made.back(), (std::pair<uint32_t, uint32_t>{2, 0})) << "made again after its drop";
}

TEST(UiIconCache, IdAndExtraKeyTogether) {
    s_made.clear();
    UiIconCache cache(UI_ICON_ITEM_CACHE_SIZE, CountingCreate);
    // Under a key of index x 340 + extra these pairs would share one icon.
    cache.GetEx(1, 340);
    cache.GetEx(2, 0);
    cache.GetEx(1, 0);
    cache.GetEx(1, 1);
    cache.GetEx(1, 340);
    EXPECT_EQ(s_made.size(), 4u);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_TRUE(cache.Drop(1, 340));
    EXPECT_FALSE(cache.Drop(1, 340));
    EXPECT_EQ(cache.Count(), 3u);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_DEATH(cache.Get(0), "id");
}

std::vector<uint32_t> s_changed;
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_ITEM_ICON_CHANGED && data)
        s_changed.push_back(*static_cast<const uint32_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class UiIconFrameTest : public CtlTest {};

TEST_F(UiIconFrameTest, ForgettingAnItemTellsItsSubscribers) {
    s_changed.clear();
    const FrameId listener = FrameCreate(0, 0, 1, ListenerProc, 0, nullptr);
    FrameRegisterMsg(listener, UI_MSG_ITEM_ICON_CHANGED);
    UiIconForgetItem(1234);
    UiIconDropItem(1234);
    EXPECT_EQ(s_changed, (std::vector<uint32_t>{1234}));
    FrameDestroy(listener);
}

}  // namespace
