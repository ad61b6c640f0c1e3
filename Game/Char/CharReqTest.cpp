// The character requests against the test realm's game server: guards,
// local effects and the exact messages that go out.
#include "Game/Char/CharReq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// Drives the character requests through hooks that read one fake world, then checks what they
// answer, what they do locally and which messages the realm's game server received. FakeWorld is
// the state those hooks share: a test changes the status, point or map kind between calls and
// reads the counters of stops and reported positions afterwards. A test using it points s_fake at
// its own instance before the first request and installs the hooks with CharReqSetWorld. The tests
// that send pass their calls to world.Run and inspect the recorded messages once the connection
// has closed.
struct FakeWorld {
    uint32_t mapKind = MISSION_MAP_GAME;
    bool present = true;
    uint32_t status = 0;
    CharPoint point{10, 10, 0, 0};
    unsigned stops = 0;
    unsigned reported = 0;
};
// The hooks are plain function pointers, so their lambdas cannot capture a test's local FakeWorld
// and reach it through this pointer instead. It must be set while the hooks can be called; a null
// here would be dereferenced.
FakeWorld* s_fake = nullptr;

// Builds the hooks shared by most tests. Fields not assigned here, such as heroLook, turn,
// testPoint and setControlledValue, stay null, and a test that needs one adds it to the returned
// copy before installing it.
CharReqWorld Hooks() {
    CharReqWorld w;
    w.mapKind = [] { return s_fake->mapKind; };
    // The map is the half-open square from 0 up to but not including 1000 on both axes, so (0, 0)
    // lies inside and (1000, 0) outside.
    w.pointInMap = [](const CharPoint& p) { return p.x >= 0 && p.y >= 0 && p.x < 1000 && p.y < 1000; };
    // Writes the status even when no character is present, so the return value alone says whether
    // there is one.
    w.controlled = [](uint32_t* status) {
        *status = s_fake->status;
        return s_fake->present;
    };
    w.holdsBundle = [] { return false; };
    w.stopMovement = [] { ++s_fake->stops; };
    w.moveTo = [](const CharPoint&) { return true; };
    // Returns false, yet the walk in the first server test is still expected to go out as 0x3d:
    // the message does not depend on this result.
    w.moveBy = [](const CharPoint&, float, float, uint32_t) { return false; };
    w.agentPoint = [](CharPoint* p) {
        *p = s_fake->point;
        return s_fake->present;
    };
    w.positionSent = [](const CharPoint&) { ++s_fake->reported; };
    // Item 7 is the only one whose quantity is not 1. A list that expects 2 of it therefore
    // mismatches, while a list without expected quantities matches for other items.
    w.itemQuantity = [](uint32_t item) { return item == 7 ? 3u : 1u; };
    return w;
}

