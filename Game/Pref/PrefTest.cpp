#include "Game/Pref/PrefTestUtil.h"

#include "Game/Pref/PrAtnMapping.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/PrInt.h"

#include <gtest/gtest.h>

namespace {

using PrefTest = PrefFixture;

TEST_F(PrefTest, DefaultsAfterLoad) {
    Load();
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 75u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SCREEN_SIZE_X), 1024u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_ROTATION_SPEED), 100u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT), 1u);
    EXPECT_EQ(PrefGetRecordValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT), 0u);
    EXPECT_EQ(PrefGetValue(4), 7u);  // DistrictLastVisitedLanguage, second row
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_UI_SCALE), 0u);
    EXPECT_EQ(PrefGetEnumIndex(PREF_ENUM_UI_SCALE), 1u);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_SHADER_QUALITY), 3u);
    for (uint32_t flag : {11u, 12u, 13u, 14u, 15u, 16u, 48u, 103u, 106u, 45u})
        EXPECT_EQ(PrefGetFlag(flag), 1u) << flag;
    for (uint32_t flag : {0u, 17u, 49u, 105u})
        EXPECT_EQ(PrefGetFlag(flag), 0u) << flag;
    PrefWindowState window;
    PrefGetWindow(0, &window);
    EXPECT_EQ(window.flags, 3u);
    PrefGetWindow(54, &window);
    EXPECT_EQ(window.flags, 2u);
    EXPECT_TRUE(PrefIsWindowDefault(54));
    EXPECT_EQ(PrefGetDirtyMask(), 0u);
}

TEST_F(PrefTest, ValueClampsAndBroadcasts) {
    Load();
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 100);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 100u);
    ASSERT_EQ(s_broadcasts.size(), 1u);
    EXPECT_EQ(s_broadcasts[0].msg, UI_MSG_PREF_VALUE_CHANGED);
    // The same value again still broadcasts.
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 100);
    EXPECT_EQ(s_broadcasts.size(), 2u);
    // A row that is not strict is clamped to its minimum.
    PrefSetValue(PREF_VALUE_CAMERA_FOV, 101);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CAMERA_FOV), 50u);
    PrefSetValue(PREF_VALUE_SCREEN_SIZE_X, 100);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SCREEN_SIZE_X), 640u);
    EXPECT_DEATH(PrefSetValue(PREF_VALUE_VOL_MUSIC, 101), "clampedValue == clientValue");
}

TEST_F(PrefTest, ClampFunctions) {
    Load();
    struct Case {
        uint32_t pref;
        uint32_t record;
        uint32_t expected;
    };
    // Stored values are clamped silently (program language 0 here).
    const Case kCases[] = {
        {PREF_VALUE_VOL_MUSIC, 101, 0},
        {PREF_VALUE_LANGUAGE, 17, 17},
        {PREF_VALUE_LANGUAGE, 7, 0},
        {PREF_VALUE_LANGUAGE, 10, 10},
        {PREF_VALUE_LANGUAGE_AUDIO, 7, 7},
        {PREF_VALUE_LANGUAGE_AUDIO, 6, 0},
        {PREF_VALUE_MOBILE_UI_SCALE, 3, 2},
        {PREF_VALUE_MOBILE_UI_SCALE, 0xFFFFFFFF, 0xFFFFFFFF},
        {PREF_VALUE_CAMERA_ROTATION_SPEED, 24, 25},
        {PREF_VALUE_WINDOW_POS_X, 0x80000000u, 0},
    };
    for (const Case& c : kCases) {
        PrefStoreRecordValue(c.pref, c.record);
        EXPECT_EQ(PrefGetValue(c.pref), c.expected) << c.pref << " " << c.record;
    }
}

