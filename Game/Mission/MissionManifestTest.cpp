// Manifests: the delta decoder, the two phases, the ranks of the manifest
// types, the files requested with each type's flags, the completion, and the
// version lists that ask for manifests before the mask.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Game/Const/ConstSkill.h"
#include "Game/Download/Download.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

// The cases pin down the format: a little-endian 16-bit count, a 32-bit first id, then the steps.
// A byte up to 0xfd steps by its value plus 1, 0xfe is followed by 16 bits and steps by 255 plus
// them, and 0xff is followed by the whole 32-bit step. In the first case 00 takes 1000 to 1001,
// and fe 01 00 adds 255 + 1 to give 1257.
TEST(ManifestDecode, Cases) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool ok;
        std::vector<uint32_t> ids;
    };
    // The first case has a count of 2 but yields three ids, so a count other than 0 does not end
    // the decoding; the end of the data does. A count of 0 ends it at once, whatever follows. A
    // step cut short fails, yet the ids decoded before it stay in the output, so only the result
    // tells a whole list from a broken one.
    const Case cases[] = {
        {"one-byte and three-byte deltas", {2, 0, 0xe8, 0x03, 0, 0, 0x00, 0xfe, 0x01, 0x00}, true, {1000, 1001, 1257}},
        {"a five-byte delta", {2, 0, 0xe8, 0x03, 0, 0, 0xff, 0x00, 0x00, 0x01, 0x00}, true, {1000, 1000 + 65536}},
        {"the largest steps of each form", {3, 0, 1, 0, 0, 0, 0xfd, 0xfe, 0xff, 0xff}, true, {1, 255, 255 + 65790}},
        {"no data", {}, true, {}},
        {"a count of 0", {0, 0, 1, 2}, true, {}},
        {"a count and one id", {1, 0, 7, 0, 0, 0}, true, {7}},
        {"one byte", {1}, false, {}},
        {"a count without its first id", {1, 0, 7, 0, 0}, false, {}},
        {"a three-byte delta cut short", {2, 0, 7, 0, 0, 0, 0xfe, 0x01}, false, {7}},
        {"a five-byte delta cut short", {2, 0, 7, 0, 0, 0, 0xff, 1, 2, 3}, false, {7}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> ids;
        EXPECT_EQ(ManifestDecode(c.data.data(), c.data.size(), &ids), c.ok) << c.name;
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(ManifestDecode, RandomListsSurviveARoundTrip) {
    // The fixed seed brings a failing list back on the next run.
    std::mt19937 random(62);
    for (int round = 0; round < 50; ++round) {
        std::vector<uint32_t> ids;
        uint32_t id = random() % 100000;
        const unsigned count = 1 + random() % 2000;
        for (unsigned i = 0; i < count; ++i) {
            ids.push_back(id);
            const unsigned form = random() % 10;
            // Seven steps in ten fit one byte (1 to 254), two take three bytes (255 to 65790) and
            // the rest need five. A step is at least 1, so the ids rise strictly, and even 2000 of
            // the largest steps, about 2.1 billion, stay within 32 bits.
            id += form < 7 ? 1 + random() % 254 : form < 9 ? 255 + random() % 65536 : 65791 + random() % 1000000;
        }
        const std::vector<uint8_t> data = ManifestEncode(ids);
        std::vector<uint32_t> back;
        ASSERT_TRUE(ManifestDecode(data.data(), data.size(), &back));
        ASSERT_EQ(back, ids);
    }
}

class MissionManifest : public MissionTest {
protected:
    // Plays one phase as the server sends it: 0x197 opens it, then 0x195 messages carry the
    // encoded ids in pieces of at most 1024 bytes. A cut can fall inside a step, so the receiver
    // has to join the pieces before it decodes them.
    void Phase(uint32_t phase, const std::vector<uint32_t>& ids) {
        Recv(MissionMsg(0x197).U(phase).Bytes());
        const std::vector<uint8_t> data = ManifestEncode(ids);
        for (size_t at = 0; at < data.size(); at += 1024) {
            const std::vector<uint8_t> piece(data.begin() + at, data.begin() + std::min(data.size(), at + 1024));
            Recv(MissionMsg(0x195).Counted(piece, 1024).Bytes());
        }
    }
    // 0x196 names the manifest and makes the client act on the phases collected so far, so the
    // Phase calls must come first.
    void Begin(uint32_t type, uint32_t mission, uint32_t version) {
        Recv(MissionMsg(0x196).U(type).U(mission).U(version).Bytes());
    }
    // The ids of the last file request and its flags.
    std::vector<uint32_t> Files(uint32_t* flags = nullptr) {
        // The first recorded word holds the flags and the rest are file ids. Without a recorded
        // request the list is empty and the caller's flags stay as they were.
        const MissionTestCall* call = LastCall("files");
        if (!call)
            return {};
        if (flags)
            *flags = call->words[0];
        return std::vector<uint32_t>(call->words.begin() + 1, call->words.end());
    }
};

TEST_F(MissionManifest, AGameMapsManifestIsFetchedThenAnnounced) {
    Connect(5, MISSION_MAP_GAME);
    rec.sent.clear();
    // Phase 1 lists plain files; phase 0 lists composites, which the world hook turns into further
    // files.
    Phase(1, {100, 101, 400});
    Phase(0, {900});
    // Static, so that the lambda below can reach it without a capture.
    static std::vector<uint32_t> s_composites;
    MissionCliWorld world;
    world.compositeFromFiles = [](const std::vector<uint32_t>& composites, std::vector<uint32_t>* files) {
        s_composites = composites;
        files->push_back(5000);
    };
    world.compositeStandingFiles = [](std::vector<uint32_t>* files) { files->push_back(6000); };
    MissionCliSetWorld(world);
    Begin(0, 5, 7);
    uint32_t flags = 0;
    // The standing files belong to outposts only.
    EXPECT_EQ(Files(&flags), (std::vector<uint32_t>{100, 101, 400, 5000}));
    EXPECT_EQ(flags, DOWNLOAD_FLAG_CANCELABLE | 0x2u);
    EXPECT_EQ(s_composites, std::vector<uint32_t>{900});
    EXPECT_EQ(LastCall("whenDone")->words, std::vector<uint32_t>{1});
    EXPECT_EQ(MissionCliGetDownload().type, 0u);
    // Nothing is sent while the files are on their way. Running the callback is what sends the
    // done message, and afterwards the type is MANIFEST_TYPES, the value for no download in
    // progress.
    EXPECT_TRUE(rec.sent.empty());
    ASSERT_TRUE(rec.doneCallback);
    rec.doneCallback();
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MANIFEST_DONE});
    EXPECT_EQ(MissionCliGetCache().versions[5], 7u);
    // The mask holds one bit per map, so map 5 is bit 5 of the first word or byte.
    EXPECT_TRUE(MissionCliGetCache().mask[0] & (1 << 5));
    EXPECT_EQ(MissionCliGetDownload().type, MANIFEST_TYPES);
}