TEST(CharReq, DirectionCodesFollowTheSignsOfTheTwoValues) {
    struct Case {
        float a, b;
        uint32_t code;
    };
    // The sign of a picks the group and b the member: positive a gives 1, 2 or 3 for zero,
    // negative or positive b, and negative a gives 4, 5 or 6 likewise. With a at zero, b gives 7
    // or 8, and (0, 0) falls back to 1.
    const Case cases[] = {{1, -1, 2}, {1, 0, 1}, {1, 1, 3}, {0, -1, 7}, {0, 0, 1},
                          {0, 1, 8},  {-1, -1, 5}, {-1, 0, 4}, {-1, 1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(CharCliMoveDirectionCode(c.a, c.b), c.code) << c.a << " " << c.b;
}

TEST(CharReq, RequestsReachTheGameServerOnlyWhenTheirGuardsAllow) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    FakeWorld fake;
    s_fake = &fake;
    CharReqSetWorld(Hooks());
    // Clears the last reported position, so the first CharCliMoveStop below counts as a first
    // report whatever ran earlier in the process.
    CharReqReset();
    uint32_t deadAnswer = 0, deadMove = 0;
    unsigned stopsWhileDead = 0, stopsAfter = 0, stopsAfterStops = 0;
    world.onHeard = nullptr;
    ASSERT_TRUE(world.Run(
        [&] {
            CharCliSetAiMode(5, 2);
            CharCliSetCommandPointAll(CharPoint{1.5f, 2.5f, 3, 0});
            CharCliHeroRequestAdd(4);  // in a game map: nothing
            uint32_t values[20];
            for (uint32_t i = 0; i < 20; ++i)
                values[i] = 100 + i;
            CharCliSend2B(7, 20, values);  // cut to 16
            CharCliDropBundle();          // no bundle: nothing
            fake.status = CHAR_STATUS_DEAD;
            deadAnswer = CharCliSend28();
            deadMove = CharCliSendApproach(9);
            stopsWhileDead = fake.stops;
            fake.status = 0;
            // The same call that was refused a moment ago now passes its guard. It stops the
            // character once before 0x33 goes out, while the refused call left the stop count at
            // 0.
            CharCliSendApproach(9);  // stops first
            stopsAfter = fake.stops;
            CharCliMoveStop();  // (10, 10, 0): first report
            fake.point = CharPoint{10.5f, 10.9f, 0, 0};
            // The point moved by 0.5 and 0.9, both under the limit. As nothing is sent, the
            // position to compare with stays (10, 10, 0).
            CharCliMoveStop();  // under 1.0 both ways: nothing
            fake.point.plane = 1;
            CharCliMoveStop();  // another plane
            fake.point.x = 11.6f;
            // Measured from the last reported x of 10.5, not from the first report at 10: 11.6 -
            // 10.5 is 1.1, which reaches the limit of 1.0.
            CharCliMoveStop();  // 1.1 in x
            stopsAfterStops = fake.stops;  // each stop stops the character, reported or not
            CharCliMoveDirection(CharPoint{1, 0, 0, 0}, 2.0f, 1, -1, true);
            CharCliVote(u"yes", 3);
            fake.mapKind = MISSION_MAP_OUTPOST;
            CharCliHeroRequestAdd(4);
            // Leaving leads to NET_EVENT_GAME_CLOSED, the event the second lambda looks for, so it
            // has to be the last call in the script.
            NetGameClientGameLeave();
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    // The fake lives on this test's stack. Clearing the pointer and installing empty hooks keeps a
    // later test from reaching it through a stale hook.
    s_fake = nullptr;
    CharReqSetWorld(CharReqWorld{});

    EXPECT_NE(deadAnswer, 0u);
    EXPECT_NE(deadMove, 0u);
    EXPECT_EQ(stopsWhileDead, 0u);
    EXPECT_EQ(stopsAfter, 1u);
    // One stop from the approach plus four from CharCliMoveStop, although only three of those four
    // were reported.
    EXPECT_EQ(stopsAfterStops, 5u);
    EXPECT_EQ(fake.reported, 3u);

    // What the server got, in order, after the connection's own messages.
    std::vector<std::vector<uint8_t>> got;
    for (const auto& msg : TestGameServerGetStats(world.realm.Game()).messages) {
        // The low 15 bits of the first word are the message id. The filter below drops ids under
        // 0x0e and 0x64, so a request using such an id would not show up in this comparison.
        const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
        if (id >= 0x0e && id != 0x64)
            got.push_back(msg);
    }
    std::vector<uint32_t> ids;
    for (const auto& msg : got)
        ids.push_back(ByteGetLe32(msg.data()) & 0x7fff);
    // The order is that of the calls. The hero request in the game map, the bundle drop, both
    // calls of the dead character and the second stop leave no trace; the hero request appears
    // last, as 0x1e, once the map is an outpost.
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x15, 0x1b, 0x2b, 0x33, 0x47, 0x47, 0x47, 0x3d, 0xc0, 0x1e}));
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 4), 5u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 8), 2u);
    float f;
    memcpy(&f, got[1].data() + 4, 4);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ByteGetLe32(got[1].data() + 12), 3u);
    EXPECT_EQ(ByteGetLe32(got[2].data() + 8), 16u);  // the list's count
    // The values start at offset 12, so this reads the sixteenth: 100 + 15 = 115. The values 116
    // to 119 were cut.
    EXPECT_EQ(ByteGetLe32(got[2].data() + 12 + 15 * 4), 115u);
    memcpy(&f, got[6].data() + 4, 4);
    EXPECT_EQ(f, 11.6f);
    EXPECT_EQ(ByteGetLe32(got[6].data() + 12), 1u);
    // The walk: the start point, the vector scaled by the speed, direction 2.
    memcpy(&f, got[7].data() + 16, 4);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(ByteGetLe32(got[7].data() + 24), 2u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(got[8].data() + 4)), u"yes");
    // The text takes a fixed field of 64 bytes, 32 UTF-16 units, whatever its length, so the vote
    // sits at 4 + 64.
    EXPECT_EQ(ByteGetLe32(got[8].data() + 4 + 64), 3u);
    EXPECT_EQ(ByteGetLe32(got[9].data() + 4), 4u);
}