TEST_F(PrefTest, MappedValuesKeepTheirRecordValue) {
    Load();
    PrefSetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD, 3);
    EXPECT_EQ(PrefGetRecordValue(PREF_VALUE_SKILL_LIST_SORT_METHOD), 7u);
    PrefSetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD, 2);
    EXPECT_EQ(PrefGetRecordValue(PREF_VALUE_SKILL_LIST_SORT_METHOD), 2u);
    PrefStoreRecordValue(PREF_VALUE_SKILL_LIST_SORT_METHOD, 3);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD), 4u);
    // A record value no pair has gives the first pair's client value.
    PrefStoreRecordValue(PREF_VALUE_SKILL_LIST_SORT_METHOD, 99);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SKILL_LIST_SORT_METHOD), 0u);
}

// The tournament party sort (value 0, record key 27) is stored the other
// way round: the default 1 is written as 0, a record's 1 reads as 0, its 0
// as 1 and anything else as the default 1.
TEST_F(PrefTest, TheTournamentPartySortIsStoredTheOtherWayRound) {
    Load();
    const uint32_t sort = PREF_VALUE_AUTO_TOURN_PARTY_SORT;
    EXPECT_EQ(PrefGetValue(sort), 1u) << "no record yet";
    EXPECT_EQ(PrefGetRecordValue(sort), 0u);
    struct Case {
        uint32_t stored, reads;
    };
    const Case kReads[] = {{1, 0}, {0, 1}, {2, 1}, {15, 1}};
    for (const Case& c : kReads) {
        PrefStoreRecordValue(sort, c.stored);
        EXPECT_EQ(PrefGetValue(sort), c.reads) << c.stored;
    }
    // A pick goes into the account record the other way round, through a
    // whole record and back.
    PrefSetValue(sort, 0);
    EXPECT_EQ(PrefGetRecordValue(sort), 1u);
    std::vector<uint8_t> record;
    PrefBuildRecord(PREF_LOCATION_ACCT, &record);
    PrefSetValue(sort, 1);
    EXPECT_EQ(PrefGetRecordValue(sort), 0u);
    PrefReceiveAccountRecord(uint32_t(record.size()), record.data());
    EXPECT_EQ(PrefGetValue(sort), 0u);
    // Setting the value it holds marks nothing for saving.
    PrefFlush(PREF_LOCATION_ACCT);
    ASSERT_EQ(PrefGetDirtyMask(), 0u);
    PrefSetValue(sort, 0);
    EXPECT_EQ(PrefGetDirtyMask(), 0u);
    PrefSetValue(sort, 1);
    EXPECT_NE(PrefGetDirtyMask(), 0u);
}

