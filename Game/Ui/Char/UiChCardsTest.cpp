/*
 * Checks the card list and the region pictures against summaries built in memory. The helper
 * encodes a map id into a character record, which the picture test feeds back through the real
 * decoder and mission table. The card test is one running sequence, so each step depends on the
 * state left by the steps before it.
 */
#include "Game/Ui/Char/UiChCards.h"

#include "Base/Rtl/Str.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Char/UiChSummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Zeroes the record first, so the fields not set here are 0. The map id is the one summary field
// given a value.
NetCharacterSummary At(const char16_t* name, uint32_t mapId) {
    NetCharacterSummary s{};
    StrCopy(s.name, name, UI_CH_NAME_CHARS);
    UiChSummary decoded;
    decoded.mapId = mapId;
    std::vector<uint8_t> data;
    UiChSummaryEncode(decoded, &data);
    std::memcpy(s.summary, data.data(), data.size());
    s.summaryBytes = static_cast<uint32_t>(data.size());
    return s;
}

TEST(UiChCards, SelectRemoveAndRenameByName) {
    UiChCards cards;
    NetCharacterSummary ann = At(u"Ann", 0), bo = At(u"Bo", 0);
    cards.Add(&ann);
    // Null takes place 1, which is why Bo is expected at index 2.
    cards.Add(nullptr);
    cards.Add(&bo);
    cards.Select(u"Bo");
    EXPECT_EQ(cards.GetSelection(), 2);
    cards.Select(u"Nobody");  // unknown: unchanged
    EXPECT_EQ(cards.GetSelection(), 2);
    cards.Select(nullptr);
    EXPECT_EQ(cards.GetSelection(), -1);
    cards.Rename(u"Ann", u"Anna");
    EXPECT_EQ(std::u16string(cards.NameAt(0)), u"Anna");
    cards.Select(u"Anna");
    // Anna is selected at this point, so removing her must also drop the selection to -1.
    cards.Remove(u"Anna");  // the place stays, empty
    EXPECT_EQ(cards.Count(), 3u);
    EXPECT_EQ(cards.NameAt(0), nullptr);
    EXPECT_EQ(cards.GetSelection(), -1);
    EXPECT_EQ(cards.NameAt(1), nullptr);
    EXPECT_EQ(cards.NameAt(7), nullptr);
    EXPECT_EQ(cards.NameAt(-1), nullptr);
}

TEST(UiChCards, RegionPictureFallsBackForUnknownPlaces) {
    // MISSIONS stands for "not found", as valid ids are below it.
    uint32_t region0 = MISSIONS, farRegion = MISSIONS;
    for (uint32_t id = 0; id < MISSIONS; ++id) {
        uint32_t region = ConstMissionGetClientData(id)->region;
        if (region == 0 && region0 == MISSIONS)
            region0 = id;
        // The picture table has 26 entries, so region 26 is the first one past its end.
        if (region >= 26 && farRegion == MISSIONS)
            farRegion = id;
    }
    ASSERT_LT(region0, MISSIONS);
    EXPECT_EQ(UiChCardRegionPicture(At(u"A", region0)), 164400u);
    // Skipped when the mission data has no such region.
    if (farRegion < MISSIONS) {
        EXPECT_EQ(UiChCardRegionPicture(At(u"A", farRegion)), 164404u);
    }
    EXPECT_EQ(UiChCardRegionPicture(At(u"A", 877)), 164404u);
    NetCharacterSummary broken = At(u"A", region0);
    // Spoils the first summary byte: the map is still a known one, so the fallback must come from
    // the failed decode.
    broken.summary[0] = 9;
    EXPECT_EQ(UiChCardRegionPicture(broken), 164404u);
    broken.summary[0] = 6;
    broken.summaryBytes = 500;
    EXPECT_EQ(UiChCardRegionPicture(broken), 164404u);
}

}  // namespace
