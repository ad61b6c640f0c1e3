// District counts: when a request goes out, how long an answer stays fresh
// and is kept, hostile answers (short, unasked, failed, an impossible
// count), the UI context that owns the records, and one request through
// the test realm, whose busy mission answers with an impossible count.
#include "Game/Ui/UiDistrictCounts.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Ui/UiContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the district counts at two levels. The fixture tests replace login, sending and clock
// with hooks that write into the shared s_net, feed hand-built answers straight to
// UiDistrictCountsOnResult and collect the broadcasts through a listening frame. The realm tests
// keep the real sending path and let answers arrive as events from a test realm, copying the
// counts out before they tear the context down. A death test covers calls that break the
// preconditions. Hooks are global, so each user of them puts the defaults back at the end.
struct Sent {
    uint32_t gameType, mission, territory;
};
// What the hooks report and record. SetUp assigns a new one, so nothing carries over between
// tests.
struct Net {
    // 4096 ms before the wrap, so the first step of 30999 ms in the freshness test already lands
    // beyond zero, at 26903.
    uint32_t now = 0xFFFFF000u;  // the tick wraps during the tests
    bool loggedIn = true;
    unsigned logins = 0;
    std::vector<Sent> sent;
    std::vector<UiDistrictCountsUpdated> updates;
};
Net s_net;

// Copies the payload, as the sender's struct is a local that is gone after the broadcast, and
// still passes every message on to the base handler.
int32_t ListenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_DISTRICT_COUNTS_UPDATED)
        s_net.updates.push_back(*static_cast<const UiDistrictCountsUpdated*>(data));
    return FrameCallBase(hdr, data, out);
}

// The posted record {error, game type, mission, territory, total, counts}.
std::vector<uint8_t> Result(uint32_t error, uint32_t mission, uint32_t territory,
                            std::vector<std::pair<uint32_t, uint32_t>> counts) {
    // 20 bytes of header fields plus 11 counts of 4 bytes. The vector is zero-filled, so the game
    // type, the total and every language not listed read as 0.
    std::vector<uint8_t> bytes(64);
    BytePutLe32(bytes.data(), error);
    BytePutLe32(bytes.data() + 8, mission);
    BytePutLe32(bytes.data() + 12, territory);
    for (auto [language, count] : counts)
        BytePutLe32(bytes.data() + 20 + 4 * language, count);
    return bytes;
}

class UiDistrictCountsTest : public testing::Test {
protected:
    void SetUp() override {
        s_net = Net{};
        // Lambdas without captures convert to plain function pointers, which is why their state
        // has to sit in the global s_net.
        static const UiDistrictCountsHooks hooks = {
            [] { return s_net.loggedIn; },
            [] { ++s_net.logins; },
            [](uint32_t mission) { return mission + 100; },
            [](uint32_t gameType, uint32_t mission, uint32_t territory) {
                s_net.sent.push_back({gameType, mission, territory});
            },
            [] { return s_net.now; },
        };
        UiDistrictCountsSetHooks(&hooks);
        FrameRootCreate();
        // The listener must exist before any answer is fed in, since the tests count broadcasts
        // from the first one.
        FrameRegisterMsg(FrameCreate(0, 0, 1, ListenProc, 0, nullptr), UI_MSG_DISTRICT_COUNTS_UPDATED);
        // Brings up the district counts too; the tests that use the fixture never create them
        // themselves.
        UiContextCreate();
    }
    void TearDown() override {
        // Runs a second time after the new-account test, which destroys the context in its own
        // body.
        UiContextDestroy();
        FrameRootDestroy();
        FrameReleaseDeadIds();
        // Null restores the default behaviour, so later tests do not call into s_net.
        UiDistrictCountsSetHooks(nullptr);
    }
    // Skips the event system: the bytes start at the error field, without a message header.
    void Answer(const std::vector<uint8_t>& bytes) {
        UiDistrictCountsOnResult(bytes.data(), uint32_t(bytes.size()));
    }
};