TEST(CharReq, EveryAliveRequestRefusesADeadCharacterAndTheOthersGoOut) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    FakeWorld fake;
    fake.mapKind = MISSION_MAP_OUTPOST;
    s_fake = &fake;
    CharReqWorld hooks = Hooks();
    // The hero's pool record takes its look before the request goes out.
    static std::vector<std::pair<uint32_t, uint32_t>> looks;
    // The vector is static so that the captureless hook can reach it, and therefore keeps its
    // contents if the test is repeated in one process.
    looks.clear();
    hooks.heroLook = [](uint32_t hero, uint32_t flagWord) { looks.push_back({hero, flagWord}); };
    CharReqSetWorld(hooks);
    std::vector<uint32_t> answers;
    ASSERT_TRUE(world.Run(
        [&] {
            // The extra bit 0x20 shows that the refusal is computed from the whole status word and
            // not from the dead bit alone.
            fake.status = CHAR_STATUS_DEAD | 0x20;
            const uint32_t four[4] = {1, 2, 3, 4};
            answers = {CharCliSend28(),         CharCliSendApproach(1),        CharCliSendInteract(1, 2),
                       CharCliSendPickUp(1, 2),     CharCliSendUnlockRequest(3), CharCliSend53(4),
                       CharCliSend34(1, 1, four, 4), CharCliSend35(1, 1, 1), CharCliSend36(1, u"N", u"C"),
                       CharCliSendSkillPlace(1),        CharCliSend4B(1),        CharCliSend4E(1, u"t"),
                       CharCliSend49(1),        CharCliSendUseGadget(1, 1),     CharCliSend52(1, 1),
                       CharCliGoToPoint(CharPoint{1, 1, 0, 0}), CharCliMoveStop()};
            // Requests without a guard go out whatever the character's state.
            CharCliSendSecondaryProfession(7, 1);
            CharCliSend42(7);
            CharCliSend43(0x100);  // past the request's one byte: refused
            // Cut to one byte this would become 1, the marker asked for in the next line. The
            // single 0x43 in the expected ids shows that a large id is refused, not shortened.
            CharCliSend43(0x1001);
            CharCliSend43(1);
            CharCliSend44(9);
            CharCliSend4F(1, 2, 3);
            CharCliSend50(7, 1, 2, 3);
            CharCliSend55(1);
            CharCliSend57(1, 2);
            CharCliSend58(1);
            CharCliSend59();
            CharCliSendCaptureCancel();
            CharCliSendCaptureSkill(1);
            CharCliSend60(1, 2);
            CharCliHeroToggleSkill(5, 3);  // the hero's AI may or may not use hotkey 3
            CharCliHeroRelease(5);      // outpost: 0x1f, then 0x56 {5, 0}
            // The value goes out plus one, which keeps 0 free for the plain release: even value 0
            // would be sent as 1.
            CharCliHeroReleaseTo(6, 2);  // 0x1f, then 0x56 {6, 3}
            NetGameClientGameLeave();
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    s_fake = nullptr;
    CharReqSetWorld(CharReqWorld{});
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_NE(answers[i], 0u) << i;
    // The status is 0x30, shifted right by 4 it is 3, and the inverse is 0xFFFFFFFC. Inverting
    // keeps the answer non-zero for a dead character, as 0 means sent.
    EXPECT_EQ(answers[0], ~uint32_t((CHAR_STATUS_DEAD | 0x20) >> 4));
    std::vector<uint32_t> ids;
    std::vector<std::vector<uint8_t>> releases, toggles;
    for (const auto& msg : TestGameServerGetStats(world.realm.Game()).messages) {
        const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
        if (id >= 0x0e && id != 0x64)
            ids.push_back(id);
        if (id == 0x56)
            releases.push_back(msg);
        if (id == 0x19)
            toggles.push_back(msg);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x41, 0x42, 0x43, 0x44, 0x4f, 0x50, 0x55, 0x57, 0x58, 0x59, 0x5a, 0x5b,
                                          0x60, 0x19, 0x1f, 0x56, 0x1f, 0x56}));
    ASSERT_EQ(toggles.size(), 1u);
    ASSERT_EQ(toggles[0].size(), 12u);
    EXPECT_EQ(ByteGetLe32(toggles[0].data() + 4), 5u);
    EXPECT_EQ(ByteGetLe32(toggles[0].data() + 8), 3u);
    ASSERT_EQ(releases.size(), 2u);
    // The hook receives the same flag words as the two 0x56 messages, 0 and 3, so the hero's local
    // look and the request agree.
    EXPECT_EQ(looks, (std::vector<std::pair<uint32_t, uint32_t>>{{5, 0}, {6, 3}}));
    EXPECT_EQ(ByteGetLe32(releases[0].data() + 8), 0u);
    EXPECT_EQ(ByteGetLe32(releases[1].data() + 4), 6u);
    EXPECT_EQ(ByteGetLe32(releases[1].data() + 8), 3u);
}