TEST(PrefAtnMapping, OnlyTheTournamentPartySortHasItsPairs) {
    const PrefMapPair* table = nullptr;
    uint32_t count = 0;
    AtnPrefGetMapping(PREF_VALUE_AUTO_TOURN_PARTY_SORT, &table, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ((std::vector<uint32_t>{table[0].clientValue, table[0].recordValue, table[1].clientValue,
                                     table[1].recordValue}),
              (std::vector<uint32_t>{1, 0, 0, 1}));
    for (uint32_t other : {16u, 1u, 43u}) {
        const PrefMapPair marker{7, 7};
        const PrefMapPair* untouched = &marker;
        uint32_t n = 99;
        AtnPrefGetMapping(other, &untouched, &n);
        EXPECT_EQ(untouched, &marker) << other;
        EXPECT_EQ(n, 99u) << other;
    }
}

TEST_F(PrefTest, FlagsCompareAsTruthValues) {
    Load();
    PrefSetFlag(11, 2);  // 1 -> 2
    EXPECT_EQ(PrefGetFlag(11), 1u);
    EXPECT_TRUE(s_broadcasts.empty());
    EXPECT_EQ(PrefGetDirtyMask(), 0u);
    PrefSetFlag(0, 2);
    EXPECT_EQ(PrefGetFlag(0), 2u);
    ASSERT_EQ(s_broadcasts.size(), 1u);
    EXPECT_EQ(s_broadcasts[0].msg, UI_MSG_PREF_FLAG_CHANGED);
    EXPECT_EQ(PrefGetDirtyMask(), 1u << PREF_LOCATION_ACCT);
}

TEST_F(PrefTest, EnumValuesMissingFromTheTableSelectTheFirst) {
    Load();
    PrefSetEnum(PREF_ENUM_UI_SCALE, 0xFFFFFFFF);
    EXPECT_EQ(PrefGetEnumIndex(PREF_ENUM_UI_SCALE), 0u);
    PrefSetEnum(PREF_ENUM_UI_SCALE, 3);
    EXPECT_EQ(PrefGetEnumIndex(PREF_ENUM_UI_SCALE), 4u);
    PrefSetEnum(PREF_ENUM_UI_SCALE, 7);
    EXPECT_EQ(PrefGetEnumIndex(PREF_ENUM_UI_SCALE), 0u);
    ASSERT_EQ(s_broadcasts.size(), 3u);
    EXPECT_EQ(s_broadcasts[2].msg, UI_MSG_PREF_ENUM_CHANGED);
    EXPECT_EQ(s_broadcasts[2].value, 0u);
}

TEST_F(PrefTest, FlushDelays) {
    Load();
    // Two flag changes a second apart flush together 3 s after the first.
    PrefSetFlag(0, 1);
    EXPECT_EQ(PrefGetArmedDelayForTest(PREF_LOCATION_ACCT), 3000);
    s_now += 1000;
    PrefSetFlag(1, 1);
    EXPECT_EQ(PrefGetArmedDelayForTest(PREF_LOCATION_ACCT), 2000);
    PrefFlush(PREF_LOCATION_ACCT);
    EXPECT_EQ(s_sent[PREF_LOCATION_ACCT].size(), 1u);
    EXPECT_EQ(PrefGetArmedDelayForTest(PREF_LOCATION_ACCT), -1);

    // A window change alone waits 30 s; a flag change 10 s later pulls the
    // flush forward to now.
    PrefSetWindowVisible(0, false);
    EXPECT_EQ(PrefGetArmedDelayForTest(PREF_LOCATION_ACCT), 30000);
    s_now += 10000;
    PrefSetFlag(2, 1);
    EXPECT_EQ(PrefGetArmedDelayForTest(PREF_LOCATION_ACCT), 0);
}

TEST_F(PrefTest, ResetRemoteDropsPendingChangesAndKeepsLocalOnes) {
    Load();
    PrefSetFlag(0, 1);
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 10);
    PrefResetRemote();
    EXPECT_EQ(PrefGetDirtyMask(), 1u << PREF_LOCATION_LOCAL);
    EXPECT_EQ(PrefGetFlag(0), 0u);
    PrefFlush(PREF_LOCATION_ACCT);
    EXPECT_TRUE(s_sent[PREF_LOCATION_ACCT].empty());
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 10u);
}

TEST_F(PrefTest, SaveSendsRemoteRecordsStillPending) {
    Load();
    PrefSetFlag(11, 0);  // character
    PrefSave();
    EXPECT_EQ(s_sent[PREF_LOCATION_CHAR].size(), 1u);
    EXPECT_EQ(PrefGetDirtyMask(), 0u);
}

TEST_F(PrefTest, ChatFilterLevel) {
    Load();
    EXPECT_EQ(PrefGetChatFilterLevel(), 1u);
    PrefSetChatFilterLevel(2);
    EXPECT_EQ(PrefGetChatFilterLevel(), 2u);
    PrefSetChatFilterLevel(0);
    EXPECT_EQ(PrefGetChatFilterLevel(), 0u);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_CHAT_FILTER_HIGH), 0u);
    s_territory = 5;
    EXPECT_EQ(PrefGetChatFilterLevel(), 3u);
}

