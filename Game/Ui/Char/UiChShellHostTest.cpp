/*
 * Exercises the preference-backed part of the shell host, the sort mode and the slot order, on a
 * loaded preference fixture. The stored order then goes through the list code, so the test covers
 * the path from a saved order to a rearranged list.
 */
#include "Game/Ui/Char/UiChShellHost.h"

#include "Game/Pref/PrefTestUtil.h"

#include <gtest/gtest.h>

namespace {

class UiChShellHostTest : public PrefFixture {
protected:
    void SetUp() override {
        PrefFixture::SetUp();
        Load();
    }
};

class Host final : public UiChShellHost {
public:
    bool Notify(uint32_t, const void*) override { return true; }
    void ShowInfo(const char16_t*) override {}
    void OpenChild(uint32_t, const char16_t[]) override {}
    void CloseChild(uint32_t) override {}
    void ShowError(uint32_t, uint32_t) override {}
    void SetEnabled(bool) override {}
    void ShowSlotCount(uint32_t, uint32_t) override {}
};

TEST_F(UiChShellHostTest, SortModeAndSlotOrderLiveInThePreferences) {
    Host host;
    // Custom is also the answer for a stored value of UI_CH_SORTS or more.
    EXPECT_EQ(host.GetSortMode(), UI_CH_SORT_CUSTOM);
    host.SetSortMode(UI_CH_SORT_PVP);
    EXPECT_EQ(host.GetSortMode(), UI_CH_SORT_PVP);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_CHAR_SORT_ORDER), UI_CH_SORT_PVP);
    // Three words go in and two are expected back: the closing zero word is not part of the loaded
    // order.
    host.SlotStore().Save({0x0103, 0x0002, 0x0000});
    EXPECT_EQ(host.SlotStore().Load(), (std::u16string{0x0103, 0x0002}));
    std::vector<UiChListEntry> list;
    uint32_t count;
    NetCharacterSummary a{}, b{}, c{};
    a.name[0] = u'A';
    b.name[0] = u'B';
    c.name[0] = u'C';
    UiChListBuild(&list, {c, b, a}, 3, &count);
    EXPECT_TRUE(UiChListApplySavedOrder(&list, host.SlotStore().Load()));
    EXPECT_EQ(list[0].slot, 2);
    EXPECT_EQ(list[1].slot, 0);
    EXPECT_EQ(list[2].slot, 1);
}

}  // namespace