// Installs no hooks: the four equipment requests go out without a known map or controlled
// character.
TEST(CharReq, EquipAndUnequipRequestsCarryItemHeroBagAndSlot) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.Run(
        [&] {
            CharCliSendEquipItem(0x1234);
            CharCliSendHeroEquipItem(7, 0x55);
            CharCliSendUnequipItem(3, 0x102, 5);
            CharCliSendHeroUnequipItem(7, 2, 0x203, 9);
            NetGameClientGameLeave();
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    std::vector<std::vector<uint32_t>> got;
    for (const auto& msg : TestGameServerGetStats(world.realm.Game()).messages) {
        const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
        if (id != 0x30 && id != 0x31 && id != 0x4f && id != 0x50)
            continue;
        std::vector<uint32_t> words = {id};
        // Starts behind the id word and reads whole 32-bit fields, so the comparison also fails
        // when a message carries a field too many or too few.
        for (size_t at = 4; at + 4 <= msg.size(); at += 4)
            words.push_back(ByteGetLe32(msg.data() + at));
        got.push_back(words);
    }
    const std::vector<std::vector<uint32_t>> expected = {
        {0x30, 0x1234}, {0x31, 7, 0x55}, {0x4f, 3, 0x102, 5}, {0x50, 7, 2, 0x203, 9}};
    EXPECT_EQ(got, expected);
}

TEST(CharReq, ItemRequestsCarryTheExpectedQuantitiesOnlyWhenTheInventoryDiffersAndQuestRequestsNeedTheirQuest) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    FakeWorld fake;
    s_fake = &fake;
    CharReqSetWorld(Hooks());
    uint32_t deadAnswer = 0;
    ASSERT_TRUE(world.Run(
        [&] {
            const uint32_t plain[2] = {5, 6};
            const uint32_t counted[1] = {7};
            const uint8_t expected[1] = {2};
            // Without expected quantities each item counts as 1, which is what the hook reports
            // for items 5 and 6, so the short form 0x4a is chosen. The second list is empty and
            // may have null pointers.
            CharCliSendItemRequest(2, CharItemList{10, 2, plain, nullptr}, CharItemList{20, 0, nullptr, nullptr});
            // Item 7 is expected twice but the inventory holds 3. This one difference switches the
            // whole message, both lists included, to 0x4d.
            CharCliSendItemRequest(3, CharItemList{11, 1, counted, expected}, CharItemList{21, 2, plain, nullptr});
            fake.status = CHAR_STATUS_DEAD;
            deadAnswer = CharCliSendItemRequest(2, CharItemList{10, 2, plain, nullptr}, CharItemList{});
            CharCliQuestRequest(5);  // not in the log: nothing
            // Puts quest 5 into the log locally. The identical request that was dropped one line
            // earlier now passes its guard and becomes 0x11.
            CharCliQuestAddNoMarker(5, 0, 0, u"", u"", u"");
            CharCliQuestRequest(5);
            CharCliQuestRequestInfo(5);
            CharCliQuestSetCurrent(5);
            CharCliQuestClearCurrent();
            NetGameClientGameLeave();
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    s_fake = nullptr;
    CharReqSetWorld(CharReqWorld{});
    EXPECT_NE(deadAnswer, 0u);
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint32_t> ids;
    for (const auto& msg : TestGameServerGetStats(world.realm.Game()).messages) {
        const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
        if (id >= 0x0e && id != 0x64) {
            got.push_back(msg);
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x4a, 0x4d, 0x11, 0x12, 0x14, 0x13}));
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 4), 2u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 8), 10u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 12), 2u);
    EXPECT_EQ(ByteGetLe32(got[0].data() + 20), 6u);
    // 0x4d: kind, value, count, 16 items, quantity count, 16 quantities.
    EXPECT_EQ(ByteGetLe32(got[1].data() + 16), 7u);
    EXPECT_EQ(ByteGetLe32(got[1].data() + 80), 1u);
    EXPECT_EQ(got[1][84], 2u);
    // Quantities are single bytes: the first list's sixteen start at 84 and end at 100, where the
    // second list begins with its value.
    EXPECT_EQ(ByteGetLe32(got[1].data() + 100), 21u);
    EXPECT_EQ(ByteGetLe32(got[1].data() + 104), 2u);
    // The second list's items start at 108 and take 64 bytes, then comes the 4-byte quantity
    // count, so its first quantity is at 176.
    EXPECT_EQ(got[1][108 + 64 + 4], 1u);  // a missing list is sent as quantities 1
    EXPECT_EQ(ByteGetLe32(got[2].data() + 4), 5u);
    EXPECT_EQ(ByteGetLe32(got[4].data() + 8), 1u);  // the quest has no marker
}