TEST_F(UiDistrictCountsTest, AnswersStayFreshFor31SecondsAndAreKeptFor300) {
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_NONE);
    UiDistrictCountsRequest(7, 2);
    ASSERT_EQ(s_net.sent.size(), 1u);
    // The game type hook adds 100 to the mission, so 107 shows that the value came from the hook
    // and was passed on unchanged.
    EXPECT_EQ(s_net.sent[0].gameType, 107u);
    EXPECT_EQ(s_net.sent[0].mission, 7u);
    EXPECT_EQ(s_net.sent[0].territory, 2u);
    EXPECT_EQ(s_net.logins, 0u);
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_FRESH);  // pending
    UiDistrictCountsRequest(7, 2);
    EXPECT_EQ(s_net.sent.size(), 1u) << "no second request while one is pending";

    Answer(Result(0, 7, 2, {{0, 3}, {2, 1}, {10, 4}}));
    ASSERT_EQ(s_net.updates.size(), 1u);
    EXPECT_EQ(s_net.updates[0].mission, 7u);
    EXPECT_EQ(s_net.updates[0].territory, 2u);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 0), 3u);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 2), 1u);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 10), 4u);
    // Language 5 was not in the answer and so reads as zero.
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 5), 0u);

    // Age 30999 ms, the last fresh millisecond, measured across the wrap of the clock.
    s_net.now += UI_DISTRICT_FRESH_MS - 1;
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_FRESH);
    UiDistrictCountsRequest(7, 2);
    EXPECT_EQ(s_net.sent.size(), 1u);
    // Age 31000 ms: the comparison is strict, so the answer is now old.
    s_net.now += 1;
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_OLD);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 0), 3u) << "old counts stay readable";

    // Leaving a game drops only what is older than 300999 ms.
    UiDistrictCountsRequest(8, 0);
    Answer(Result(0, 8, 0, {{0, 1}}));
    // Mission 8 was answered when mission 7 was 31000 ms old. Adding 269999 brings mission 7 to
    // exactly 300999, which the prune still keeps.
    s_net.now += UI_DISTRICT_KEEP_MS - UI_DISTRICT_FRESH_MS;
    UiDistrictCountsPrune();
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_OLD);
    // Mission 7 reaches 301000 and is dropped, while mission 8, at 270000, survives as old.
    s_net.now += 1;
    UiDistrictCountsPrune();
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_NONE);
    EXPECT_EQ(UiDistrictCountsGetState(8, 0), UI_DISTRICT_COUNTS_OLD);
    EXPECT_EQ(UiDistrictCountsGetState(7, 3), UI_DISTRICT_COUNTS_NONE) << "another territory is another record";
}

TEST_F(UiDistrictCountsTest, WithoutALoginThePlatformLoginStartsFirst) {
    s_net.loggedIn = false;
    // The territory is unsigned in the interface, so -2 travels as 0xFFFFFFFE and has to arrive
    // unaltered.
    UiDistrictCountsRequest(3, uint32_t(-2));
    EXPECT_EQ(s_net.logins, 1u);
    // The request is sent in the same call that starts the login, although the hook still reports
    // no login.
    ASSERT_EQ(s_net.sent.size(), 1u);
    EXPECT_EQ(s_net.sent[0].territory, uint32_t(-2));
}

TEST_F(UiDistrictCountsTest, HostileAnswersAreBounded) {
    UiDistrictCountsRequest(7, 2);
    // Too short: ignored, the request stays pending.
    const std::vector<uint8_t> full = Result(0, 7, 2, {{0, 9}});
    // One byte short of the 64 a result needs, though the data itself is otherwise valid.
    UiDistrictCountsOnResult(full.data(), 63);
    EXPECT_TRUE(s_net.updates.empty());
    // For a record nobody asked for: nothing is made.
    Answer(Result(0, 9, 9, {{0, 9}}));
    EXPECT_EQ(UiDistrictCountsGetState(9, 9), UI_DISTRICT_COUNTS_NONE);
    EXPECT_TRUE(s_net.updates.empty());
    // A count no district holds is cut to the most a district can have.
    Answer(Result(0, 7, 2, {{0, 2}, {3, 0xFFFFFFFF}, {4, UI_DISTRICT_COUNT_MAX + 1}, {5, UI_DISTRICT_COUNT_MAX}}));
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 0), 2u);
    // 0xFFFFFFFF and 256 are both cut to 255, and 255 itself passes untouched, which pins the
    // limit from both sides.
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 3), UI_DISTRICT_COUNT_MAX);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 4), UI_DISTRICT_COUNT_MAX);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 5), UI_DISTRICT_COUNT_MAX);
}

