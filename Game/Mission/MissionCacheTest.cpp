// The mission cache (file 5) and the reconnect cache (file 11) in a test
// archive: the mask's day, rejected files, the reconnect record's checks
// (CRC against zlib, age, build) and the timer that keeps it fresh.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

void Write(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

std::vector<uint8_t> Read(uint32_t fileId) {
    std::vector<uint8_t> out;
    if (!FileExistsId(nullptr, fileId, 0))
        return out;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, nullptr);
    if (!file)
        return out;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    out.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
    return out;
}

uint32_t ResumableMap() {
    for (uint32_t m = 0; m < MISSIONS; ++m)
        if (ConstMissionGetClientData(m)->type == 2)
            return m;
    return MISSIONS;
}

using MissionCacheFile = MissionTest;

TEST_F(MissionCacheFile, TheMaskKeepsForExactlyOneDay) {
    struct Case {
        const char* name;
        int64_t age;  // FILETIME units before now
        bool kept;
    };
    const Case cases[] = {
        {"one day old", int64_t(MISSION_MASK_LIFETIME), true},
        {"one unit more", int64_t(MISSION_MASK_LIFETIME) + 1, false},
        {"an hour old", 36000000000, true},
        {"from the future", -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MissionCache cache;
        cache.maskTime = rec.fileTime - uint64_t(c.age);
        cache.mask[1] = 0x81;
        cache.versions[8] = 44;
        Write(MISSION_CACHE_FILE_ID, MissionCacheBuild(cache));
        MissionCliSyncCache();
        ASSERT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MASK});
        EXPECT_EQ(rec.sent[0][8 + 1], c.kept ? 0x81 : 0);
        EXPECT_EQ(MissionCliGetCache().versions[8], 44u);
        EXPECT_EQ(MissionCliGetCache().maskTime, c.kept ? cache.maskTime : rec.fileTime);
        EXPECT_EQ(bool(MissionCliGetCache().flags & MISSION_CACHE_CHANGED), !c.kept);
    }
}

TEST_F(MissionCacheFile, ARejectedFileIsReplacedByAnEmptyCache) {
    MissionCache cache;
    cache.mask[0] = 1;
    std::vector<uint8_t> good = MissionCacheBuild(cache);
    MissionCache back;
    ASSERT_TRUE(MissionCacheParse(good.data(), uint32_t(good.size()), &back));
    EXPECT_EQ(back.mask[0], 1);
    // A mask chunk one byte short, and bytes that are no container.
    const std::vector<std::vector<uint8_t>> bad = {{1, 2, 3, 4, 5, 6, 7}, std::vector<uint8_t>(good.begin(), good.begin() + 30)};
    for (const auto& bytes : bad)
        EXPECT_FALSE(MissionCacheParse(bytes.data(), uint32_t(bytes.size()), &back));
    EXPECT_FALSE(MissionCacheParse(nullptr, 0, &back));
    MissionReconnectRecord record;
    EXPECT_FALSE(MissionReconnectRead(nullptr, 0, &record));
    Write(MISSION_CACHE_FILE_ID, bad[0]);
    MissionCliSyncCache();
    EXPECT_EQ(MissionCliGetCache().mask[0], 0);
    EXPECT_TRUE(MissionCliGetCache().flags & MISSION_CACHE_CHANGED);
    // The next save writes a good file over it.
    MissionCliSetLanguage(2);
    const std::vector<uint8_t> saved = Read(MISSION_CACHE_FILE_ID);
    EXPECT_TRUE(MissionCacheParse(saved.data(), uint32_t(saved.size()), &back));
    EXPECT_EQ(back.maskTime, rec.fileTime);
}

TEST_F(MissionCacheFile, LanguageChangesClearTheMask) {
    Connect(5, MISSION_MAP_OUTPOST);
    Recv(MissionMsg(0x19e).U(1).U(3).U(0).Bytes());
    EXPECT_TRUE(MissionCliGetCache().mask[0] & (1 << 3));
    rec.sent.clear();
    MissionCliSetAudioLanguage(4);
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_AUDIO_LANGUAGE});
    EXPECT_EQ(SentWord(MISSION_CLI_AUDIO_LANGUAGE, 1), 4u);
    EXPECT_EQ(MissionCliGetCache().mask[0], 0);
    MissionCliSetLanguage(11);
    EXPECT_EQ(rec.sent.size(), 1u);
}

class MissionReconnect : public MissionTest {
protected:
    void ConnectResumable() {
        const uint32_t map = ResumableMap();
        ASSERT_LT(map, MISSIONS);
        const uint8_t guid[16] = {0xc0, 0xc1};
        MissionCliSetCharacterGuid(guid);
        MissionCliRequestPlay(nullptr);
        Posted(29, MissionTravelResult(0, 0x77, map, 0x99));
        Posted(30, MissionConnectResult(0));
        Recv(MissionMsg(0x198).U(3).U(map).U(MISSION_MAP_GAME).U(1).U(0).U(0).Bytes());
        Recv(MissionMsg(0x18d).Bytes());
    }
};