// 0x38 and 0x4c reach the server with every value cut to its field's width
// and each list to sixteen values; a dead character sends neither. The
// turn request sends nothing and turns the character object.
TEST(CharReq, Requests38And4CCarryTheirFieldsAndRotationTurnsLocally) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    FakeWorld fake;
    s_fake = &fake;
    CharReqWorld hooks = Hooks();
    static std::vector<float> turns;
    turns.clear();
    hooks.turn = [](float value) { turns.push_back(value); };
    CharReqSetWorld(hooks);
    // sent starts at 1 and later answers are or-ed into it, so 0 at the end proves that the script
    // ran and that each of the three calls succeeded.
    uint32_t dead38 = 0, dead4C = 0, deadTurn = 0, sent = 1;
    ASSERT_TRUE(world.Run(
        [&] {
            sent = CharCliSend38(0x12345678, 0x101, 2, 3, 4, 0x1FF, 0x12345, 0x80);
            uint32_t many[20];
            for (uint32_t i = 0; i < 20; ++i)
                many[i] = 1000 + i;
            const uint32_t two[2] = {7, 8};
            sent |= CharCliSend4C(0x1AB, 9, 0xCAFEBABE, 20, many, 77, 2, two);
            sent |= CharCliSetTurnRate(-0.5f);
            fake.status = CHAR_STATUS_DEAD;
            dead38 = CharCliSend38(1, 1, 1, 1, 1, 1, 1, 1);
            dead4C = CharCliSend4C(1, 1, 1, 0, nullptr, 1, 0, nullptr);
            deadTurn = CharCliSetTurnRate(1.0f);
            NetGameClientGameLeave();
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    s_fake = nullptr;
    CharReqSetWorld(CharReqWorld{});
    EXPECT_EQ(sent, 0u);
    EXPECT_NE(dead38, 0u);
    EXPECT_NE(dead4C, 0u);
    EXPECT_NE(deadTurn, 0u);
    // Only the living character's turn arrives; the refused turn of 1.0 never reaches the hook.
    EXPECT_EQ(turns, std::vector<float>{-0.5f});

    std::vector<std::vector<uint8_t>> got;
    for (const auto& msg : TestGameServerGetStats(world.realm.Game()).messages) {
        const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
        if (id == 0x38 || id == 0x4c)
            got.push_back(msg);
    }
    ASSERT_EQ(got.size(), 2u);
    auto words = [](const std::vector<uint8_t>& msg) {
        std::vector<uint32_t> out;
        for (size_t at = 4; at + 4 <= msg.size(); at += 4)
            out.push_back(ByteGetLe32(msg.data() + at));
        return out;
    };
    // Each field still fills a 32-bit word in the message, but its value is cut first: 0x101 to
    // 0x01, 0x1FF to 0xFF and 0x12345 to 0x2345. The 0x80 arrives without sign extension.
    EXPECT_EQ(words(got[0]), (std::vector<uint32_t>{0x12345678, 0x01, 2, 3, 4, 0xFF, 0x2345, 0x80}));
    const std::vector<uint32_t> list = words(got[1]);
    // Three leading values, a count with sixteen slots, one value, and again a count with sixteen
    // slots. The second list takes its full 17 words although it holds two values.
    ASSERT_EQ(list.size(), 3u + 17u + 1u + 17u);
    EXPECT_EQ(list[0], 0xABu);
    EXPECT_EQ(list[1], 9u);
    EXPECT_EQ(list[2], 0xCAFEBABEu);
    EXPECT_EQ(list[3], 16u);
    EXPECT_EQ(list[4], 1000u);
    EXPECT_EQ(list[19], 1015u);
    EXPECT_EQ(list[20], 77u);
    EXPECT_EQ(list[21], 2u);
    EXPECT_EQ(list[22], 7u);
    EXPECT_EQ(list[23], 8u);
}

// The point test and the controlled value reach the character object only
// under their guards; nothing is sent, so no server is needed.
TEST(CharReq, PointTestAndControlledValueFollowTheirGuards) {
    FakeWorld fake;
    s_fake = &fake;
    CharReqWorld hooks = Hooks();
    static std::vector<uint32_t> values;
    values.clear();
    hooks.testPoint = [](const CharPoint& p) { return p.x < 100; };
    hooks.setControlledValue = [](uint32_t value) { values.push_back(value); };
    CharReqSetWorld(hooks);
    EXPECT_EQ(CharCliTestPoint(CharPoint{50, 5, 0, 0}), 0u);
    EXPECT_EQ(CharCliTestPoint(CharPoint{500, 5, 0, 0}), 1u);
    EXPECT_EQ(CharCliSetControlledValue(1), 0u);
    fake.status = CHAR_STATUS_DEAD;
    // 0x10 shifted right by 4 is 1, and its inverse is 0xFFFFFFFE, which a caller can tell apart
    // from the 1 for an unreachable point.
    EXPECT_EQ(CharCliTestPoint(CharPoint{50, 5, 0, 0}), ~uint32_t(CHAR_STATUS_DEAD >> 4));
    EXPECT_EQ(CharCliSetControlledValue(0), 0u);  // present is enough
    fake.present = false;
    // The status still says dead, yet the answer is 1: a missing character is decided before its
    // status is looked at.
    EXPECT_EQ(CharCliTestPoint(CharPoint{50, 5, 0, 0}), 1u);
    EXPECT_EQ(CharCliSetControlledValue(1), 1u);
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 0}));
    s_fake = nullptr;
    CharReqSetWorld(CharReqWorld{});
}