TEST_F(MissionManifest, EachTypeRequestsWithItsFlags) {
    struct Case {
        uint32_t type, flags;
        bool callback;
        uint32_t list;
    };
    // Type 2 registers no callback, so the list value in its row is a filler that is not compared.
    const Case cases[] = {{0, 0x3, true, 1}, {1, 0x11, true, 1}, {2, 0x1, false, 0}, {3, 0x9, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case needs a fresh client, or the manifest of the case before would still be in
        // progress and its rank would count. The framework's own SetUp and TearDown pair up with
        // these two calls.
        TearDown();
        SetUp();
        Connect(5, MISSION_MAP_OUTPOST);
        Phase(1, {10, 20});
        Begin(c.type, 5, 1);
        uint32_t flags = 0;
        const std::vector<uint32_t> files = Files(&flags);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(Called("whenDone"), c.callback);
        if (c.callback) {
            EXPECT_EQ(LastCall("whenDone")->words[0], c.list);
        }
    }
}

TEST_F(MissionManifest, RanksDecideBetweenManifests) {
    Connect(5, MISSION_MAP_OUTPOST);
    Phase(1, {10});
    Begin(0, 5, 1);
    // A background manifest during a map's own is dropped.
    rec.calls.clear();
    Phase(1, {20});
    Begin(3, 6, 1);
    EXPECT_FALSE(Called("files"));
    EXPECT_EQ(MissionCliGetDownload().type, 0u);
    EXPECT_EQ(MissionCliGetDownload().mission, 5u);
    // A map's own manifest stops a background one.
    TearDown();
    SetUp();
    Connect(5, MISSION_MAP_OUTPOST);
    Phase(1, {20});
    Begin(3, 6, 1);
    rec.calls.clear();
    Phase(1, {10});
    Begin(0, 5, 2);
    // Guards the indexing below. The order matters: the completion callback is withdrawn first,
    // then the downloads are cancelled, and only then are the new files requested.
    ASSERT_GE(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].what, "cancelWhenDone");
    EXPECT_EQ(rec.calls[1].what, "cancelAll");
    // File 20 of the stopped manifest is not asked for again; the new phase holds only its own
    // ids.
    EXPECT_EQ(Files(), std::vector<uint32_t>{10});
    EXPECT_EQ(MissionCliGetDownload().type, 0u);
    // Equal ranks go on side by side.
    rec.calls.clear();
    Phase(1, {30});
    Begin(2, 7, 1);
    EXPECT_FALSE(Called("cancelAll"));
    EXPECT_EQ(Files(), std::vector<uint32_t>{30});
}

TEST_F(MissionManifest, ABackgroundManifestWaitsOutTheLoadingScreen) {
    // With the loading screen up, a type 3 manifest requests no files and does not occupy the
    // download state either.
    Connect(5, MISSION_MAP_OUTPOST);
    rec.loadingScreen = true;
    Phase(1, {10});
    Begin(3, 6, 1);
    EXPECT_FALSE(Called("files"));
    EXPECT_EQ(MissionCliGetDownload().type, MANIFEST_TYPES);
}