TEST_F(PrefTest, PostProcessingMask) {
    Load();
    EXPECT_EQ(PrefGetPostProcMask(), 29u | 2u | 0x40u);  // bloom and SSAO default on
    PrefSetFlag(PREF_FLAG_POST_PROC_BLOOM_HD, 0);
    PrefSetFlag(PREF_FLAG_POST_PROC_FXAA, 1);
    EXPECT_EQ(PrefGetPostProcMask(), 29u | 0x20u | 0x40u);
}

struct AdapterCase {
    uint32_t caps;
    uint64_t mb;
    uint32_t c;
    uint32_t d;
    uint32_t expected[7];
};
AdapterCase s_adapter;

TEST_F(PrefTest, GraphicsDefaultsFromTheAdapter) {
    const AdapterCase kCases[] = {
        {0, 0, 1, 1, {0, 0, 0, 0, 1, 1, 2}},          {0x2448100, 256, 2, 2, {1, 1, 1, 3, 2, 3, 0}},
        {0x2008100, 64, 1, 0, {0, 1, 0, 1, 1, 3, 0}}, {0x100, 16, 0, 0, {0, 0, 0, 0, 1, 1, 1}},
        {0x100, 32, 1, 1, {0, 0, 0, 2, 1, 2, 0}},
    };
    PrefHooks hooks = {};
    hooks.getAdapterCaps = [](bool, uint32_t* caps, uint64_t* bytes, uint32_t* c, uint32_t* d) {
        *caps = s_adapter.caps;
        *bytes = s_adapter.mb << 20;
        *c = s_adapter.c;
        *d = s_adapter.d;
        return true;
    };
    PrefSetHooks(hooks);
    for (const AdapterCase& adapter : kCases) {
        s_adapter = adapter;
        uint32_t out[7];
        PrefGetGraphicsDefaults(true, out);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(out[i], adapter.expected[i]) << std::hex << adapter.caps << " word " << i;
    }
}

TEST_F(PrefTest, WindowPlacementConversions) {
    Load();
    const uint32_t placement[5] = {0x7E, 10, 20, 30, 40};
    PrefWindowState state;
    PrefWindowStateFromPlacement(placement, &state);
    EXPECT_EQ(state.flags, 0x3Fu);
    EXPECT_EQ(state.x1, 10.0f);
    EXPECT_EQ(state.y1, 40.0f);
    EXPECT_EQ(state.x2, 30.0f);
    EXPECT_EQ(state.y2, 20.0f);
    const uint32_t merge[5] = {0x01, 1, 2, 3, 4};
    PrefMergeWindowPlacement(0, merge, &state);
    EXPECT_EQ(state.flags, 0x3u);  // visible kept, default from bit 0, the rest cleared
    EXPECT_EQ(state.y2, 2.0f);
    EXPECT_EQ(state.y1, 4.0f);
}

TEST_F(PrefTest, WindowChangesCompareRoundedCoordinates) {
    Load();
    PrefWindowState state = {0, 10.2f, 0, 0, 0};
    PrefSetWindow(60, &state);
    EXPECT_EQ(s_broadcasts.size(), 1u);
    state.x1 = 9.9f;
    PrefSetWindow(60, &state);
    EXPECT_EQ(s_broadcasts.size(), 1u);
    PrefResetWindow(60);
    EXPECT_TRUE(PrefIsWindowDefault(60));
    EXPECT_EQ(s_broadcasts.size(), 2u);
}

TEST_F(PrefTest, MisuseIsAProgrammingError) {
    EXPECT_DEATH(PrefGetFlag(0), "s_initialized");
    Load();
    EXPECT_DEATH(PrefGetFlag(PREF_FLAGS), "pref < PREF_FLAGS");
    EXPECT_DEATH(PrefGetValue(PREF_VALUES), "pref < PREF_VALUES");
    uint32_t keys[KEYS] = {};
    EXPECT_DEATH(PrefSetKeys(KEYS - 1, keys), "count == KEYS");
    EXPECT_DEATH(PrefMarkDirty(3, 0), "location < PREF_LOCATION_COUNT");
}

}  // namespace