TEST_F(MissionReconnect, TheRecordIsWrittenWithAZlibCrcAndReadBack) {
    ConnectResumable();
    const std::vector<uint8_t> bytes = Read(MISSION_RECONNECT_FILE_ID);
    ASSERT_EQ(bytes.size(), MISSION_RECONNECT_BYTES);
    EXPECT_EQ(bytes[0], 1);
    uint32_t crc, build, key, minutes;
    memcpy(&crc, bytes.data() + 69, 4);
    memcpy(&build, bytes.data() + 1, 4);
    memcpy(&key, bytes.data() + 5, 4);
    memcpy(&minutes, bytes.data() + 65, 4);
    EXPECT_EQ(crc, uint32_t(crc32(0, bytes.data(), 69)));
    EXPECT_EQ(build, rec.build);
    EXPECT_EQ(key, 0x77u);
    EXPECT_EQ(minutes, rec.minutes);
    EXPECT_EQ(bytes[49], 0xc0);
    EXPECT_TRUE(MissionCliGetGameFlags() & GAME_FLAG_RECONNECT_SAVE);
    EXPECT_EQ(LastCall("addTimer")->words, std::vector<uint32_t>{60});

    // A lost connection keeps it; a restarted client reconnects from it.
    Posted(31, MissionWord(MISSION_CLOSED_LOST));
    EXPECT_EQ(Read(MISSION_RECONNECT_FILE_ID), bytes);
    EXPECT_TRUE(Called("removeTimer"));
    rec.calls.clear();
    rec.minutes += 10;
    const uint8_t mine[16] = {0xc0, 0xc1}, other[16] = {0xc0};
    EXPECT_EQ(MissionCliIsReconnectCacheFor(mine), 1u);
    EXPECT_EQ(MissionCliIsReconnectCacheFor(other), 0u);
    uint8_t server[24] = {};
    EXPECT_EQ(MissionCliGetReconnectServer(server), 1u);
    EXPECT_EQ(server[0], 0x5a);
    EXPECT_EQ(MissionCliReconnect(), 1u);
    EXPECT_EQ(LastCall("connect")->words, (std::vector<uint32_t>{0x77, ResumableMap(), 0x5a, 0x17, 0x99, 0, 0}));
    EXPECT_EQ(LastPayload(MISSION_MSG_CONNECTING)[2], 0u);
}

TEST_F(MissionReconnect, InvalidRecordsAreIgnored) {
    ConnectResumable();
    const std::vector<uint8_t> good = Read(MISSION_RECONNECT_FILE_ID);
    ASSERT_EQ(good.size(), MISSION_RECONNECT_BYTES);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t minutesLater;
        uint32_t build;
    };
    std::vector<uint8_t> badCrc = good;
    badCrc[20] ^= 1;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"eleven minutes old", good, 11, rec.build},
        {"a CRC mismatch", badCrc, 0, rec.build},
        {"another build", good, 0, rec.build + 1},
        {"a byte too many", longer, 0, rec.build},
    };
    const uint32_t minutes = rec.minutes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(MISSION_RECONNECT_FILE_ID, c.bytes);
        rec.minutes = minutes + c.minutesLater;
        rec.build = c.build;
        rec.calls.clear();
        const uint8_t mine[16] = {0xc0, 0xc1};
        EXPECT_EQ(MissionCliIsReconnectCacheFor(mine), 0u);
        EXPECT_EQ(MissionCliReconnect(), 0u);
        EXPECT_FALSE(Called("connect"));
    }
}

TEST_F(MissionReconnect, TheTimerRewritesAndAnOrderlyCloseDeletes) {
    ConnectResumable();
    ASSERT_TRUE(rec.timer);
    rec.minutes += 1;
    rec.calls.clear();
    rec.timer();
    uint32_t minutes;
    memcpy(&minutes, Read(MISSION_RECONNECT_FILE_ID).data() + 65, 4);
    EXPECT_EQ(minutes, rec.minutes);
    EXPECT_TRUE(Called("addTimer"));
    Posted(31, MissionWord(0));
    EXPECT_TRUE(Read(MISSION_RECONNECT_FILE_ID).empty());
    EXPECT_EQ(MissionCliReconnect(), 0u);
}

TEST_F(MissionReconnect, AnAltReadySessionIsNotKept) {
    const uint32_t map = ResumableMap();
    MissionCliRequestPlay(nullptr);
    Posted(29, MissionTravelResult(0, 0x77, map, 0x99));
    Posted(30, MissionConnectResult(0));
    Recv(MissionMsg(0x188).Bytes());
    Recv(MissionMsg(0x18d).Bytes());
    EXPECT_TRUE(Read(MISSION_RECONNECT_FILE_ID).empty());
}

}  // namespace