TEST_F(MissionManifest, BrokenRulesAreDropped) {
    // Before any map information the map kind is none.
    Phase(1, {10});
    Begin(0, 5, 1);
    EXPECT_FALSE(Called("files"));
    Connect(5, MISSION_MAP_OUTPOST);
    rec.calls.clear();
    // Only phases 0 and 1 exist. Number 2 opens none, so the data message after it has nowhere to
    // go.
    Recv(MissionMsg(0x197).U(2).Bytes());
    Recv(MissionMsg(0x195).Counted({1, 2, 3}, 1024).Bytes());  // no phase
    // Types end at 3, and map 877 lies outside the map table.
    Begin(4, 5, 1);
    Begin(0, 877, 1);
    // Data that breaks the format.
    Recv(MissionMsg(0x197).U(1).Bytes());
    Recv(MissionMsg(0x195).Counted({2, 0, 7, 0, 0, 0, 0xfe}, 1024).Bytes());
    Begin(0, 5, 1);
    EXPECT_FALSE(Called("files"));
    // The log is counted over the whole test so far, so another logged message above changes this
    // number.
    EXPECT_EQ(LogLines().size(), 5u);
    // A phase that would grow without end is dropped.
    Recv(MissionMsg(0x197).U(1).Bytes());
    const std::vector<uint8_t> piece(1024, 0);
    // The loop sends one piece more than the limit divided by 1024, so the total passes the limit
    // by at most 1024 bytes. The phase is then closed, and what is stored never exceeds the limit.
    for (unsigned i = 0; i <= MANIFEST_PHASE_MAX_BYTES / 1024; ++i)
        Recv(MissionMsg(0x195).Counted(piece, 1024).Bytes());
    EXPECT_EQ(MissionCliGetDownload().phase, MANIFEST_PHASE_NONE);
    EXPECT_LE(MissionCliGetDownload().phases[1].size(), size_t(MANIFEST_PHASE_MAX_BYTES));
}

TEST_F(MissionManifest, VersionListsAskForChangedManifestsBeforeTheMask) {
    Connect(5, MISSION_MAP_OUTPOST);
    rec.sent.clear();
    // Map 3's version changed, map 4's is the one known (0), map 3 twice.
    Recv(MissionMsg(0x19e).U(3).U(3).U(9).U(4).U(0).U(3).U(9).Bytes());
    // One request goes out for map 3 although it is listed twice. Map 4 needs no download, so its
    // mask bit is set at once, while the mask message is held back until map 3 is done.
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MANIFEST_REQUEST});
    EXPECT_EQ(SentWord(MISSION_CLI_MANIFEST_REQUEST, 1), 3u);
    EXPECT_TRUE(MissionCliGetCache().mask[0] & (1 << 4));
    EXPECT_TRUE(MissionCliGetDownload().queue.empty());
    // Its background manifest arrives and completes: the mask follows.
    Phase(1, {10});
    Begin(3, 3, 9);
    rec.doneCallback();
    // A finished type 3 manifest sends no done message of its own; with no request left, the mask
    // goes out.
    EXPECT_EQ(SentIds(), (std::vector<uint32_t>{MISSION_CLI_MANIFEST_REQUEST, MISSION_CLI_MASK}));
    EXPECT_EQ(MissionCliGetCache().versions[3], 9u);
    EXPECT_EQ(SentWord(MISSION_CLI_MASK, 1), MISSION_MASK_BYTES);
    uint8_t mask[MISSION_MASK_BYTES];
    // The mask bytes start after two 4-byte words, the message id and the byte count.
    memcpy(mask, rec.sent.back().data() + 8, sizeof(mask));
    // Bits 3 and 4 give 8 + 16 = 24. Map 5 is connected but has had no manifest, so its bit stays
    // clear.
    EXPECT_EQ(mask[0], (1 << 3) | (1 << 4));
    // A map id beyond the table is dropped from the list.
    rec.sent.clear();
    Recv(MissionMsg(0x19e).U(1).U(900).U(1).Bytes());
    // Dropping the only entry leaves nothing to wait for, so the mask is sent immediately.
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MASK});
}

TEST_F(MissionManifest, SkillFilesOfAGameMapAreAnnounced) {
    // Takes the first skill that has a file, so the test does not depend on a fixed id.
    uint32_t skillFile = 0;
    for (uint32_t s = 0; s < SKILLS && !skillFile; ++s)
        skillFile = ConstSkillGetData(s)->fileId[0];
    // Above 1, so that the id just below is a valid file id too. That neighbour stands for a file
    // no skill uses and must be missing from the announcement.
    ASSERT_GT(skillFile, 1u);
    Connect(5, MISSION_MAP_GAME);
    Phase(1, {skillFile - 1, skillFile});
    Begin(0, 5, 1);
    rec.doneCallback();
    const std::vector<uint32_t> announced = LastPayload(MISSION_MSG_SKILL_FILES);
    EXPECT_EQ(announced, std::vector<uint32_t>{skillFile});
    EXPECT_TRUE(MissionCliGetDownload().newSkillFiles.empty());
}

}  // namespace