TEST(CharReq, RotationOutsideItsRangeIsAProgrammingError) {
    // EXPECT_DEATH runs the call in a child process and matches its error output. 1.5 breaks the
    // upper bound while the expected text names the lower one, so the match relies on the check
    // printing its whole range condition.
    EXPECT_DEATH(CharCliSetTurnRate(1.5f), "rotation >= -1.0f");
}

}  // namespace

namespace {

float s_facing[2] = {0, 0};

TEST(CharReq, FacingGoesToTheCharacterObjectAndReadsZeroWithoutOne) {
    CharReqWorld w;
    CharReqSetWorld(w);
    // Starts at 5 so that the zeros below prove the call writes both values when there is no
    // object, rather than leaving the buffer alone.
    float out[2] = {5, 5};
    CharCliGetFacing(out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    CharCliSetFacing(1, 0);  // no object: nothing happens
    w.setFacing = [](float dx, float dy) { s_facing[0] = dx, s_facing[1] = dy; };
    w.getFacing = [](float o[2]) {
        o[0] = s_facing[0], o[1] = s_facing[1];
        return true;
    };
    CharReqSetWorld(w);
    CharCliSetFacing(0.6f, 0.8f);
    // A NaN in either component would spoil later direction arithmetic. The call must not reach
    // the hook, so the facing read next is still (0.6, 0.8).
    CharCliSetFacing(std::nanf(""), 1);  // not a direction: dropped
    CharCliGetFacing(out);
    EXPECT_EQ(out[0], 0.6f);
    EXPECT_EQ(out[1], 0.8f);
    CharReqSetWorld(CharReqWorld{});
}

}  // namespace