TEST_F(UiDistrictCountsTest, AFailedRequestIsAskedAgainAndEndsTheWait) {
    UiDistrictCountsRequest(7, 2);
    // Carries a count of 9 next to the error, so the zero read below proves that a failed answer's
    // counts are not stored.
    Answer(Result(5, 7, 2, {{0, 9}}));
    ASSERT_EQ(s_net.updates.size(), 1u) << "a waiting selector goes on";
    // Old rather than none: the record exists, but it is neither pending nor answered.
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_OLD);
    EXPECT_EQ(UiDistrictCountsGet(7, 2, 0), 0u);
    UiDistrictCountsRequest(7, 2);
    EXPECT_EQ(s_net.sent.size(), 2u);
}

TEST_F(UiDistrictCountsTest, ANewAccountForgetsTheCountsAndRestartsTheMinutes) {
    const uint32_t start = TimeGetMinutes();
    // One minute of slack, because SetUp created the context before start was taken and the minute
    // may have turned in between.
    EXPECT_GE(UiContextGet()->stampMinute, start - 1);
    // A value far from the present makes any later restart of the two minutes visible.
    UiContextGet()->stampMinute = UiContextGet()->lastReminderMinute = 5;  // long ago
    UiDistrictCountsRequest(7, 2);
    Answer(Result(0, 7, 2, {{0, 3}}));

    const uint32_t zero[4] = {};
    UiContextSetKey(zero);  // the same key: nothing changes
    EXPECT_EQ(UiContextGet()->stampMinute, 5u);
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_FRESH);

    const uint32_t key[4] = {1, 2, 3, 4};
    // A differing key restarts both minutes and clears the records, so the pair answered above is
    // unknown again.
    UiContextSetKey(key);
    EXPECT_GE(UiContextGet()->stampMinute, start);
    EXPECT_GE(UiContextGet()->lastReminderMinute, start);
    EXPECT_EQ(UiContextGet()->key[3], 4u);
    EXPECT_EQ(UiDistrictCountsGetState(7, 2), UI_DISTRICT_COUNTS_NONE);
    // Destroying the UI context must take the district counts with it.
    UiContextDestroy();
    EXPECT_FALSE(UiDistrictCountsExists());
}

// EXPECT_DEATH runs its statement in a child process, so the context made here survives both
// deaths and is destroyed normally at the end.
TEST(UiDistrictCountsDeathTest, MisuseIsAProgrammingError) {
    FrameRootCreate();
    UiDistrictCountsCreate();
    EXPECT_DEATH(UiDistrictCountsCreate(), "s_context");
    EXPECT_DEATH(UiDistrictCountsGet(1, 1, 0), "queryRecord");
    UiDistrictCountsDestroy();
    FrameRootDestroy();
    FrameReleaseDeadIds();
}

// Through the network client and the test realm: the busy mission's French
// district reports a count no district holds; the counts keep the others
// and cut that one.
TEST(UiDistrictCountsRealm, ImpossibleCountFromTheServerIsCut) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    GcNetConfig config = realm.Config();
    bool asked = false, answered = false;
    std::vector<uint32_t> counts;
    // The realm's login is the test's own; the request goes out as it is.
    static const UiDistrictCountsHooks hooks = {[] { return true; }, nullptr, nullptr, nullptr, nullptr};
    UiDistrictCountsSetHooks(&hooks);
    EXPECT_TRUE(GcTestRun(
        [&] {
            FrameRootCreate();  // on the game thread, which the frames belong to
            ASSERT_TRUE(GcNetInit(config));
            // Has to run where an event context is active, or no handler is added and the answer
            // never reaches the records.
            UiDistrictCountsCreate();
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            // The flag limits the test to one request even if a login event comes again.
            if (event.code == NET_EVENT_LOGIN && !asked) {
                asked = true;
                UiDistrictCountsRequest(TEST_REALM_BUSY_MISSION, 0);
                return false;
            }
            if (event.code != NET_EVENT_DISTRICTS)
                return false;
            // The counts' handler runs ahead of the scenario's.
            answered = UiDistrictCountsGetState(TEST_REALM_BUSY_MISSION, 0) == UI_DISTRICT_COUNTS_FRESH;
            // Copied out now because the records are gone after the destroy below, while the
            // expectations run after the scenario has ended.
            for (uint32_t language = 0; language < UI_DISTRICT_LANGUAGES; ++language)
                counts.push_back(UiDistrictCountsGet(TEST_REALM_BUSY_MISSION, 0, language));
            UiDistrictCountsDestroy();
            FrameRootDestroy();
            FrameReleaseDeadIds();
            return true;
        }));
    UiDistrictCountsSetHooks(nullptr);
    EXPECT_TRUE(answered);
    // Stops the test before the indexing below if no answer filled the vector.
    ASSERT_EQ(counts.size(), UI_DISTRICT_LANGUAGES);
    EXPECT_EQ(counts[0], 5u);
    // Only language 2 is cut; its neighbours' 5 and 7 show that one bad count does not spoil the
    // rest of the answer.
    EXPECT_EQ(counts[2], UI_DISTRICT_COUNT_MAX);
    EXPECT_EQ(counts[10], 7u);
}

// The realm's districts differ by mission and territory: mission 10 has
// four languages' districts in territory 2 and two English ones elsewhere,
// mission 55 none at all.
TEST(UiDistrictCountsRealm, CountsByMissionTerritoryAndLanguage) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    GcNetConfig config = realm.Config();
    struct Ask {
        uint32_t mission, territory;
    };
    // The first two differ only in territory, so mixing up their records would show in the counts.
    const Ask kAsks[] = {{TEST_REALM_DISTRICT_MISSION, 2}, {TEST_REALM_DISTRICT_MISSION, 0},
                         {TEST_REALM_EMPTY_MISSION, 2}};
    std::vector<std::vector<uint32_t>> counts(3);
    unsigned answers = 0;
    static const UiDistrictCountsHooks hooks = {[] { return true; }, nullptr, nullptr, nullptr, nullptr};
    UiDistrictCountsSetHooks(&hooks);
    EXPECT_TRUE(GcTestRun(
        [&] {
            FrameRootCreate();
            ASSERT_TRUE(GcNetInit(config));
            UiDistrictCountsCreate();
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                // All three requests are outstanding together. Answers are matched by mission and
                // territory, so their order does not matter, and a repeated login event would find
                // the records pending or fresh and send nothing.
                for (const Ask& ask : kAsks)
                    UiDistrictCountsRequest(ask.mission, ask.territory);
                return false;
            }
            // The short circuit counts district events only. The first two make answers 1 and 2
            // and go on waiting; the third reads all records.
            if (event.code != NET_EVENT_DISTRICTS || ++answers < 3)
                return false;
            for (size_t i = 0; i < 3; ++i)
                for (uint32_t language = 0; language < UI_DISTRICT_LANGUAGES; ++language)
                    counts[i].push_back(UiDistrictCountsGet(kAsks[i].mission, kAsks[i].territory, language));
            UiDistrictCountsDestroy();
            FrameRootDestroy();
            FrameReleaseDeadIds();
            return true;
        }));
    UiDistrictCountsSetHooks(nullptr);
    ASSERT_EQ(counts[0].size(), UI_DISTRICT_LANGUAGES);
    // The non-zero entries at 0, 2, 3 and 9 are the four languages, with 3, 2, 1 and 4 districts.
    EXPECT_EQ(counts[0], (std::vector<uint32_t>{3, 0, 2, 1, 0, 0, 0, 0, 0, 4, 0}));
    EXPECT_EQ(counts[1], (std::vector<uint32_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A mission without districts still gets a full answer, with every count zero.
    EXPECT_EQ(counts[2], std::vector<uint32_t>(UI_DISTRICT_LANGUAGES, 0));
}

}  // namespace
